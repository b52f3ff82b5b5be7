#pragma once
// What the custom paper sheet tells whoever shows it (the notebook sheet's paper flow).
#include <QString>

class CustomPaperViewController;

class CustomPaperViewControllerDelegate {
public:
    virtual ~CustomPaperViewControllerDelegate() = default;

    // The user wants to choose a photo.
    virtual void customPaperViewControllerSelectSourceImage(CustomPaperViewController* controller) = 0;
    // The paper was created, given a new photo, or given a new name.
    virtual void customPaperViewControllerSavedCustomPaper(
        CustomPaperViewController* controller, const QString& paperGUID) = 0;
};
