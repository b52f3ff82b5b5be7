/*
 * Keeps a page count and a current page, repaints on every change, and paints one dot per page
 * centred in the bounds. The current page is always clamped to 0 .. pages - 1, or 0 when there are
 * none. A tap released inside the control moves one page toward the tapped half. Value changed is
 * sent only when the page actually moves; the setters send nothing.
 */
#include "platform/ui/PageControl.h"

#include <QPainter>

PageControl::PageControl(const QRectF& frame)
    : Control(frame)
{
}

PageControl::~PageControl() = default;

void PageControl::setNumberOfPages(int pages)
{
    m_pages = std::max(0, pages);
    // Shrinking the count pulls the current page back: at page 4 of 5, setting 3 pages gives page
    // 2. With 0 pages, max(0, -1) keeps the range at 0 .. 0.
    m_current = std::clamp(m_current, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setCurrentPage(int page)
{
    m_current = std::clamp(page, 0, std::max(0, m_pages - 1));
    update();
}

void PageControl::setHidesForSinglePage(bool hides)
{
    m_hidesForSinglePage = hides;
    update();
}

QSizeF PageControl::sizeForNumberOfPages(int pages)
{
    pages = std::max(0, pages);
    // Dots plus the gaps between them: 3 pages give 3 * 7 + 2 * 9 = 39 wide and 36 high, while 0
    // pages give width 0.
    return { pages > 0 ? pages * kDotDiameter + (pages - 1) * kDotSpacing : 0, kHeight };
}

QSizeF PageControl::sizeThatFits(const QSizeF&) const
{
    return sizeForNumberOfPages(m_pages);
}

void PageControl::endTrackingWithTouch(Touch* touch, Event*)
{
    // A release outside the control, or with no pages, changes nothing.
    if (!isTouchInside() || m_pages == 0)
        return;
    const QPointF p = touch->locationInView(this);
    // The step is clamped, so a left tap at page 0 or a right tap at the last page yields the same
    // page and returns below without sending.
    const int page = std::clamp(m_current + (p.x() < bounds().center().x() ? -1 : 1), 0, m_pages - 1);
    if (page == m_current)
        return;
    m_current = page;
    update();
    sendActionsForControlEvents(ControlEventValueChanged);
}

void PageControl::paintContent(QPainter& painter, bool presentation)
{
    Control::paintContent(painter, presentation);
    if (m_pages == 0 || (m_pages == 1 && m_hidesForSinglePage))
        return;
    // The presentation pass measures from boundingRect, the other from bounds; the row is centred
    // on either.
    const QRectF b = presentation ? boundingRect() : bounds();
    const QSizeF size = sizeForNumberOfPages(m_pages);
    double x = b.center().x() - size.width() / 2;
    const double y = b.center().y() - kDotDiameter / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    for (int i = 0; i < m_pages; ++i) {
        // The current page is opaque white; the others are white at alpha 80.
        painter.setBrush(i == m_current ? QColor(255, 255, 255) : QColor(255, 255, 255, 80));
        painter.drawEllipse(QRectF(x, y, kDotDiameter, kDotDiameter));
        x += kDotDiameter + kDotSpacing;
    }
    painter.restore();
}
