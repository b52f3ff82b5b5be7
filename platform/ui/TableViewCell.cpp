/*
 * Implements the table's row view: a content view that holds labels and an image view, created on
 * first request and laid out by cell style, plus an accessory on the right (a custom view, or a
 * glyph drawn for the accessory type) and a separator line. The selected and highlighted flags
 * drive two things: the gradient fill painted in drawRect, and the highlighted look that
 * updateHighlightOfParts gives to each part. The table passes in the group position, separator
 * flag and colour through setTableLook; grouped rows then paint a white rounded shape and their
 * own outline. Touches go to the TableView found as the superview, which does the selecting, and
 * the detail disclosure glyph reports its taps through accessoryTapped.
 */
#include "platform/ui/TableViewCell.h"

#include "platform/ui/Event.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <cmath>

namespace {

// Corner radius used both by groupShape for the fill and by drawRect for the open outline of
// Bottom rows, so the two curves line up.
constexpr double kGroupRadius = 8;
// Value2 puts the text label in a fixed caption column of at most this width; the detail label
// starts after the column plus kValue2Gap.
constexpr double kValue2CaptionWidth = 67;
constexpr double kValue2Gap = 6;

const QColor kDetailBlue(56, 84, 135);
const QColor kCaptionBlue(82, 102, 145);
const QColor kSubtitleGray(128, 128, 128);

// Paints a vertical gradient from the rect's top to its bottom; Gray gets the grey ramp and every
// other style the blue one. Callers only call this when the style is not None.
void fillSelection(QPainter& painter, const QRectF& rect, TableViewCellSelectionStyle style)
{
    QLinearGradient gradient(rect.topLeft(), rect.bottomLeft());
    if (style == TableViewCellSelectionStyle::Gray) {
        gradient.setColorAt(0, QColor(180, 180, 180));
        gradient.setColorAt(1, QColor(140, 140, 140));
    } else {
        gradient.setColorAt(0, QColor(5, 140, 245));
        gradient.setColorAt(1, QColor(1, 93, 230));
    }
    painter.fillRect(rect, gradient);
}

} // namespace

// ---------------------------------------------------------------------------------------------
// The accessory type's view: a chevron, a check mark, or the detail disclosure button (the only
// one that takes touches: a tap reports to the table instead of selecting the row).

class TableViewCell::AccessoryGlyph : public View {
public:
    // Sized from accessorySize, so layoutSubviews can place it by its frame. Only the detail
    // disclosure button takes touches; a touch on a chevron or check mark stays with the cell and
    // selects the row.
    AccessoryGlyph(TableViewCell* cell, TableViewCellAccessoryType type)
        : View(QRectF(QPointF(0, 0), TableViewCell::accessorySize(type)))
        , m_cell(cell)
        , m_type(type)
    {
        setUserInteractionEnabled(type == TableViewCellAccessoryType::DetailDisclosureButton);
    }

    // Redraws only when the state changes; the cell calls this on every selection or highlight
    // update.
    void setHighlighted(bool on)
    {
        if (on != m_highlighted) {
            m_highlighted = on;
            setNeedsDisplay();
        }
    }

    // White shapes are used while highlighted so they stay visible on the selection gradient; the
    // detail button ignores highlighting and only darkens while pressed.
    void drawRect(QPainter& painter, const QRectF&) override
    {
        const QRectF b = bounds();
        painter.setRenderHint(QPainter::Antialiasing);
        switch (m_type) {
        case TableViewCellAccessoryType::DisclosureIndicator: {
            QPen pen(m_highlighted ? QColor(Qt::white) : QColor(128, 128, 128), 3);
            pen.setCapStyle(Qt::SquareCap);
            pen.setJoinStyle(Qt::MiterJoin);
            painter.setPen(pen);
            // Insets keep the 3-point square-capped pen inside the bounds. For the 10x14
            // indicator, x=2, y=2, w=5, h=10, so the chevron runs (2,2) to (7,7) to (2,12).
            const double x = b.left() + 2, y = b.top() + 2, w = b.width() - 5, h = b.height() - 4;
            painter.drawPolyline(QPolygonF({ QPointF(x, y), QPointF(x + w, y + h / 2), QPointF(x, y + h) }));
            break;
        }
        case TableViewCellAccessoryType::Checkmark: {
            QPen pen(m_highlighted ? QColor(Qt::white) : QColor(50, 79, 133), 2.5);
            pen.setCapStyle(Qt::RoundCap);
            pen.setJoinStyle(Qt::RoundJoin);
            painter.setPen(pen);
            painter.drawPolyline(QPolygonF({ QPointF(b.left() + 1.5, b.top() + b.height() * 0.55),
                QPointF(b.left() + b.width() * 0.4, b.bottom() - 1.5),
                QPointF(b.right() - 1.5, b.top() + 1.5) }));
            break;
        }
        case TableViewCellAccessoryType::DetailDisclosureButton: {
            // A 25-point circle is centred in the bounds (29x31 for this type) and drawn 1 point
            // inside, so the 2-point white rim is not clipped.
            const QRectF circle = QRectF(0, 0, 25, 25).translated(Geometry::mid(b) - QPointF(12.5, 12.5));
            painter.setPen(QPen(Qt::white, 2));
            QLinearGradient gradient(circle.topLeft(), circle.bottomLeft());
            gradient.setColorAt(0, m_pressed ? QColor(20, 70, 160) : QColor(60, 130, 235));
            gradient.setColorAt(1, m_pressed ? QColor(10, 50, 130) : QColor(20, 90, 210));
            painter.setBrush(gradient);
            painter.drawEllipse(circle.adjusted(1, 1, -1, -1));
            QPen chevron(Qt::white, 2.5);
            chevron.setJoinStyle(Qt::MiterJoin);
            painter.setPen(chevron);
            painter.setBrush(Qt::NoBrush);
            const QPointF c = Geometry::mid(circle);
            // The chevron is centred on the circle: its tip is 3 points right of centre and its
            // arms reach 5.5 points up and down.
            painter.drawPolyline(
                QPolygonF({ c + QPointF(-2.5, -5.5), c + QPointF(3, 0), c + QPointF(-2.5, 5.5) }));
            break;
        }
        default:
            break;
        }
    }

    void touchesBegan(const TouchSet&, Event*) override { press(true); }
    void touchesMoved(const TouchSet& touches, Event*) override
    {
        // The pressed look follows the finger, so dragging off the button un-presses it and
        // dragging back presses it again.
        press(Geometry::contains(bounds(), touches.first()->locationInView(this)));
    }
    void touchesEnded(const TouchSet& touches, Event*) override
    {
        press(false);
        // A tap counts only if the finger lifts inside the bounds. m_cell is a QPointer, so it is
        // null if the cell was destroyed first.
        if (m_cell && Geometry::contains(bounds(), touches.first()->locationInView(this)))
            m_cell->accessoryTapped();
    }
    void touchesCancelled(const TouchSet&, Event*) override { press(false); }

private:
    void press(bool on)
    {
        if (on != m_pressed) {
            m_pressed = on;
            setNeedsDisplay();
        }
    }

    // Guarded pointer back to the owning cell, used only to report taps.
    QPointer<TableViewCell> m_cell;
    TableViewCellAccessoryType m_type;
    bool m_highlighted = false;
    bool m_pressed = false;
};

// The plain style's line under the row.
class TableViewCell::SeparatorLine : public View {
public:
    // Takes no touches, so taps on the row's bottom edge still reach the cell; setTableLook
    // colours it through its background colour.
    SeparatorLine() { setUserInteractionEnabled(false); }
};

// ---------------------------------------------------------------------------------------------
// Construction

TableViewCell::TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier)
    : View(QRectF(0, 0, 320, TableView::kDefaultRowHeight))
    , m_style(style)
    , m_reuseIdentifier(reuseIdentifier)
{
    // Starts at the cell's full size; layoutSubviews narrows it when an accessory is present.
    m_contentView = std::make_shared<View>(bounds());
    m_contentView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    addSubview(m_contentView);
    // Created hidden, and only setTableLook shows it. It is added last, and accessories go in
    // below it, so the line stays on top.
    m_separator = std::make_shared<SeparatorLine>();
    m_separator->setHidden(true);
    addSubview(m_separator);
}

TableViewCell::TableViewCell(const QRectF& frame)
    : TableViewCell(TableViewCellStyle::Default, QString())
{
    // A null frame keeps the 320x44 default.
    if (!frame.isNull())
        setFrame(frame);
}

TableViewCell::~TableViewCell() = default;

TableView* TableViewCell::tableView() const
{
    // Null when the superview is not a TableView; the touch and accessory methods then report
    // nothing.
    return dynamic_cast<TableView*>(superview());
}

// ---------------------------------------------------------------------------------------------
// Parts

namespace {

// White highlighted text keeps the labels readable over the selection gradient.
std::shared_ptr<Label> makeLabel(const Font& font, const QColor& color, TextAlignment alignment)
{
    auto label = std::make_shared<Label>();
    label->setFont(font);
    label->setTextColor(color);
    label->setTextAlignment(alignment);
    label->setHighlightedTextColor(Qt::white);
    return label;
}

} // namespace

Label* TableViewCell::textLabel()
{
    // Created on first request with a font that depends on the style. The new label is added to
    // the content view, given the current highlight state, and a layout is requested so it gets a
    // frame.
    if (!m_textLabel) {
        switch (m_style) {
        case TableViewCellStyle::Default:
            m_textLabel = makeLabel(Font::boldSystemFontOfSize(20), Qt::black, TextAlignment::Left);
            break;
        case TableViewCellStyle::Subtitle:
            m_textLabel = makeLabel(Font::boldSystemFontOfSize(18), Qt::black, TextAlignment::Left);
            break;
        case TableViewCellStyle::Value1:
            m_textLabel = makeLabel(Font::boldSystemFontOfSize(17), Qt::black, TextAlignment::Left);
            break;
        case TableViewCellStyle::Value2:
            m_textLabel = makeLabel(Font::boldSystemFontOfSize(12), kCaptionBlue, TextAlignment::Right);
            break;
        }
        m_contentView->addSubview(m_textLabel);
        updateHighlightOfParts();
        setNeedsLayout();
    }
    return m_textLabel.get();
}

Label* TableViewCell::detailTextLabel()
{
    // Default-style cells have no detail label, so this returns null on every call and the Default
    // layout never places one.
    if (m_style == TableViewCellStyle::Default)
        return nullptr;
    if (!m_detailTextLabel) {
        switch (m_style) {
        case TableViewCellStyle::Subtitle:
            m_detailTextLabel = makeLabel(Font::systemFontOfSize(14), kSubtitleGray, TextAlignment::Left);
            break;
        case TableViewCellStyle::Value1:
            m_detailTextLabel = makeLabel(Font::systemFontOfSize(17), kDetailBlue, TextAlignment::Right);
            break;
        // Only Value2 reaches here, because Default returned above.
        default:
            m_detailTextLabel = makeLabel(Font::boldSystemFontOfSize(15), Qt::black, TextAlignment::Left);
            break;
        }
        m_contentView->addSubview(m_detailTextLabel);
        updateHighlightOfParts();
        setNeedsLayout();
    }
    return m_detailTextLabel.get();
}

ImageView* TableViewCell::imageView()
{
    // Created even before an image is set; layoutSubviews collapses it to zero size while its
    // image is null.
    if (!m_imageView) {
        m_imageView = std::make_shared<ImageView>();
        m_contentView->addSubview(m_imageView);
        updateHighlightOfParts();
        setNeedsLayout();
    }
    return m_imageView.get();
}

QSizeF TableViewCell::accessorySize(TableViewCellAccessoryType type)
{
    // Glyph sizes per accessory type; None (and any other type) gets 0x0.
    switch (type) {
    case TableViewCellAccessoryType::DisclosureIndicator:
        return { 10, 14 };
    case TableViewCellAccessoryType::DetailDisclosureButton:
        return { 29, 31 };
    case TableViewCellAccessoryType::Checkmark:
        return { 14, 14 };
    default:
        return { 0, 0 };
    }
}

void TableViewCell::setAccessoryType(TableViewCellAccessoryType type)
{
    // Setting the same type does nothing. While an accessoryView is set, the type changes nothing
    // visible, because rebuildAccessory prefers the view.
    if (type == m_accessoryType)
        return;
    m_accessoryType = type;
    rebuildAccessory();
}

void TableViewCell::setAccessoryView(std::shared_ptr<View> view)
{
    if (view == m_accessoryView)
        return;
    // The old view is removed only if it is still this cell's subview, so a view the caller has
    // moved elsewhere is left alone.
    if (m_accessoryView && m_accessoryView->superview() == this)
        m_accessoryView->removeFromSuperview();
    // Passing null brings back the glyph for the current accessory type.
    m_accessoryView = std::move(view);
    rebuildAccessory();
}

void TableViewCell::rebuildAccessory()
{
    // Any old glyph is always dropped and rebuilt, so it picks up the current type and highlight
    // state.
    if (m_typeAccessory) {
        m_typeAccessory->removeFromSuperview();
        m_typeAccessory.reset();
    }
    if (m_accessoryView) {
        // Inserted below the separator so the line stays drawn over the accessory.
        insertSubviewBelowSubview(m_accessoryView, m_separator.get());
    } else if (m_accessoryType != TableViewCellAccessoryType::None) {
        m_typeAccessory = std::make_shared<AccessoryGlyph>(this, m_accessoryType);
        insertSubviewBelowSubview(m_typeAccessory, m_separator.get());
    }
    updateHighlightOfParts();
    setNeedsLayout();
}

void TableViewCell::setSelectionStyle(TableViewCellSelectionStyle style)
{
    // Choosing None turns off both the parts' highlighted look and the selection fill.
    m_selectionStyle = style;
    updateHighlightOfParts();
    setNeedsDisplay();
}

void TableViewCell::setBackgroundView(std::shared_ptr<View> view)
{
    if (view == m_backgroundView)
        return;
    if (m_backgroundView && m_backgroundView->superview() == this)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView) {
        // Index 0 puts it behind the content view. In grouped positions its presence also skips
        // the white fill in drawRect.
        insertSubview(m_backgroundView, 0);
        m_backgroundView->setFrame(bounds());
    }
    setNeedsDisplay();
}

// ---------------------------------------------------------------------------------------------
// State

void TableViewCell::setSelected(bool selected, bool)
{
    // The animated flag is ignored; the state and redraw change at once.
    m_selected = selected;
    updateHighlightOfParts();
    setNeedsDisplay();
}

void TableViewCell::setHighlighted(bool highlighted, bool)
{
    m_highlighted = highlighted;
    updateHighlightOfParts();
    setNeedsDisplay();
}

void TableViewCell::prepareForReuse()
{
    // Clears the selection and highlight carried over from the previous row. Text, image and
    // accessory are kept, so the data source must reset them.
    if (m_selected)
        setSelected(false, false);
    if (m_highlighted)
        setHighlighted(false, false);
}

// The parts show their highlighted look while the selection background shows.
void TableViewCell::updateHighlightOfParts()
{
    // The same condition drawRect uses for selectionShows, so the parts turn white exactly when
    // the gradient is painted.
    const bool on = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
    if (m_textLabel)
        m_textLabel->setHighlighted(on);
    if (m_detailTextLabel)
        m_detailTextLabel->setHighlighted(on);
    if (m_imageView)
        m_imageView->setHighlighted(on);
    // Only the drawn glyph is highlighted; a custom accessoryView is left untouched.
    if (auto* glyph = dynamic_cast<AccessoryGlyph*>(m_typeAccessory.get()))
        glyph->setHighlighted(on);
}

void TableViewCell::setTableLook(GroupPosition position, bool separator, const QColor& separatorColor)
{
    // Returns early when nothing changed, so repeated calls with the same look cost no redraw.
    if (position == m_groupPosition && separator == m_lineShown && separatorColor == m_lineColor)
        return;
    m_groupPosition = position;
    m_lineShown = separator;
    m_lineColor = separatorColor;
    // The separator view shows only for ungrouped rows; grouped rows draw their outline in
    // drawRect instead.
    m_separator->setHidden(!(separator && position == GroupPosition::None));
    m_separator->setBackgroundColor(separatorColor);
    setNeedsDisplay();
}

// ---------------------------------------------------------------------------------------------
// Layout and drawing

void TableViewCell::layoutSubviews()
{
    const QRectF b = bounds();
    if (m_backgroundView)
        m_backgroundView->setFrame(b);
    View* accessory = m_accessoryView ? m_accessoryView.get() : m_typeAccessory.get();
    double contentWidth = b.width();
    if (accessory) {
        const QSizeF s = accessory->frame().size();
        // The accessory sits at the right edge after kAccessoryGap, and the content view takes
        // what is left (never negative). For a 14-point glyph in a 44-point row, y = round(15) =
        // 15.
        contentWidth = std::max(0.0, b.width() - s.width() - kAccessoryGap);
        accessory->setFrame(
            QRectF(contentWidth, std::round((b.height() - s.height()) / 2), s.width(), s.height()));
    }
    m_contentView->setFrame(QRectF(0, 0, contentWidth, b.height()));
    // Runs under the accessory too: the line spans the full cell width, not just the content
    // width.
    m_separator->setFrame(QRectF(0, b.height() - 1, b.width(), 1));

    const double w = contentWidth, h = b.height();
    double x = kPadding;
    if (m_imageView && !m_imageView->image().isNull()) {
        QSizeF s = m_imageView->sizeThatFits(QSizeF());
        // Images taller than the row shrink to the row height and keep their aspect ratio; a 60x88
        // image in a 44-point row becomes 30x44. The text then starts one padding after the image.
        if (s.height() > h && s.height() > 0)
            s = QSizeF(s.width() * h / s.height(), h);
        m_imageView->setFrame(QRectF(kPadding, std::round((h - s.height()) / 2), s.width(), s.height()));
        x = kPadding + s.width() + kPadding;
    } else if (m_imageView) {
        m_imageView->setFrame(QRectF(kPadding, h / 2, 0, 0));
    }
    const double available = std::max(0.0, w - x - kPadding);
    Label* text = m_textLabel.get();
    Label* detail = m_detailTextLabel.get();
    switch (m_style) {
    case TableViewCellStyle::Default:
        if (text)
            text->setFrame(QRectF(x, 0, available, h));
        break;
    case TableViewCellStyle::Subtitle: {
        // Text and detail stack as one vertically centred block; an empty detail takes no height,
        // so the text alone is centred. Line heights 22 and 18 in a 44-point row give top =
        // round(2) = 2.
        const double th = text ? text->font().lineHeight() : 0;
        const double dh = detail && !detail->text().isEmpty() ? detail->font().lineHeight() : 0;
        const double top = std::round((h - th - dh) / 2);
        if (text)
            text->setFrame(QRectF(x, top, available, th));
        if (detail)
            detail->setFrame(QRectF(x, top + th, available, dh));
        break;
    }
    case TableViewCellStyle::Value1: {
        // The detail gets its natural width, capped at the available width, and is right-aligned.
        // The text gets what remains, minus one padding gap when the detail has width.
        const double dw = detail ? std::min(available, detail->sizeThatFits(QSizeF()).width()) : 0;
        if (detail)
            detail->setFrame(QRectF(w - kPadding - dw, 0, dw, h));
        if (text)
            text->setFrame(QRectF(x, 0, std::max(0.0, available - dw - (dw > 0 ? kPadding : 0)), h));
        break;
    }
    case TableViewCellStyle::Value2:
        // The caption column is at most 67 points wide, and the detail starts 73 points after x
        // whatever the caption's real width.
        if (text)
            text->setFrame(QRectF(x, 0, std::min(available, kValue2CaptionWidth), h));
        if (detail)
            detail->setFrame(QRectF(x + kValue2CaptionWidth + kValue2Gap, 0,
                std::max(0.0, available - kValue2CaptionWidth - kValue2Gap), h));
        break;
    }
    // The group shape and gradients depend on the size, so a size change since the last drawRect
    // forces a redraw.
    if (b.size() != m_drawnSize)
        setNeedsDisplay();
}

QPainterPath TableViewCell::groupShape() const
{
    // The half-point inset puts 1-point outlines on pixel centres. Middle rows get no rounded
    // corners, so their shape is a plain rectangle.
    const QRectF r = bounds().adjusted(0.5, 0.5, -0.5, 0);
    const bool roundTop = m_groupPosition == GroupPosition::Single || m_groupPosition == GroupPosition::Top;
    const bool roundBottom
        = m_groupPosition == GroupPosition::Single || m_groupPosition == GroupPosition::Bottom;
    const double rt = roundTop ? kGroupRadius : 0, rb = roundBottom ? kGroupRadius : 0;
    // When the bottom is rounded it moves up another half point, so the bottom outline stays
    // inside the bounds.
    const QRectF shape = r.adjusted(0, 0, 0, roundBottom ? -0.5 : 0);
    QPainterPath path;
    path.moveTo(shape.left(), shape.top() + rt);
    // Arc angles are in degrees counter-clockwise from 3 o'clock; the negative sweeps trace the
    // shape clockwise, corner after corner.
    if (rt > 0)
        path.arcTo(QRectF(shape.left(), shape.top(), 2 * rt, 2 * rt), 180, -90);
    path.lineTo(shape.right() - rt, shape.top());
    if (rt > 0)
        path.arcTo(QRectF(shape.right() - 2 * rt, shape.top(), 2 * rt, 2 * rt), 90, -90);
    path.lineTo(shape.right(), shape.bottom() - rb);
    if (rb > 0)
        path.arcTo(QRectF(shape.right() - 2 * rb, shape.bottom() - 2 * rb, 2 * rb, 2 * rb), 0, -90);
    path.lineTo(shape.left() + rb, shape.bottom());
    if (rb > 0)
        path.arcTo(QRectF(shape.left(), shape.bottom() - 2 * rb, 2 * rb, 2 * rb), 270, -90);
    path.closeSubpath();
    return path;
}

void TableViewCell::drawRect(QPainter& painter, const QRectF&)
{
    // Recorded here so layoutSubviews can tell when the size has moved on since this drawing.
    m_drawnSize = bounds().size();
    const bool selectionShows
        = (m_selected || m_highlighted) && m_selectionStyle != TableViewCellSelectionStyle::None;
    // Plain rows paint only the selection; the table's background shows through otherwise.
    if (m_groupPosition == GroupPosition::None) {
        if (selectionShows)
            fillSelection(painter, bounds(), m_selectionStyle);
        return;
    }
    painter.setRenderHint(QPainter::Antialiasing);
    const QPainterPath shape = groupShape();
    if (!m_backgroundView)
        painter.fillPath(shape, Qt::white);
    if (selectionShows) {
        painter.save();
        painter.setClipPath(shape);
        // Clipped to the rounded shape so the selection does not spill past the group's corners.
        fillSelection(painter, bounds(), m_selectionStyle);
        painter.restore();
    }
    if (!m_lineShown)
        return;
    // The group's outline; rows below the first share their top edge with the row above.
    painter.setPen(QPen(m_lineColor, 1));
    painter.setBrush(Qt::NoBrush);
    if (m_groupPosition == GroupPosition::Single || m_groupPosition == GroupPosition::Top) {
        painter.drawPath(shape);
    } else {
        // Inset on the sides and bottom but not the top, so the side lines meet the row above. The
        // path stays open across the top.
        const QRectF r = bounds().adjusted(0.5, 0, -0.5, -0.5);
        QPainterPath open;
        const bool roundBottom = m_groupPosition == GroupPosition::Bottom;
        const double rb = roundBottom ? kGroupRadius : 0;
        open.moveTo(r.left(), r.top());
        open.lineTo(r.left(), r.bottom() - rb);
        if (rb > 0)
            open.arcTo(QRectF(r.left(), r.bottom() - 2 * rb, 2 * rb, 2 * rb), 180, 90);
        open.lineTo(r.right() - rb, r.bottom());
        if (rb > 0)
            open.arcTo(QRectF(r.right() - 2 * rb, r.bottom() - 2 * rb, 2 * rb, 2 * rb), 270, 90);
        open.lineTo(r.right(), r.top());
        painter.drawPath(open);
    }
}

// ---------------------------------------------------------------------------------------------
// Touches: the table selects.

void TableViewCell::touchesBegan(const TouchSet&, Event*)
{
    // The table handles highlighting and selection; without a table the touch is ignored.
    if (TableView* table = tableView())
        table->cellTouchBegan(this);
}

// Nothing to do while moving; the table learns on lift whether the finger ended inside.
void TableViewCell::touchesMoved(const TouchSet&, Event*)
{
}

void TableViewCell::touchesEnded(const TouchSet& touches, Event*)
{
    if (TableView* table = tableView())
        table->cellTouchEnded(this, Geometry::contains(bounds(), touches.first()->locationInView(this)));
}

void TableViewCell::touchesCancelled(const TouchSet&, Event*)
{
    if (TableView* table = tableView())
        table->cellTouchCancelled(this);
}

void TableViewCell::accessoryTapped()
{
    // Called by the detail disclosure glyph; the table reports the tap rather than selecting the
    // row.
    if (TableView* table = tableView())
        table->accessoryButtonTapped(this);
}
