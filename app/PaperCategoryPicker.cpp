#include "app/PaperCategoryPicker.h"

#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"

PaperCategoryPicker::PaperCategoryPicker(NotebookSettingsScreens::CategoryChosen chosen)
    : CategoryPickerViewController(TableViewStyle::Plain, CategoryPickerViewController::Papers)
    , m_chosen(std::move(chosen))
{
    setDelegate(this);
    // The list has no title of its own, so the paper list pushed from it needs a worded way back.
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::withTitle(localized(QStringLiteral("Back")), BarButtonItem::Style::Plain));
}

void PaperCategoryPicker::categoryPickerCategorySelected(CategoryPickerViewController* picker, const QString& categoryGUID)
{
    if (m_chosen)
        m_chosen(picker, categoryGUID);
}
