#include "app/PaperCategoryPicker.h"

PaperCategoryPicker::PaperCategoryPicker(NotebookSettingsScreens::CategoryChosen chosen)
    : CategoryPickerViewController(TableViewStyle::Plain, CategoryPickerViewController::Papers)
    , m_chosen(std::move(chosen))
{
    setDelegate(this);
}

void PaperCategoryPicker::categoryPickerCategorySelected(CategoryPickerViewController* picker, const QString& categoryGUID)
{
    if (m_chosen)
        m_chosen(picker, categoryGUID);
}
