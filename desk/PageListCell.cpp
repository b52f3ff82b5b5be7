/*
 * Builds the page-list cell's five parts in fixed frames and stacks them in its content view; the
 * header's accessors hand these parts to the list, which fills them for each row.
 */
#include "desk/PageListCell.h"

#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"


PageListCell::PageListCell()
    : TableViewCell(TableViewCellStyle::Default, QString::fromLatin1(kIdentifier))
{
    // Paper and ink share one frame so the ink lies exactly over the paper; the number label and
    // the spinner are centred on its middle, x 45 + 80 = 125.
    const QRectF page(45, 14, 160, 201);
    m_background = std::make_shared<ImageView>(page);
    m_background->setContentMode(ContentMode::ScaleToFill);
    m_background->setBackgroundColor(Qt::white);
    m_contents = std::make_shared<ImageView>(page);
    m_contents->setContentMode(ContentMode::ScaleToFill);
    m_number = std::make_shared<Label>(QRectF(10, 226, 230, 24));
    m_number->setFont(Font::boldSystemFontOfSize(15));
    m_number->setTextAlignment(TextAlignment::Center);
    m_number->setTextColor(QColor(60, 60, 60));
    m_number->setBackgroundColor(Qt::transparent);
    m_spinner = std::make_shared<ActivityIndicatorView>(QRectF(113, 102, 24, 24), ActivityIndicatorView::Style::Gray);
    m_spinner->setHidden(true);
    m_checkMark = std::make_shared<ImageView>(QRectF(180, 190, 30, 30));
    m_checkMark->setHidden(true);
    // Added in this order, so the check mark and spinner sit above the page pictures.
    for (const std::shared_ptr<View>& part : std::initializer_list<std::shared_ptr<View>> {
             m_background, m_contents, m_number, m_spinner, m_checkMark })
        contentView()->addSubview(part);
}
