#include "core/store/CoverCategory.h"

QString CoverCategory::categoryGUID()
{
    return stringForKey("categoryGUID");
}

void CoverCategory::setCategoryGUID(const QString& value)
{
    setStringForKey(value, "categoryGUID");
}

QString CoverCategory::categoryName()
{
    return stringForKey("categoryName");
}

void CoverCategory::setCategoryName(const QString& value)
{
    setStringForKey(value, "categoryName");
}
