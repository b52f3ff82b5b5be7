#pragma once
// A screen's keyboard commands for desktop users: one QShortcut a key sequence on the window's
// view (in the window's context), each handing the key and the modifiers it stands for to the
// screen. The screen installs them when it appears and removes them when it goes (its end
// removes them too); what a key does, and when it may, is the screen's to decide.
#include <QKeySequence>
#include <QList>
#include <QPointer>
#include <functional>
#include <vector>

class QObject;
class QShortcut;
class Window;

class KeyCommands {
public:
    struct Command {
        QKeySequence keys;
        int key;
        Qt::KeyboardModifiers modifiers;
    };
    using Perform = std::function<void(int key, Qt::KeyboardModifiers modifiers)>;

    KeyCommands() = default;
    ~KeyCommands() { remove(); }
    KeyCommands(const KeyCommands&) = delete;
    KeyCommands& operator=(const KeyCommands&) = delete;

    // Each key alone, without modifiers.
    static QList<Command> plainKeys(const QList<Qt::Key>& keys);
    // Every binding of a standard key on this platform (Undo: Ctrl+Z; Redo: Ctrl+Shift+Z, Ctrl+Y).
    static QList<Command> standardKeys(QKeySequence::StandardKey key);

    // Replaces what was installed before. Nothing without a window; `receiver` going ends the calls.
    void install(Window* window, QObject* receiver, const QList<Command>& commands, const Perform& perform);
    void remove();

private:
    std::vector<QPointer<QShortcut>> m_shortcuts;
};
