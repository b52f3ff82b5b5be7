/*
 * Turns key lists into Commands and installs each one as a QShortcut on the window's
 * QGraphicsView, calling back with the command's key and modifiers. The shortcuts are tracked
 * through QPointer, so remove deletes only those still alive, and install always clears the
 * previous set first.
 */
#include "platform/ui/KeyCommands.h"

#include "platform/ui/Window.h"

#include <QGraphicsView>
#include <QShortcut>

QList<KeyCommands::Command> KeyCommands::plainKeys(const QList<Qt::Key>& keys)
{
    QList<Command> commands;
    for (Qt::Key key : keys)
        commands.append({ QKeySequence(key), key, Qt::NoModifier });
    return commands;
}

QList<KeyCommands::Command> KeyCommands::standardKeys(QKeySequence::StandardKey key)
{
    QList<Command> commands;
    for (const QKeySequence& sequence : QKeySequence::keyBindings(key)) {
        // Only the first combination of each binding becomes the reported key and modifiers; the
        // whole sequence still triggers the shortcut.
        const QKeyCombination combination = sequence[0];
        commands.append({ sequence, combination.key(), combination.keyboardModifiers() });
    }
    return commands;
}

void KeyCommands::install(Window* window, QObject* receiver, const QList<Command>& commands, const Perform& perform)
{
    // Runs before the window check, so a missing window leaves nothing installed.
    remove();
    QGraphicsView* widget = window ? window->graphicsView() : nullptr;
    if (!widget)
        return;
    for (const Command& command : commands) {
        auto* shortcut = new QShortcut(command.keys, widget);
        shortcut->setContext(Qt::WindowShortcut);
        const int key = command.key;
        const Qt::KeyboardModifiers modifiers = command.modifiers;
        // The receiver is the connection's context, so its destruction ends the calls; key and
        // modifiers are copied into the lambda.
        QObject::connect(shortcut, &QShortcut::activated, receiver, [perform, key, modifiers] { perform(key, modifiers); });
        m_shortcuts.emplace_back(shortcut);
    }
}

void KeyCommands::remove()
{
    // A shortcut already deleted elsewhere, for instance with its view, reads as null here, and
    // deleting null does nothing.
    for (const QPointer<QShortcut>& shortcut : m_shortcuts)
        delete shortcut.data();
    m_shortcuts.clear();
}
