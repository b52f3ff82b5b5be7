/*
 * Reads and writes a cover's attributes through the ManagedObject accessors, one getter and setter
 * per name in Keys: three strings, two integers, four floats and a double. The setters pass an
 * empty optional on as empty instead of as zero.
 */
#include "core/store/CustomCover.h"

QString CustomCover::coverGUID()
{
    return stringForKey(Keys::coverGUID);
}

void CustomCover::setCoverGUID(const QString& value)
{
    setStringForKey(value, Keys::coverGUID);
}

QString CustomCover::coverName()
{
    return stringForKey(Keys::coverName);
}

void CustomCover::setCoverName(const QString& value)
{
    setStringForKey(value, Keys::coverName);
}

QString CustomCover::categoryGUID()
{
    return stringForKey(Keys::categoryGUID);
}

void CustomCover::setCategoryGUID(const QString& value)
{
    setStringForKey(value, Keys::categoryGUID);
}

std::optional<int> CustomCover::creationType()
{
    return intForKey(Keys::creationType);
}

void CustomCover::setCreationType(std::optional<int> value)
{
    // setIntegerForKey takes a qint64, so the int is widened; an empty value stays empty rather
    // than becoming 0.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::creationType);
}

std::optional<int> CustomCover::titleColor()
{
    return intForKey(Keys::titleColor);
}

void CustomCover::setTitleColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::titleColor);
}

// The four title label values are kept as separate floats through floatForKey, not as one
// rectangle.
std::optional<float> CustomCover::titleLabelX()
{
    return floatForKey(Keys::titleLabelX);
}

void CustomCover::setTitleLabelX(std::optional<float> value)
{
    setFloatForKey(value, Keys::titleLabelX);
}

std::optional<float> CustomCover::titleLabelY()
{
    return floatForKey(Keys::titleLabelY);
}

void CustomCover::setTitleLabelY(std::optional<float> value)
{
    setFloatForKey(value, Keys::titleLabelY);
}

std::optional<float> CustomCover::titleLabelWidth()
{
    return floatForKey(Keys::titleLabelWidth);
}

void CustomCover::setTitleLabelWidth(std::optional<float> value)
{
    setFloatForKey(value, Keys::titleLabelWidth);
}

std::optional<float> CustomCover::titleLabelHeight()
{
    return floatForKey(Keys::titleLabelHeight);
}

void CustomCover::setTitleLabelHeight(std::optional<float> value)
{
    setFloatForKey(value, Keys::titleLabelHeight);
}

std::optional<double> CustomCover::downloadDate()
{
    // The download date is a plain double as stored, not a QDateTime.
    return doubleForKey(Keys::downloadDate);
}

void CustomCover::setDownloadDate(std::optional<double> value)
{
    setDoubleForKey(value, Keys::downloadDate);
}
