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
#include "desk/LeavesView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Window.h"

#include <QKeySequence>
#include <optional>

namespace {

// What is pressed for each command, as one key and its modifiers.
QList<KeyCommands::Command> deskKeyCommands()
{
    QList<KeyCommands::Command> commands = KeyCommands::plainKeys({ Qt::Key_P, Qt::Key_H, Qt::Key_E });
    commands += KeyCommands::plainKeys(LeavesView::pageKeys());
    commands += KeyCommands::standardKeys(QKeySequence::Undo);
    commands += KeyCommands::standardKeys(QKeySequence::Redo);
    return commands;
}

bool canTap(const Button* button)
{
    return button->isEnabled() && !button->isHidden();
}

} // namespace

bool DeskViewController::performKeyCommand(int key, Qt::KeyboardModifiers modifiers)
{
    modifiers &= ~Qt::KeypadModifier;
    if (!isViewLoaded() || m_leaving || !view()->isUserInteractionEnabled()
        || !m_deskToolbarView->isUserInteractionEnabled() || strokeInProgress() || !view()->window()
        || !view()->window()->isInFront(view().get()))
        return false;
    if (const std::optional<bool> forward = LeavesView::pageKeyTurnsForward(key, modifiers)) {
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
    m_keyCommands.install(view()->window(), this, deskKeyCommands(),
        [this](int key, Qt::KeyboardModifiers modifiers) { performKeyCommand(key, modifiers); });
}

void DeskViewController::removeKeyCommands()
{
    m_keyCommands.remove();
}
