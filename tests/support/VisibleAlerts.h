#pragma once
// The alerts on screen, as a test reads them: the newest one's message ("" when none shows), and
// every one dismissed (with its first button, at once).
#include <QString>

namespace VisibleAlerts {

QString lastMessage();
void dismissAll();

} // namespace VisibleAlerts
