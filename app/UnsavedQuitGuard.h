#pragma once
// Before the window closes while the store can only be read and changes are waiting that it
// cannot keep: a warning with the choice to quit anyway or stay. Main thread only.
#include "platform/ui/AlertViewDelegate.h"

#include "platform/ui/Window.h"

#include <QPointer>
#include <functional>
#include <memory>

class AlertView;

class UnsavedQuitGuard : public AlertViewDelegate {
public:
    static constexpr int kQuitAnywayButton = 1;

    // `unsavable`: whether changes are waiting that cannot be saved.
    UnsavedQuitGuard(Window* window, std::function<bool()> unsavable);
    ~UnsavedQuitGuard() override;

    // The window's close guard: false (with the warning shown) while such changes wait.
    bool mayClose();
    void alertViewClickedButtonAtIndex(AlertView* alertView, int buttonIndex) override;

private:
    QPointer<Window> m_window; // the window may go first
    std::function<bool()> m_unsavable;
    bool m_confirmed = false;
    std::weak_ptr<AlertView> m_alert; // its delegate is this guard while it shows
};
