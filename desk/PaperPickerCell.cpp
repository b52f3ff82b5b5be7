/*
 * Builds one picker row's views once: a centred thumbnail, a bold centred title under it and a red
 * "NEW" badge at the top left, all added to the content view. The picker's view controller fills
 * them for each row it shows.
 */
#include "desk/PaperPickerCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

PaperPickerCell::PaperPickerCell()
    : TableViewCell(TableViewCellStyle::Default, QString::fromLatin1(kIdentifier))
{
    // A page thumbnail keeps the page's 736 x 924 proportions.
    m_image = std::make_shared<ImageView>(QRectF(125, 12, 210, 264));
    m_image->setContentMode(ContentMode::ScaleAspectFit);
    m_title = std::make_shared<Label>(QRectF(20, 280, 360, 24));
    m_title->setFont(Font::boldSystemFontOfSize(16));
    m_title->setTextAlignment(TextAlignment::Center);
    m_title->setBackgroundColor(Qt::transparent);
    m_new = std::make_shared<Label>(QRectF(40, 20, 70, 24));
    m_new->setText(QStringLiteral("NEW"));
    m_new->setFont(Font::boldSystemFontOfSize(13));
    m_new->setTextColor(Qt::white);
    m_new->setBackgroundColor(QColor(200, 40, 40));
    m_new->setTextAlignment(TextAlignment::Center);
    // The badge starts hidden. The controller sets its visibility for every row it fills, so a
    // reused cell does not keep an old badge.
    m_new->setHidden(true);
    for (const std::shared_ptr<View>& part : { std::static_pointer_cast<View>(m_image), std::static_pointer_cast<View>(m_title),
             std::static_pointer_cast<View>(m_new) })
        contentView()->addSubview(part);
}
