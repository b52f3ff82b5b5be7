/*
 * Keeps a liveness guard for the target, an optional keep-alive callback and the action;
 * touchesBegan runs the action only while the guarded target lives, and keeps both the label and a
 * View target alive while it runs.
 */
#include "core/ui_common/ActionLabel.h"

ActionLabel::ActionLabel(const QRectF& frame)
    : Label(frame)
{
}

ActionLabel::~ActionLabel() = default;

void ActionLabel::setTarget(QObject* target, std::function<void()> selector)
{
    m_hasTarget = target != nullptr;
    m_target = target ? Guard(target) : Guard();
    // Cleared so that a previous target's keep-alive does not linger.
    m_retain = {};
    if (auto* view = qobject_cast<View*>(target)) {
        QPointer<View> held(view);
        m_retain = [held]() -> std::shared_ptr<const void> {
            return held ? held->weak_from_this().lock() : nullptr;
        };
    }
    m_selector = std::move(selector);
}

void ActionLabel::touchesBegan(const TouchSet&, Event*)
{
    if (!hasTarget() || !m_selector)
        return;
    // Holds the label alive in case the action releases it.
    const std::shared_ptr<View> self = weak_from_this().lock();
    const std::shared_ptr<const void> target = m_retain ? m_retain() : nullptr;
    // Copied so the running action survives a setTarget call made from inside it.
    const std::function<void()> selector = m_selector;
    selector();
}
