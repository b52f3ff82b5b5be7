#include "page_objects/text/TextEntryDrawing.h"

#include "core/store/TextEntry.h"
#include "core/ui_common/ColorAdditions.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextBoxFont.h"
#include "platform/foundation/Geometry.h"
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

// A box framed from its record, as FlexibleTextView::rebuiltFromTextEntry leaves it: its own size
// the record's plus the margin, turned about its centre when landscape. (Setting the font may grow
// a box lower than one line, which moves neither its text nor what is drawn of it.)
Placement placementFor(TextEntry* entry)
{
    const double x = entry->x().value_or(0);
    const double y = entry->y().value_or(0);
    const QSizeF size(entry->width().value_or(0) + 2 * kMargin, entry->height().value_or(0) + 2 * kMargin);
    QTransform turn;
    QRectF frame(QPointF(x - kMargin, y - kMargin), size);
    if (entry->isLandscape().value_or(false)) {
        turn = Geometry::makeRotation(
            FlexibleTextView::rotationFor(true, entry->isInverted().value_or(false)));
        frame.setSize(size.transposed());
    }
    const QRectF area = Geometry::integral(QRectF(kMargin, kMargin, std::max(0.0, size.width() - 2 * kMargin),
        std::max(0.0, size.height() - 2 * kMargin)));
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
    const Placement placement = placementFor(entry);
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
