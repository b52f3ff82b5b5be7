#include "platform/ui/NavigationBar.h"

#include "platform/ui/BarButton.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/PopoverView.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

namespace {

constexpr double kBackPoint = 10; // how far the back button's point reaches left

// The back button: a bordered bar button whose left end is a point.
class BackButton : public BarButton {
public:
    BackButton(std::shared_ptr<BarButtonItem> item, BarStyle style, bool dark)
        : BarButton(std::move(item), style)
        , m_dark(dark)
    {
        setContentEdgeInsets(QMarginsF(kBackPoint / 2, 0, 0, 0));
        setFrame(QRectF(QPointF(), sizeThatFits(QSizeF())));
    }

    QSizeF sizeThatFits(const QSizeF& size) const override
    {
        const QSizeF plain = BarButton::sizeThatFits(size);
        return { plain.width() + kBackPoint / 2, plain.height() };
    }

protected:
    QPainterPath bezelPath(const QRectF& bezel) const override
    {
        const double r = 5;
        QPainterPath path;
        path.moveTo(bezel.left(), bezel.center().y());
        path.lineTo(bezel.left() + kBackPoint, bezel.top());
        path.lineTo(bezel.right() - r, bezel.top());
        path.quadTo(bezel.right(), bezel.top(), bezel.right(), bezel.top() + r);
        path.lineTo(bezel.right(), bezel.bottom() - r);
        path.quadTo(bezel.right(), bezel.bottom(), bezel.right() - r, bezel.bottom());
        path.lineTo(bezel.left() + kBackPoint, bezel.bottom());
        path.closeSubpath();
        return path;
    }

    BezelColors bezelColors() const override
    {
        if (m_dark || barStyle() != BarStyle::Default)
            return { QColor::fromRgbF(0.36f, 0.38f, 0.43f), QColor::fromRgbF(0.17f, 0.19f, 0.23f),
                QColor::fromRgbF(0.10f, 0.11f, 0.14f), QColor::fromRgbF(0.02f, 0.02f, 0.03f) };
        return BarButton::bezelColors();
    }

private:
    bool m_dark;
};

} // namespace

NavigationBar::NavigationBar(const QRectF& frame)
    : View(frame)
{
    m_title = std::make_shared<Label>();
    m_title->setFont(Font::boldSystemFontOfSize(20));
    m_title->setTextColor(Qt::white);
    m_title->setShadowColor(QColor(0, 0, 0, 128));
    m_title->setShadowOffset(QSizeF(0, -1));
    m_title->setTextAlignment(TextAlignment::Center);
    addSubview(m_title);
}

NavigationBar::~NavigationBar()
{
    for (const auto& c : m_watching)
        disconnect(c);
}

void NavigationBar::setBarStyle(BarStyle style)
{
    m_barStyle = style;
    refresh();
}

QList<NavigationItem*> NavigationBar::items() const
{
    QList<NavigationItem*> out;
    for (const auto& item : m_items)
        if (item)
            out << item.data();
    return out;
}

void NavigationBar::setItems(const QList<NavigationItem*>& items)
{
    m_items.clear();
    for (NavigationItem* item : items)
        m_items << QPointer<NavigationItem>(item);
    watch();
    refresh();
}

NavigationItem* NavigationBar::topItem() const
{
    const auto all = items();
    return all.isEmpty() ? nullptr : all.last();
}

NavigationItem* NavigationBar::backItem() const
{
    const auto all = items();
    return all.size() < 2 ? nullptr : all[all.size() - 2];
}

void NavigationBar::watch()
{
    for (const auto& c : m_watching)
        disconnect(c);
    m_watching.clear();
    for (NavigationItem* item : { topItem(), backItem() }) {
        if (!item)
            continue;
        m_watching << connect(item, &NavigationItem::changed, this, [this] {
            watch();
            refresh();
        });
        m_watching << connect(item, &QObject::destroyed, this, [this] {
            watch();
            refresh();
        });
    }
    if (NavigationItem* below = backItem(); below && below->backBarButtonItem())
        m_watching << connect(
            below->backBarButtonItem().get(), &BarButtonItem::changed, this, [this] { refresh(); });
}

QString NavigationBar::backButtonTitle() const
{
    return m_backItem ? m_backItem->title() : QString();
}

std::shared_ptr<View> NavigationBar::viewForItem(const std::shared_ptr<BarButtonItem>& item)
{
    if (!item)
        return nullptr;
    if (item->customView()) {
        item->setView(item->customView().get());
        return item->customView();
    }
    auto button = std::make_shared<BarButton>(item, isInPopover() ? BarStyle::Black : m_barStyle);
    return button;
}

void NavigationBar::refresh()
{
    if (m_leftView && m_leftView->superview() == this)
        m_leftView->removeFromSuperview();
    if (m_rightView && m_rightView->superview() == this)
        m_rightView->removeFromSuperview();
    m_leftView.reset();
    m_rightView.reset();
    m_backItem.reset();

    NavigationItem* const top = topItem();
    NavigationItem* const below = backItem();
    m_title->setText(top ? top->title() : QString());
    if (top && top->leftBarButtonItem()) {
        m_leftView = viewForItem(top->leftBarButtonItem());
    } else if (below) {
        const auto source = below->backBarButtonItem();
        const QString title = source ? source->title() : below->title();
        QPointer<NavigationBar> self(this);
        m_backItem = BarButtonItem::withTitle(
            title, BarButtonItem::Style::Bordered, Guard(this), [self](BarButtonItem*) {
                if (self && self->m_backAction)
                    self->m_backAction();
            });
        m_leftView = std::make_shared<BackButton>(m_backItem, m_barStyle, isInPopover());
    }
    if (top && top->rightBarButtonItem())
        m_rightView = viewForItem(top->rightBarButtonItem());
    if (m_leftView)
        addSubview(m_leftView);
    if (m_rightView)
        addSubview(m_rightView);
    setNeedsLayout();
    layoutIfNeeded();
    update();
}

void NavigationBar::didMoveToWindow()
{
    // Inside a popover or not decides the look.
    if (window())
        refresh();
}

QSizeF NavigationBar::sizeThatFits(const QSizeF& size) const
{
    return { size.width() > 0 ? size.width() : bounds().width(), kHeight };
}

void NavigationBar::layoutSubviews()
{
    const QRectF b = bounds();
    double left = b.left() + kEdgeMargin;
    double right = b.right() - kEdgeMargin;
    auto place = [&](View* view, bool atLeft) {
        QSizeF size = view->frame().size();
        if (dynamic_cast<BarButton*>(view))
            size = view->sizeThatFits(QSizeF());
        const double y = std::round(b.top() + (b.height() - size.height()) / 2);
        const double x = atLeft ? left : right - size.width();
        view->setFrame(QRectF(QPointF(x, y), size));
        if (atLeft)
            left = x + size.width() + kTitleGap;
        else
            right = x - kTitleGap;
    };
    if (m_leftView)
        place(m_leftView.get(), true);
    if (m_rightView)
        place(m_rightView.get(), false);
    if (!m_leftView)
        left = b.left() + kTitleGap;
    if (!m_rightView)
        right = b.right() - kTitleGap;
    // Centred in the bar when it fits between the items, else centred in the room left.
    const double width = std::min(m_title->sizeThatFits(QSizeF()).width(), std::max(0.0, right - left));
    double x = b.left() + (b.width() - width) / 2;
    x = std::clamp(x, left, std::max(left, right - width));
    m_title->setFrame(QRectF(std::round(x), b.top(), width, b.height()));
}

bool NavigationBar::isInPopover() const
{
    for (View* v = superview(); v; v = v->superview())
        if (dynamic_cast<PopoverView*>(v))
            return true;
    return false;
}

void NavigationBar::paintContent(QPainter& painter, bool presentation)
{
    View::paintContent(painter, presentation);
    const QRectF b = presentation ? boundingRect() : bounds();
    QLinearGradient fill(b.topLeft(), b.bottomLeft());
    QColor bottomLine;
    if (isInPopover()) {
        // Continues the popover's frame above the content.
        fill.setColorAt(0, QColor(56, 62, 76));
        fill.setColorAt(1, QColor(30, 34, 44));
        bottomLine = QColor(10, 12, 16);
    } else if (m_barStyle == BarStyle::Default) {
        fill.setColorAt(0, QColor::fromRgbF(0.69f, 0.74f, 0.80f));
        fill.setColorAt(0.5, QColor::fromRgbF(0.55f, 0.62f, 0.70f));
        fill.setColorAt(1, QColor::fromRgbF(0.46f, 0.54f, 0.64f));
        bottomLine = QColor::fromRgbF(0.30f, 0.36f, 0.44f);
    } else if (m_barStyle == BarStyle::Black) {
        fill.setColorAt(0, QColor::fromRgbF(0.25f, 0.25f, 0.26f));
        fill.setColorAt(0.5, QColor::fromRgbF(0.08f, 0.08f, 0.09f));
        fill.setColorAt(1, QColor::fromRgbF(0.0f, 0.0f, 0.0f));
        bottomLine = Qt::black;
    } else {
        fill.setColorAt(0, QColor(40, 40, 42, 190));
        fill.setColorAt(1, QColor(0, 0, 0, 180));
        bottomLine = QColor(0, 0, 0, 200);
    }
    painter.save();
    painter.fillRect(b, fill);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(bottomLine, 1));
    painter.drawLine(QPointF(b.left(), b.bottom() - 0.5), QPointF(b.right(), b.bottom() - 0.5));
    painter.restore();
}
