#include "platform/ui/Toolbar.h"

#include "platform/ui/BarButton.h"
#include "platform/ui/ViewAnimation.h"

#include <QLinearGradient>
#include <QPainter>
#include <cmath>

Toolbar::Toolbar(const QRectF& frame)
    : View(frame)
{
}

Toolbar::~Toolbar()
{
    for (const Slot& slot : m_slots)
        if (slot.item)
            disconnect(slot.item.get(), nullptr, this, nullptr);
}

void Toolbar::setBarStyle(BarStyle style)
{
    m_barStyle = style;
    for (const Slot& slot : m_slots)
        if (auto* button = dynamic_cast<BarButton*>(slot.view.get()))
            button->setBarStyle(style);
    update();
}

void Toolbar::setItems(const QList<std::shared_ptr<BarButtonItem>>& items, bool animated)
{
    QList<Slot> old = m_slots;
    m_slots.clear();
    for (const auto& item : items) {
        if (!item)
            continue;
        Slot slot { item, nullptr };
        // An item already shown keeps its view.
        for (const Slot& o : old)
            if (o.item == item)
                slot.view = o.view;
        if (!slot.view && !item->isSpace())
            slot.view = item->customView()
                ? item->customView()
                : std::static_pointer_cast<View>(std::make_shared<BarButton>(item, m_barStyle));
        m_slots << slot;
    }
    for (const Slot& o : old) {
        const bool kept
            = std::any_of(m_slots.begin(), m_slots.end(), [&](const Slot& s) { return s.view == o.view; });
        if (o.item)
            disconnect(o.item.get(), nullptr, this, nullptr);
        if (o.view && !kept && o.view->superview() == this) {
            if (o.item && o.item->view() == o.view.get())
                o.item->setView(nullptr);
            o.view->removeFromSuperview();
        }
    }
    m_items.clear();
    for (const Slot& slot : m_slots) {
        m_items << slot.item;
        connect(slot.item.get(), &BarButtonItem::changed, this, [this] { setNeedsLayout(); });
        if (!slot.view)
            continue;
        const bool isNew = slot.view->superview() != this;
        addSubview(slot.view);
        slot.item->setView(slot.view.get());
        if (isNew && animated) {
            slot.view->setAlpha(0);
            ViewAnimation::animate(ViewAnimation::kDefaultDuration, [v = slot.view] { v->setAlpha(1); });
        }
    }
    setNeedsLayout();
}

View* Toolbar::viewForItem(const BarButtonItem* item) const
{
    for (const Slot& slot : m_slots)
        if (slot.item.get() == item)
            return slot.view.get();
    return nullptr;
}

double Toolbar::itemWidth(const Slot& slot) const
{
    if (slot.item->isFlexibleSpace())
        return 0;
    if (slot.item->isFixedSpace())
        return slot.item->width();
    if (slot.item->width() > 0)
        return slot.item->width();
    if (!slot.view)
        return 0;
    if (dynamic_cast<BarButton*>(slot.view.get()))
        return slot.view->sizeThatFits(QSizeF()).width();
    return slot.view->frame().width();
}

QSizeF Toolbar::sizeThatFits(const QSizeF& size) const
{
    return { bounds().width(), kHeight };
}

void Toolbar::layoutSubviews()
{
    const QRectF b = bounds();
    double fixed = 0;
    int flexible = 0;
    for (const Slot& slot : m_slots) {
        if (slot.item->isFlexibleSpace())
            ++flexible;
        else
            fixed += itemWidth(slot);
    }
    const double gaps = m_slots.isEmpty() ? 0 : kItemSpacing * (m_slots.size() - 1);
    const double room = b.width() - 2 * kEdgeMargin - fixed - gaps;
    const double share = flexible ? std::max(0.0, room / flexible) : 0;
    double x = b.left() + kEdgeMargin;
    for (const Slot& slot : m_slots) {
        const double w = slot.item->isFlexibleSpace() ? share : itemWidth(slot);
        if (slot.view) {
            QSizeF size = slot.view->frame().size();
            if (dynamic_cast<BarButton*>(slot.view.get()))
                size = QSizeF(w, slot.view->sizeThatFits(QSizeF()).height());
            // A custom view keeps its size and is centred in its slot.
            const double left = std::round(x + (w - size.width()) / 2);
            const double top = std::round(b.top() + (b.height() - size.height()) / 2);
            slot.view->setFrame(QRectF(left, top, size.width(), size.height()));
        }
        x += w + kItemSpacing;
    }
}

void Toolbar::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    QColor topLine, bottomLine;
    switch (m_barStyle) {
    case BarStyle::Default:
        fill.setColorAt(0, QColor::fromRgbF(0.69f, 0.74f, 0.80f));
        fill.setColorAt(0.5, QColor::fromRgbF(0.55f, 0.62f, 0.70f));
        fill.setColorAt(1, QColor::fromRgbF(0.46f, 0.54f, 0.64f));
        topLine = QColor::fromRgbF(0.35f, 0.40f, 0.46f);
        bottomLine = QColor::fromRgbF(0.30f, 0.36f, 0.44f);
        break;
    case BarStyle::Black:
        fill.setColorAt(0, QColor::fromRgbF(0.25f, 0.25f, 0.26f));
        fill.setColorAt(0.5, QColor::fromRgbF(0.08f, 0.08f, 0.09f));
        fill.setColorAt(1, QColor::fromRgbF(0.0f, 0.0f, 0.0f));
        topLine = QColor::fromRgbF(0.0f, 0.0f, 0.0f);
        bottomLine = QColor::fromRgbF(0.0f, 0.0f, 0.0f);
        break;
    case BarStyle::BlackTranslucent:
        fill.setColorAt(0, QColor(40, 40, 42, 190));
        fill.setColorAt(1, QColor(0, 0, 0, 180));
        topLine = QColor(0, 0, 0, 200);
        bottomLine = QColor(0, 0, 0, 200);
        break;
    }
    painter.save();
    painter.fillRect(b, fill);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(topLine, 1));
    painter.drawLine(QPointF(b.left(), b.top() + 0.5), QPointF(b.right(), b.top() + 0.5));
    if (m_barStyle == BarStyle::Default) {
        painter.setPen(QPen(QColor(255, 255, 255, 90), 1));
        painter.drawLine(QPointF(b.left(), b.top() + 1.5), QPointF(b.right(), b.top() + 1.5));
    }
    painter.setPen(QPen(bottomLine, 1));
    painter.drawLine(QPointF(b.left(), b.bottom() - 0.5), QPointF(b.right(), b.bottom() - 0.5));
    painter.restore();
}
