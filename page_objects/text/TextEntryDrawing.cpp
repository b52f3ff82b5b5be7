#include "page_objects/text/TextEntryDrawing.h"

#include "core/store/TextEntry.h"
#include "core/ui_common/ColorAdditions.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextBoxFont.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextAlignment.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Transform3D.h"

#include <QAbstractTextDocumentLayout>
#include <QPainter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <algorithm>

namespace {

constexpr double kMargin = FlexibleTextView::kMargin;

// Where a rebuilt box stands: its turn into the layer and its text area inside it.
struct Placement {
    QTransform boxToLayer;
    QTransform areaToBox;
    double areaWidth = 0;
};

// A view's own matrix into its superview, as the view tree composes it (so the numbers match).
QTransform viewMatrix(const QSizeF& size, const QPointF& center, const QTransform& turn)
{
    return Transform3D::layerTransform(
        QRectF(QPointF(), size), QPointF(0.5, 0.5), center, Transform3D::MakeAffineTransform(turn));
}

QRectF textAreaIn(const QSizeF& box)
{
    return Geometry::integral(QRectF(kMargin, kMargin, std::max(0.0, box.width() - 2 * kMargin),
        std::max(0.0, box.height() - 2 * kMargin)));
}

// A box framed from its record, as FlexibleTextView::rebuiltFromTextEntry leaves it. Setting the
// font grows the box to hold one empty line (the text comes later and grows nothing); a turned
// box is framed again from the record's size after that.
Placement placementFor(TextEntry* entry, const Font& font)
{
    const double x = entry->x().value_or(0);
    const double y = entry->y().value_or(0);
    const double width = entry->width().value_or(0);
    const double height = entry->height().value_or(0);
    const bool landscape = entry->isLandscape().value_or(false);
    QTransform turn;
    QRectF frame(x - kMargin, y - kMargin, width + 2 * kMargin, height + 2 * kMargin);
    QSizeF size = frame.size();
    if (landscape) {
        turn = Geometry::makeRotation(
            FlexibleTextView::rotationFor(true, entry->isInverted().value_or(false)));
        frame = QRectF(x - kMargin, y - kMargin, height + 2 * kMargin, width + 2 * kMargin);
    } else {
        const double oneLine = StringDrawing::roundUp(font.lineHeight()) + 2 * TextView::kTextPaddingY;
        size = QSizeF(std::max(size.width(), textAreaIn(size).width() + 2 * kMargin),
            std::max(size.height(), oneLine + 2 * kMargin));
        frame.setSize(size);
    }
    const QRectF area = textAreaIn(size);
    return { viewMatrix(size, Geometry::mid(frame), turn), viewMatrix(area.size(), Geometry::mid(area), {}),
        area.width() };
}

// The text as the box's text area sets it: lines a fixed line height apart, wrapped at the area's
// width less its padding.
void layOut(QTextDocument& document, TextEntry* entry, const Font& font, double areaWidth)
{
    document.clear();
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    const int alignment = entry->textAlignment().value_or(0);
    option.setAlignment(alignment >= 0 && alignment <= 2
            ? toQtAlignment(static_cast<TextAlignment>(alignment))
            : Qt::AlignLeft);
    document.setDefaultTextOption(option);
    document.setDefaultFont(font.qfont());
    document.setTextWidth(std::max(1.0, std::max(0.0, areaWidth - 2 * TextView::kTextPaddingX)));
    // One layout for the text and its line height.
    QTextCursor cursor(&document);
    cursor.beginEditBlock();
    document.setPlainText(entry->text());
    cursor.select(QTextCursor::Document);
    QTextBlockFormat format;
    format.setLineHeight(font.lineHeight(), QTextBlockFormat::FixedHeight);
    cursor.mergeBlockFormat(format);
    cursor.endEditBlock();
}

} // namespace

TextEntryDrawing::TextEntryDrawing()
    : m_document(std::make_unique<QTextDocument>())
{
    m_document->setDocumentMargin(0);
    m_document->setUndoRedoEnabled(false);
}

TextEntryDrawing::~TextEntryDrawing() = default;

void TextEntryDrawing::draw(TextEntry* entry, QPainter& painter)
{
    if (!entry)
        return;
    Font font = TextBoxFont::fontNamed(entry->font(), entry->pointSize().value_or(0));
    if (font.isNull())
        font = Font::systemFontOfSize(Font::labelFontSize());
    const Placement placement = placementFor(entry, font);
    layOut(*m_document, entry, font, placement.areaWidth);
    QAbstractTextDocumentLayout* layout = m_document->documentLayout();
    const QSizeF size = layout->documentSize();
    // Qt sets fixed-height lines a little above their slot; the text area moves its text down so
    // that the first baseline lies at the line's top plus the ascent.
    const QTextLayout* first = m_document->begin().layout();
    const double shift = first && first->lineCount() > 0 ? -first->lineAt(0).y() : 0;

    painter.save();
    painter.setTransform(placement.boxToLayer, true);
    painter.setTransform(placement.areaToBox, true);
    painter.setTransform(
        QTransform::fromTranslate(TextView::kTextPaddingX, TextView::kTextPaddingY + shift), true);
    const QRectF clip(QPointF(), size);
    painter.setClipRect(clip, Qt::IntersectClip);
    QAbstractTextDocumentLayout::PaintContext context;
    context.clip = clip;
    context.palette.setColor(QPalette::Text, ColorAdditions::colorWithHexValue(entry->textColor().value_or(0)));
    layout->draw(&painter, context);
    painter.restore();
}
