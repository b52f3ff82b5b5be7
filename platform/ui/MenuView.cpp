#include "platform/ui/MenuView.h"

#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/StringDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace {

constexpr double kItemPadding = 12;
constexpr double kCornerRadius = 8;

Font menuFont()
{
    return Font::boldSystemFontOfSize(14);
}

double itemWidth(const QString& title)
{
    return StringDrawing::sizeWithFont(title, menuFont()).width() + 2 * kItemPadding;
}

} // namespace

MenuView::MenuView(MenuController* controller, const QStringList& titles)
    : m_controller(controller)
    , m_titles(titles)
{
    for (const QString& title : titles)
        m_widths << itemWidth(title);
    const QSizeF size = sizeForTitles(titles);
    setBounds(QRectF(QPointF(0, 0), size));
}

QSizeF MenuView::sizeForTitles(const QStringList& titles)
{
    double width = 0;
    for (const QString& title : titles)
        width += itemWidth(title);
    return { std::max(width, 2 * kCornerRadius + kArrowWidth), kBodyHeight + kArrowHeight };
}

void MenuView::setArrow(double tipX, bool pointsUp)
{
    m_arrowX = tipX;
    m_arrowUp = pointsUp;
    setNeedsDisplay();
}

QRectF MenuView::body() const
{
    const QRectF b = bounds();
    return { b.left(), m_arrowUp ? b.top() + kArrowHeight : b.top(), b.width(), kBodyHeight };
}

QRectF MenuView::itemRect(int index) const
{
    if (index < 0 || index >= m_widths.size())
        return Geometry::nullRect();
    const QRectF area = body();
    double x = area.left();
    for (int i = 0; i < index; ++i)
        x += m_widths[i];
    return { x, area.top(), m_widths[index], area.height() };
}

int MenuView::itemAt(const QPointF& point) const
{
    for (int i = 0; i < m_widths.size(); ++i)
        if (Geometry::contains(itemRect(i), point))
            return i;
    return -1;
}

void MenuView::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF area = body();
    QPainterPath shape;
    shape.addRoundedRect(area, kCornerRadius, kCornerRadius);
    QPainterPath arrow;
    const double tipY = m_arrowUp ? bounds().top() : bounds().bottom();
    const double baseY = m_arrowUp ? area.top() + 1 : area.bottom() - 1;
    arrow.moveTo(m_arrowX - kArrowWidth / 2, baseY);
    arrow.lineTo(m_arrowX, tipY);
    arrow.lineTo(m_arrowX + kArrowWidth / 2, baseY);
    arrow.closeSubpath();
    shape = shape.united(arrow);
    painter.fillPath(shape, QColor(24, 24, 26, 235));
    painter.setPen(QPen(QColor(255, 255, 255, 70), 1));
    painter.drawPath(shape);

    const Font font = menuFont();
    for (int i = 0; i < m_titles.size(); ++i) {
        const QRectF item = itemRect(i);
        if (i == m_pressed) {
            painter.save();
            painter.setClipPath(shape);
            painter.fillRect(item, QColor(52, 120, 246));
            painter.restore();
        }
        if (i > 0) {
            painter.setPen(QPen(QColor(255, 255, 255, 60), 1));
            painter.drawLine(
                QPointF(item.left() + 0.5, item.top() + 1), QPointF(item.left() + 0.5, item.bottom() - 1));
        }
        painter.setPen(Qt::white);
        const double top = item.top() + (item.height() - font.lineHeight()) / 2;
        StringDrawing::drawInRect(painter, m_titles[i],
            QRectF(item.left(), top, item.width(), font.lineHeight()), font, LineBreakMode::Clip,
            Qt::AlignHCenter);
    }
}

void MenuView::touchesBegan(const TouchSet& touches, Event*)
{
    m_pressed = itemAt(touches.first()->locationInView(this));
    setNeedsDisplay();
}

void MenuView::touchesMoved(const TouchSet& touches, Event*)
{
    const int item = itemAt(touches.first()->locationInView(this));
    if (item != m_pressed) {
        m_pressed = item;
        setNeedsDisplay();
    }
}

void MenuView::touchesEnded(const TouchSet& touches, Event*)
{
    const auto keep = weak_from_this().lock();
    const int item = itemAt(touches.first()->locationInView(this));
    m_pressed = -1;
    setNeedsDisplay();
    if (item >= 0)
        m_controller->chooseItemAt(item);
}

void MenuView::touchesCancelled(const TouchSet&, Event*)
{
    m_pressed = -1;
    setNeedsDisplay();
}
