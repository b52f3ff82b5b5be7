// Keyboard shortcuts for desktop users: P, H and E choose the pen, the highlighter and the eraser
// (pressed again they open or close the tool's rack, as a second tap on its button does); the
// platform's undo and redo keys step the page's history; Page Down and Page Up (and the arrow
// keys) turn the page as a tap in the curl's strips does. A key acts exactly when its toolbar
// button could be tapped, and never under a popover, sheet, alert or modal screen. Typing into a
// text box keeps its keys (the window's keyboard takes them, arrows included, before the
// shortcuts).
#include "desk/DeskViewController.h"

#include "core/store/ShelfItem.h"
#include "desk/DeskToolbarView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <QGraphicsView>
#include <QKeySequence>
#include <QShortcut>
#include <optional>

namespace {

struct KeyCommand {
    QKeySequence keys;
    int key;
    Qt::KeyboardModifiers modifiers;
};

// What is pressed for each command, as one key and its modifiers.
QList<KeyCommand> keyCommands()
{
    QList<KeyCommand> commands;
    for (Qt::Key key : { Qt::Key_P, Qt::Key_H, Qt::Key_E, Qt::Key_PageDown, Qt::Key_PageUp, Qt::Key_Right,
             Qt::Key_Left, Qt::Key_Down, Qt::Key_Up })
        commands.append({ QKeySequence(key), key, Qt::NoModifier });
    for (QKeySequence::StandardKey standard : { QKeySequence::Undo, QKeySequence::Redo }) {
        for (const QKeySequence& sequence : QKeySequence::keyBindings(standard)) {
            const QKeyCombination combination = sequence[0];
            commands.append({ sequence, combination.key(), combination.keyboardModifiers() });
        }
    }
    return commands;
}

bool canTap(const Button* button)
{
    return button->isEnabled() && !button->isHidden();
}

// Forward for Page Down, Right and Down, back for Page Up, Left and Up; none for other keys.
std::optional<bool> pageKeyTurnsForward(int key, Qt::KeyboardModifiers modifiers)
{
    if (modifiers != Qt::NoModifier)
        return std::nullopt;
    switch (key) {
    case Qt::Key_PageDown:
    case Qt::Key_Right:
    case Qt::Key_Down:
        return true;
    case Qt::Key_PageUp:
    case Qt::Key_Left:
    case Qt::Key_Up:
        return false;
    default:
        return std::nullopt;
    }
}

} // namespace

bool DeskViewController::performKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    if (!isViewLoaded() || m_leaving || !view()->isUserInteractionEnabled()
        || !m_deskToolbarView->isUserInteractionEnabled() || strokeInProgress() || !view()->window()
        || !view()->window()->isInFront(view().get()))
        return false;
    if (const std::optional<bool> forward = pageKeyTurnsForward(key, modifiers)) {
        m_pageCurlView->tapStrip(*forward);
        return true;
    }
    DeskToolbarView* bar = m_deskToolbarView.get();
    const QKeySequence pressed(QKeyCombination(modifiers, Qt::Key(key)));
    std::pair<Button*, void (DeskViewController::*)()> target { nullptr, nullptr };
    if (modifiers == Qt::NoModifier && key == Qt::Key_P)
        target = { bar->penButton(), &DeskViewController::penButtonAction };
    else if (modifiers == Qt::NoModifier && key == Qt::Key_H)
        target = { bar->markerButton(), &DeskViewController::markerButtonAction };
    else if (modifiers == Qt::NoModifier && key == Qt::Key_E)
        target = { bar->eraserButton(), &DeskViewController::eraserButtonAction };
    else if (QKeySequence::keyBindings(QKeySequence::Undo).contains(pressed))
        target = { bar->undoButton(), &DeskViewController::undoButtonAction };
    else if (QKeySequence::keyBindings(QKeySequence::Redo).contains(pressed))
        target = { bar->redoButton(), &DeskViewController::redoButtonAction };
    // The tool buttons are hidden in a read-only notebook.
    if (!target.first || !canTap(target.first) || bar->centerPanelView()->isHidden())
        return false;
    (this->*target.second)();
    return true;
}

// While the desk is on screen its shortcuts live on the window's view.
void DeskViewController::installKeyCommands()
{
    removeKeyCommands();
    Window* window = view()->window();
    QGraphicsView* widget = window ? window->graphicsView() : nullptr;
    if (!widget)
        return;
    for (const KeyCommand& command : keyCommands()) {
        auto* shortcut = new QShortcut(command.keys, widget);
        shortcut->setContext(Qt::WindowShortcut);
        const int key = command.key;
        const Qt::KeyboardModifiers modifiers = command.modifiers;
        QObject::connect(shortcut, &QShortcut::activated, this, [this, key, modifiers] { performKeyCommand(key, modifiers); });
        m_keyCommands.emplace_back(shortcut);
    }
}

void DeskViewController::removeKeyCommands()
{
    for (const QPointer<QShortcut>& shortcut : m_keyCommands)
        delete shortcut.data();
    m_keyCommands.clear();
}
