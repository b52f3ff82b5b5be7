#pragma once
// The desktop's own file dialog for choosing one picture, opened without blocking the run loop.
// The chosen path comes back on the main run loop while the receiver lives; cancelling sends
// nothing. Tests replace the dialog with a function that answers in its place.
#include "platform/foundation/Guard.h"

#include <QString>
#include <functional>

class DesktopFileDialog {
public:
    using Answer = std::function<void(const QString& path)>;
    using Chooser = std::function<void(const QString& folder, Answer answer)>;

    // Opens the dialog in `folder`, listing the picture formats Qt reads.
    static void choosePicture(const QString& folder, Guard receiver, Answer answer);
    // Tests: answer with `chooser` instead of a dialog (an empty function restores the dialog).
    static void setChooserForTesting(Chooser chooser);
};
