#pragma once
// What the category picker reports to its opener; the picker never dismisses itself.
#include <QString>

class CategoryPickerViewController;

class CategoryPickerDelegate {
public:
    virtual ~CategoryPickerDelegate() = default;
    virtual void categoryPickerCategorySelected(CategoryPickerViewController* picker, const QString& categoryGUID) = 0;
};
