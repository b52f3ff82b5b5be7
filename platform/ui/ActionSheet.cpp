#include "platform/ui/ActionSheet.h"

#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Label.h"
#include "platform/ui/OverlayButtons.h"
#include "platform/ui/PopoverPresentation.h"
#include "platform/ui/PopoverView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"

#include <cmath>

namespace {

QList<QPointer<ActionSheet>>& shownSheets()
{
    static QList<QPointer<ActionSheet>> sheets;
    return sheets;
}

PopoverView* enclosingPopover(View* view)
{
    for (View* v = view; v; v = v->superview())
        if (auto* popover = dynamic_cast<PopoverView*>(v))
            return popover;
    return nullptr;
}

} // namespace

ActionSheet::ActionSheet(const QString& title, ActionSheetDelegate* delegate,
    const QString& cancelButtonTitle, const QString& destructiveButtonTitle,
    const QStringList& otherButtonTitles)
    : View(QRectF())
    , m_title(title)
    , m_delegate(delegate)
{
    if (!destructiveButtonTitle.isEmpty())
        m_destructiveIndex = addButtonWithTitle(destructiveButtonTitle);
    for (const QString& other : otherButtonTitles)
        addButtonWithTitle(other);
    if (!cancelButtonTitle.isEmpty())
        m_cancelIndex = addButtonWithTitle(cancelButtonTitle);

    m_panel = std::make_shared<View>();
    addSubview(m_panel);
    m_titleLabel = std::make_shared<Label>();
    m_titleLabel->setFont(Font::systemFontOfSize(14));
    m_titleLabel->setTextColor(QColor(220, 224, 232));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setLineBreakMode(LineBreakMode::WordWrap);
    m_panel->addSubview(m_titleLabel);
}

ActionSheet::~ActionSheet()
{
    shownSheets().removeAll(this);
}

void ActionSheet::setTitle(const QString& title)
{
    m_title = title;
    m_titleLabel->setText(title);
    setNeedsLayout();
}

int ActionSheet::addButtonWithTitle(const QString& title)
{
    m_titles << title;
    return int(m_titles.size()) - 1;
}

QString ActionSheet::buttonTitleAtIndex(int index) const
{
    return index >= 0 && index < m_titles.size() ? m_titles[index] : QString();
}

void ActionSheet::setCancelButtonIndex(int index)
{
    m_cancelIndex = index >= 0 && index < m_titles.size() ? index : -1;
}

void ActionSheet::setDestructiveButtonIndex(int index)
{
    m_destructiveIndex = index >= 0 && index < m_titles.size() ? index : -1;
}

int ActionSheet::firstOtherButtonIndex() const
{
    for (int i = 0; i < m_titles.size(); ++i)
        if (i != m_cancelIndex && i != m_destructiveIndex)
            return i;
    return -1;
}

Button* ActionSheet::buttonAtIndex(int index) const
{
    if (!m_visible || index < 0 || size_t(index) >= m_buttons.size())
        return nullptr;
    return m_buttons[size_t(index)].get();
}

PopoverPresentation* ActionSheet::presentation() const
{
    return m_visible && !m_coveredPopover ? m_presentation.get() : nullptr;
}

QList<ActionSheet*> ActionSheet::visibleActionSheets()
{
    QList<ActionSheet*> out;
    for (const auto& sheet : shownSheets())
        if (sheet)
            out << sheet.data();
    return out;
}

void ActionSheet::dismissSheetsInView(View* view, bool animated)
{
    if (!view)
        return;
    for (ActionSheet* sheet : visibleActionSheets())
        if (sheet->m_coveredPopover && sheet->isDescendantOfView(view))
            sheet->dismissWithClickedButtonIndex(sheet->cancelButtonIndex(), animated);
}

// ---------------------------------------------------------------------------------------------
// Showing

void ActionSheet::showFromRect(const QRectF& rect, View* view, bool animated)
{
    show(rect, view, animated);
}

void ActionSheet::showInView(View* view)
{
    show(Geometry::nullRect(), view, true);
}

void ActionSheet::showFromBarButtonItem(BarButtonItem* item, bool animated)
{
    View* view = item ? item->view() : nullptr;
    if (!view) {
        qWarning("ActionSheet: the bar button item is not shown in a bar");
        return;
    }
    show(view->bounds(), view, animated);
}

bool ActionSheet::showsButton(int index) const
{
    return index != m_cancelIndex || m_coveredPopover;
}

void ActionSheet::buildButtons()
{
    for (const auto& button : m_buttons)
        if (button)
            button->removeFromSuperview();
    m_buttons.clear();
    for (int i = 0; i < m_titles.size(); ++i) {
        if (!showsButton(i)) {
            m_buttons.push_back(nullptr);
            continue;
        }
        const auto kind = i == m_destructiveIndex ? OverlayButtons::Kind::SheetDestructive
            : i == m_cancelIndex                  ? OverlayButtons::Kind::SheetCancel
                                                  : OverlayButtons::Kind::Sheet;
        auto button = OverlayButtons::make(m_titles[i], kind);
        button->addTarget(
            Guard(this), [this, i] { buttonTapped(i); }, ControlEventTouchUpInside);
        m_panel->addSubview(button);
        m_buttons.push_back(std::move(button));
    }
}

void ActionSheet::show(const QRectF& rect, View* view, bool animated)
{
    if (m_visible) {
        qWarning("ActionSheet: already shown");
        return;
    }
    if (!view || !view->window()) {
        qWarning("ActionSheet: cannot show in a view that is in no window");
        return;
    }
    const auto self = std::static_pointer_cast<ActionSheet>(shared_from_this());
    PopoverView* const host = enclosingPopover(view);
    m_coveredPopover = host;
    m_titleLabel->setText(m_title);
    m_titleLabel->setHidden(m_title.isEmpty());
    buildButtons();
    m_visible = true;
    shownSheets() << QPointer<ActionSheet>(this);

    if (host) {
        // Over the popover's content, modal within it.
        View* area = host->contentView();
        ViewAnimation::performWithoutAnimation([&] {
            setAlpha(1);
            setUserInteractionEnabled(true);
            setTransform(QTransform());
            setFrame(area->bounds());
            setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
            setBackgroundColor(QColor(0, 0, 0, 110));
            m_panel->setBackgroundColor(QColor(24, 28, 36, 240));
            area->addSubview(self);
            layoutIfNeeded();
        });
        if (animated) {
            ViewAnimation::performWithoutAnimation([&] { setAlpha(0); });
            ViewAnimation::animate(kFadeDuration, [&] { setAlpha(1); });
        }
        return;
    }

    if (!m_presentation) {
        m_presentation = std::make_unique<PopoverPresentation>(OverlayLayer::ActionSheetLevel);
        m_presentation->setOutsideTouchHandler([this] {
            if (m_visible)
                dismissWithClickedButtonIndex(m_cancelIndex, true);
        });
    }
    ViewAnimation::performWithoutAnimation([&] {
        setAlpha(1);
        setUserInteractionEnabled(true);
        setBackgroundColor(QColor(30, 34, 44));
        m_panel->setBackgroundColor(Qt::transparent);
    });
    const QSizeF size(kWidth, panelHeight(kWidth));
    if (!m_presentation->present(self, rect, view, PopoverArrowDirectionAny, size, animated)) {
        m_visible = false;
        shownSheets().removeAll(this);
        return;
    }
    layoutIfNeeded();
}

// ---------------------------------------------------------------------------------------------
// Answers

void ActionSheet::buttonTapped(int index)
{
    if (!m_visible)
        return;
    const auto self = shared_from_this();
    if (m_delegate)
        m_delegate->actionSheetClickedButtonAtIndex(this, index);
    if (m_visible)
        dismissWithClickedButtonIndex(index, true);
}

void ActionSheet::dismissWithClickedButtonIndex(int buttonIndex, bool animated)
{
    if (!m_visible)
        return;
    const auto self = std::static_pointer_cast<ActionSheet>(shared_from_this());
    m_visible = false;
    shownSheets().removeAll(this);
    ViewAnimation::performWithoutAnimation([&] { setUserInteractionEnabled(false); });
    if (m_delegate)
        m_delegate->actionSheetWillDismissWithButtonIndex(this, buttonIndex);

    if (!m_coveredPopover) {
        if (m_presentation)
            m_presentation->dismiss(animated, [self, buttonIndex] { self->finishDismissal(buttonIndex); });
        else
            finishDismissal(buttonIndex);
        return;
    }
    if (!animated || !window()) {
        ViewAnimation::performWithoutAnimation([&] { removeFromSuperview(); });
        finishDismissal(buttonIndex);
        return;
    }
    ViewAnimation::animate(
        kFadeDuration, 0, AnimationCurve::EaseInOut, [&] { setAlpha(0); },
        [self, buttonIndex](bool) {
            self->removeFromSuperview();
            self->finishDismissal(buttonIndex);
        });
}

void ActionSheet::finishDismissal(int buttonIndex)
{
    const auto self = shared_from_this();
    m_coveredPopover = nullptr;
    ViewAnimation::performWithoutAnimation([&] {
        setAlpha(1);
        setUserInteractionEnabled(true);
    });
    if (m_delegate)
        m_delegate->actionSheetDidDismissWithButtonIndex(this, buttonIndex);
}

// ---------------------------------------------------------------------------------------------
// Layout

double ActionSheet::panelHeight(double width) const
{
    double height = kMargin;
    if (!m_title.isEmpty())
        height += std::ceil(m_titleLabel->sizeThatFits(QSizeF(width - 2 * kMargin, 0)).height())
            + kButtonSpacing;
    int shown = 0;
    for (int i = 0; i < m_titles.size(); ++i)
        if (showsButton(i))
            ++shown;
    if (shown > 0)
        height += shown * kButtonHeight + (shown - 1) * kButtonSpacing;
    else if (!m_title.isEmpty())
        height -= kButtonSpacing;
    return height + kMargin;
}

void ActionSheet::layoutPanel(double width)
{
    double y = kMargin;
    if (!m_title.isEmpty()) {
        const double h = std::ceil(m_titleLabel->sizeThatFits(QSizeF(width - 2 * kMargin, 0)).height());
        m_titleLabel->setFrame(QRectF(kMargin, y, width - 2 * kMargin, h));
        y += h + kButtonSpacing;
    }
    for (const auto& button : m_buttons) {
        if (!button)
            continue;
        button->setFrame(QRectF(kMargin, y, width - 2 * kMargin, kButtonHeight));
        y += kButtonHeight + kButtonSpacing;
    }
}

void ActionSheet::layoutSubviews()
{
    const QRectF b = bounds();
    if (m_coveredPopover) {
        // At the bottom of the popover's content, no wider than a sheet of its own.
        const double width = std::min(b.width(), kWidth + 2 * kMargin);
        const double height = std::min(b.height(), panelHeight(width));
        m_panel->setFrame(QRectF(b.left() + (b.width() - width) / 2, b.bottom() - height, width, height));
        layoutPanel(width);
    } else {
        m_panel->setFrame(b);
        layoutPanel(b.width());
    }
}

void ActionSheet::touchesBegan(const TouchSet&, Event*)
{
}

void ActionSheet::touchesMoved(const TouchSet&, Event*)
{
}

void ActionSheet::touchesEnded(const TouchSet&, Event*)
{
}

void ActionSheet::touchesCancelled(const TouchSet&, Event*)
{
}
