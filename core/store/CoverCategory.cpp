/*
 * Reads and writes the category's GUID and name as string attributes through the ManagedObject
 * accessors, under the names in Keys.
 */
#include "core/store/CoverCategory.h"

QString CoverCategory::categoryGUID()
{
    return stringForKey(Keys::categoryGUID);
}

void CoverCategory::setCategoryGUID(const QString& value)
{
    setStringForKey(value, Keys::categoryGUID);
}

QString CoverCategory::categoryName()
{
    return stringForKey(Keys::categoryName);
}

void CoverCategory::setCategoryName(const QString& value)
{
    setStringForKey(value, Keys::categoryName);
}
