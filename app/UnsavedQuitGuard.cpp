/*
 * Installs a close guard on the window that refuses closing while the unsavable check reports
 * waiting changes, and shows a warning alert with this guard as its delegate. Picking the
 * quit-anyway button sets a flag that lets the next close through, then closes the window's view.
 * The destructor removes the guard and detaches from any alert still alive.
 */
#include "app/UnsavedQuitGuard.h"

#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Window.h"

#include <QGraphicsView>

UnsavedQuitGuard::UnsavedQuitGuard(Window* window, std::function<bool()> unsavable)
    : m_window(window)
    , m_unsavable(std::move(unsavable))
{
    if (m_window)
        m_window->setCloseGuard([this] { return mayClose(); });
}

UnsavedQuitGuard::~UnsavedQuitGuard()
{
    if (m_window)
        m_window->setCloseGuard({});
    if (const std::shared_ptr<AlertView> alert = m_alert.lock())
        alert->setDelegate(nullptr);
}

bool UnsavedQuitGuard::mayClose()
{
    if (m_confirmed || !m_unsavable || !m_unsavable())
        return true;
    // A new alert is built only when none from an earlier refusal is still alive.
    if (m_alert.expired()) {
        auto alert = std::make_shared<AlertView>(localized(QStringLiteral("StoreNoticeTitle")),
            localized(QStringLiteral("StoreQuitUnsaved")), this, localized(QStringLiteral("Cancel")),
            QStringList { localized(QStringLiteral("StoreQuitAnyway")) });
        alert->show();
        m_alert = alert;
    }
    return false;
}

void UnsavedQuitGuard::alertViewClickedButtonAtIndex(AlertView*, int buttonIndex)
{
    if (buttonIndex != kQuitAnywayButton || !m_window)
        return;
    // Set before closing so that mayClose answers true for this close.
    m_confirmed = true;
    m_window->graphicsView()->close();
}
