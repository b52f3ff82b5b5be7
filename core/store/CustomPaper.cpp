/*
 * Reads and writes a paper's attributes through the ManagedObject accessors, one getter and setter
 * per name in Keys. Its three images are not attributes of the paper but to-one links to
 * CustomAsset objects. The getters fetch them with toOne<CustomAsset>, and the setters link them
 * with setObjectForKey.
 */
#include "core/store/CustomPaper.h"

#include "core/store/CustomAsset.h"

QString CustomPaper::paperGUID()
{
    return stringForKey(Keys::paperGUID);
}

void CustomPaper::setPaperGUID(const QString& value)
{
    setStringForKey(value, Keys::paperGUID);
}

QString CustomPaper::paperName()
{
    return stringForKey(Keys::paperName);
}

void CustomPaper::setPaperName(const QString& value)
{
    setStringForKey(value, Keys::paperName);
}

QString CustomPaper::categoryGUID()
{
    return stringForKey(Keys::categoryGUID);
}

void CustomPaper::setCategoryGUID(const QString& value)
{
    setStringForKey(value, Keys::categoryGUID);
}

std::optional<int> CustomPaper::creationType()
{
    return intForKey(Keys::creationType);
}

void CustomPaper::setCreationType(std::optional<int> value)
{
    // Widened to qint64 for setIntegerForKey; an empty value is passed on as empty, not 0.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::creationType);
}

std::optional<int> CustomPaper::paperBunchTheme()
{
    return intForKey(Keys::paperBunchTheme);
}

void CustomPaper::setPaperBunchTheme(std::optional<int> value)
{
    // paperBunchTheme is stored as an integer in the same way.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::paperBunchTheme);
}

std::optional<float> CustomPaper::defaultLineHeight()
{
    return floatForKey(Keys::defaultLineHeight);
}

void CustomPaper::setDefaultLineHeight(std::optional<float> value)
{
    // defaultLineHeight is a float attribute; the empty case is passed straight through.
    setFloatForKey(value, Keys::defaultLineHeight);
}

std::optional<double> CustomPaper::downloadDate()
{
    return doubleForKey(Keys::downloadDate);
}

void CustomPaper::setDownloadDate(std::optional<double> value)
{
    setDoubleForKey(value, Keys::downloadDate);
}

CustomAsset* CustomPaper::paperThumbnailImage()
{
    return toOne<CustomAsset>(Keys::paperThumbnailImage);
}

void CustomPaper::setPaperThumbnailImage(CustomAsset* value)
{
    setObjectForKey(value, Keys::paperThumbnailImage);
}

CustomAsset* CustomPaper::paperFullImage()
{
    // Each image role uses its own relationship key, so the thumbnail, the full image and the
    // export background are linked separately.
    return toOne<CustomAsset>(Keys::paperFullImage);
}

void CustomPaper::setPaperFullImage(CustomAsset* value)
{
    setObjectForKey(value, Keys::paperFullImage);
}

CustomAsset* CustomPaper::paperExportBackgroundImage()
{
    return toOne<CustomAsset>(Keys::paperExportBackgroundImage);
}

void CustomPaper::setPaperExportBackgroundImage(CustomAsset* value)
{
    setObjectForKey(value, Keys::paperExportBackgroundImage);
}
