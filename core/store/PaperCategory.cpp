#include "core/store/PaperCategory.h"

QString PaperCategory::categoryGUID()
{
    return stringForKey("categoryGUID");
}

void PaperCategory::setCategoryGUID(const QString& value)
{
    setStringForKey(value, "categoryGUID");
}

QString PaperCategory::categoryName()
{
    return stringForKey("categoryName");
}

void PaperCategory::setCategoryName(const QString& value)
{
    setStringForKey(value, "categoryName");
}
