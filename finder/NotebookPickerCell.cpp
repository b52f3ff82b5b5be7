/*
 * Builds the picker row's two labels inside the cell's content view: a bold 17-point title at the
 * top and a grey 13-point detail line below it, both transparent and stretching with the cell's
 * width.
 */
#include "finder/NotebookPickerCell.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

NotebookPickerCell::NotebookPickerCell(const QString& reuseIdentifier)
    : TableViewCell(TableViewCellStyle::Default, reuseIdentifier)
{
    m_title = std::make_shared<Label>(QRectF(12, 6, 250, 22));
    m_title->setFont(Font::boldSystemFontOfSize(17));
    m_title->setBackgroundColor(Qt::transparent);
    m_title->setAutoresizingMask(View::FlexibleWidth);
    contentView()->addSubview(m_title);
    m_subTitle = std::make_shared<Label>(QRectF(12, 29, 250, 18));
    m_subTitle->setFont(Font::systemFontOfSize(13));
    m_subTitle->setTextColor(QColor(110, 110, 110));
    m_subTitle->setBackgroundColor(Qt::transparent);
    m_subTitle->setAutoresizingMask(View::FlexibleWidth);
    contentView()->addSubview(m_subTitle);
}
