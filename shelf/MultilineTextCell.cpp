/*
 * Lays out a settings row's caption, multi-line value and picture inside the content view, and
 * switches both text colours with the selection state.
 */
#include "shelf/MultilineTextCell.h"

#include "platform/ui/Font.h"

MultilineTextCell::MultilineTextCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : TableViewCell(style, reuseIdentifier)
{
    m_captionLabel = std::make_shared<Label>();
    m_captionLabel->setBackgroundColor(Qt::transparent);
    m_captionLabel->setTextColor(captionColor());
    m_captionLabel->setFont(Font::systemFontOfSize(15));
    m_captionLabel->setAdjustsFontSizeToFitWidth(true);
    contentView()->addSubview(m_captionLabel);

    m_contentLabel = std::make_shared<Label>();
    m_contentLabel->setBackgroundColor(Qt::transparent);
    m_contentLabel->setTextAlignment(TextAlignment::Right);
    m_contentLabel->setTextColor(Qt::black);
    m_contentLabel->setFont(Font::systemFontOfSize(15));
    m_contentLabel->setAdjustsFontSizeToFitWidth(true);
    m_contentLabel->setNumberOfLines(0);
    contentView()->addSubview(m_contentLabel);

    m_contentImageView = std::make_shared<ImageView>();
    contentView()->addSubview(m_contentImageView);
}

void MultilineTextCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const QSizeF size = contentView()->bounds().size();
    const double w = size.width(), h = size.height();
    // Insets are 8 above and below; the caption takes x 16..126, the value starts where it ends,
    // and both the value and the 100-wide picture stop 18 short of the right edge, so with w = 320
    // the value spans 126..302 and the picture 202..302.
    m_captionLabel->setFrame(QRectF(16, 8, 110, h - 16));
    m_contentLabel->setFrame(QRectF(126, 8, w - 144, h - 16));
    m_contentImageView->setFrame(QRectF(w - 118, 8, 100, 28));
}

void MultilineTextCell::setSelected(bool selected, bool animated)
{
    // The base class applies the selection first; deselecting restores the blue caption and the
    // black value.
    TableViewCell::setSelected(selected, animated);
    m_captionLabel->setTextColor(selected ? QColor(Qt::white) : captionColor());
    m_contentLabel->setTextColor(selected ? QColor(Qt::white) : QColor(Qt::black));
}
