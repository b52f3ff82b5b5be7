/*
 * Reads and writes a paper category's identifier and name as stored strings, each accessor passing
 * its attribute key from Keys to the managed object.
 */
#include "core/store/PaperCategory.h"

QString PaperCategory::categoryGUID()
{
    return stringForKey(Keys::categoryGUID);
}

void PaperCategory::setCategoryGUID(const QString& value)
{
    setStringForKey(value, Keys::categoryGUID);
}

QString PaperCategory::categoryName()
{
    return stringForKey(Keys::categoryName);
}

void PaperCategory::setCategoryName(const QString& value)
{
    setStringForKey(value, Keys::categoryName);
}
