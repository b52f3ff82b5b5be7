#include "core/store/CustomPaper.h"

#include "core/store/CustomAsset.h"

QString CustomPaper::paperGUID()
{
    return stringForKey("paperGUID");
}

void CustomPaper::setPaperGUID(const QString& value)
{
    setStringForKey(value, "paperGUID");
}

QString CustomPaper::paperName()
{
    return stringForKey("paperName");
}

void CustomPaper::setPaperName(const QString& value)
{
    setStringForKey(value, "paperName");
}

QString CustomPaper::categoryGUID()
{
    return stringForKey("categoryGUID");
}

void CustomPaper::setCategoryGUID(const QString& value)
{
    setStringForKey(value, "categoryGUID");
}

std::optional<int> CustomPaper::creationType()
{
    return intForKey("creationType");
}

void CustomPaper::setCreationType(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "creationType");
}

std::optional<int> CustomPaper::paperBunchTheme()
{
    return intForKey("paperBunchTheme");
}

void CustomPaper::setPaperBunchTheme(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "paperBunchTheme");
}

std::optional<float> CustomPaper::defaultLineHeight()
{
    return floatForKey("defaultLineHeight");
}

void CustomPaper::setDefaultLineHeight(std::optional<float> value)
{
    setFloatForKey(value, "defaultLineHeight");
}

std::optional<double> CustomPaper::downloadDate()
{
    return doubleForKey("downloadDate");
}

void CustomPaper::setDownloadDate(std::optional<double> value)
{
    setDoubleForKey(value, "downloadDate");
}

CustomAsset* CustomPaper::paperThumbnailImage()
{
    return toOne<CustomAsset>("paperThumbnailImage");
}

void CustomPaper::setPaperThumbnailImage(CustomAsset* value)
{
    setObjectForKey(value, "paperThumbnailImage");
}

CustomAsset* CustomPaper::paperFullImage()
{
    return toOne<CustomAsset>("paperFullImage");
}

void CustomPaper::setPaperFullImage(CustomAsset* value)
{
    setObjectForKey(value, "paperFullImage");
}

CustomAsset* CustomPaper::paperExportBackgroundImage()
{
    return toOne<CustomAsset>("paperExportBackgroundImage");
}

void CustomPaper::setPaperExportBackgroundImage(CustomAsset* value)
{
    setObjectForKey(value, "paperExportBackgroundImage");
}
