/*
 * Shows a picture-file dialog over the active window, or hands the request to a test chooser.
 * Either way the answer goes through one guarding wrapper before reaching the caller.
 */
#include "platform/ui/DesktopFileDialog.h"

#include "platform/services/StringTable.h"
#include "platform/ui/PictureReader.h"
#include "platform/foundation/RunLoop.h"

#include <QApplication>
#include <QFileDialog>

namespace {

DesktopFileDialog::Chooser& testChooser()
{
    // Empty until a test sets it; the dialog is used while it stays empty.
    static DesktopFileDialog::Chooser chooser;
    return chooser;
}

} // namespace

void DesktopFileDialog::setChooserForTesting(Chooser chooser)
{
    testChooser() = std::move(chooser);
}

void DesktopFileDialog::choosePicture(const QString& folder, Guard receiver, Answer answer)
{
    // Drops the answer when the receiver is gone or the path is empty. A test chooser gets this
    // same wrapper, so its answers are filtered the same way.
    Answer guarded = [receiver, answer = std::move(answer)](const QString& path) {
        if (receiver.alive() && !path.isEmpty())
            RunLoop::main().performTurn([&] { answer(path); });
    };
    if (testChooser()) {
        testChooser()(folder, guarded);
        return;
    }
    // Over the application's window, so it is centred on it and modal to it alone.
    auto* dialog = new QFileDialog(QApplication::activeWindow(), localized("ChoosePicture"), folder,
        localized("PictureFiles") + " (" + PictureReader::nameFilters().join(' ') + ")");
    dialog->setFileMode(QFileDialog::ExistingFile);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    // Qt deletes the dialog when it closes, so nothing else owns it; a cancel closes it without
    // emitting fileSelected.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [guarded](const QString& path) { guarded(path); });
    dialog->open(); // window-modal, does not block
}
