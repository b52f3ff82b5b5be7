#include "core/store/CustomCover.h"

QString CustomCover::coverGUID()
{
    return stringForKey("coverGUID");
}

void CustomCover::setCoverGUID(const QString& value)
{
    setStringForKey(value, "coverGUID");
}

QString CustomCover::coverName()
{
    return stringForKey("coverName");
}

void CustomCover::setCoverName(const QString& value)
{
    setStringForKey(value, "coverName");
}

QString CustomCover::categoryGUID()
{
    return stringForKey("categoryGUID");
}

void CustomCover::setCategoryGUID(const QString& value)
{
    setStringForKey(value, "categoryGUID");
}

std::optional<int> CustomCover::creationType()
{
    return intForKey("creationType");
}

void CustomCover::setCreationType(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "creationType");
}

std::optional<int> CustomCover::titleColor()
{
    return intForKey("titleColor");
}

void CustomCover::setTitleColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "titleColor");
}

std::optional<float> CustomCover::titleLabelX()
{
    return floatForKey("titleLabelX");
}

void CustomCover::setTitleLabelX(std::optional<float> value)
{
    setFloatForKey(value, "titleLabelX");
}

std::optional<float> CustomCover::titleLabelY()
{
    return floatForKey("titleLabelY");
}

void CustomCover::setTitleLabelY(std::optional<float> value)
{
    setFloatForKey(value, "titleLabelY");
}

std::optional<float> CustomCover::titleLabelWidth()
{
    return floatForKey("titleLabelWidth");
}

void CustomCover::setTitleLabelWidth(std::optional<float> value)
{
    setFloatForKey(value, "titleLabelWidth");
}

std::optional<float> CustomCover::titleLabelHeight()
{
    return floatForKey("titleLabelHeight");
}

void CustomCover::setTitleLabelHeight(std::optional<float> value)
{
    setFloatForKey(value, "titleLabelHeight");
}

std::optional<double> CustomCover::downloadDate()
{
    return doubleForKey("downloadDate");
}

void CustomCover::setDownloadDate(std::optional<double> value)
{
    setDoubleForKey(value, "downloadDate");
}
