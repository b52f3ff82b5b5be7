#include "page_objects/text/TextViewInternal.h"

#include "core/ui_common/ColorAdditions.h"
#include "page_objects/text/TextInputAccessoryView.h"

TextViewInternal::TextViewInternal(const QRectF& frame)
    : TextView(frame)
{
}

void TextViewInternal::setContentInset(const QMarginsF& inset)
{
    QMarginsF kept = inset;
    kept.setTop(0);
    if (kept.bottom() > 8)
        kept.setBottom(0);
    TextView::setContentInset(kept);
}

void TextViewInternal::setContentOffset(const QPointF& offset)
{
    if (isDragging() || isDecelerating()) {
        TextView::setContentInset(QMarginsF());
    } else if (isScrollEnabled()
        && offset.y() < contentSize().height() - bounds().height() + contentInset().bottom()) {
        TextView::setContentInset(QMarginsF(0, 0, 0, 8));
    }
    TextView::setContentOffset(offset);
}

void TextViewInternal::refreshKeyboardAcessoryView()
{
    auto* bar = dynamic_cast<TextInputAccessoryView*>(inputAccessoryView().get());
    if (!bar)
        return;
    bar->setCurrentFontName(font().fontName());
    bar->setCurrentTextColorHex(ColorAdditions::hexValue(textColor()));
    bar->setCurrentFontSize(int(font().pointSize()));
    const int alignment = textAlignment();
    if (alignment >= 0 && alignment <= 2)
        bar->setCurrentTextAlignment(alignment);
    bar->refresh();
}
