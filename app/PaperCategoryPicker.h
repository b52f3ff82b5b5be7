#pragma once
// The shelf's list of paper categories as the desk's settings push it: the picker is its own
// delegate and hands the chosen category on.
#include "desk/NotebookSettingsScreens.h"
#include "shelf/CategoryPickerDelegate.h"
#include "shelf/CategoryPickerViewController.h"

class PaperCategoryPicker : public CategoryPickerViewController, public CategoryPickerDelegate {
public:
    explicit PaperCategoryPicker(NotebookSettingsScreens::CategoryChosen chosen);
    void categoryPickerCategorySelected(CategoryPickerViewController* picker, const QString& categoryGUID) override;

private:
    NotebookSettingsScreens::CategoryChosen m_chosen;
};
