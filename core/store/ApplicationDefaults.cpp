/*
 * Typed accessors for the application's stored defaults, each a getter and setter pair for one key
 * from Keys, built on the inherited per-type helpers. Numbers and flags go through std::optional,
 * so an unset value can be told apart from zero or false, and a setter given nullopt passes
 * nullopt on. Strings go through plain QString. Two keys hold ShelfItem objects, read with toOne
 * and written with setObjectForKey.
 */
#include "core/store/ApplicationDefaults.h"

#include "core/store/ShelfItem.h"

// Pen size is a float, while eraser size is a double; each key must be read and written with the
// helper pair of its own type.
std::optional<float> ApplicationDefaults::currentPenSize()
{
    return floatForKey(Keys::currentPenSize);
}

void ApplicationDefaults::setCurrentPenSize(std::optional<float> value)
{
    setFloatForKey(value, Keys::currentPenSize);
}

std::optional<int> ApplicationDefaults::currentPenColor()
{
    return intForKey(Keys::currentPenColor);
}

// The int is widened to qint64 because setIntegerForKey takes 64-bit values; nullopt stays nullopt
// rather than becoming 0.
void ApplicationDefaults::setCurrentPenColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::currentPenColor);
}

// Read and written as a double, unlike the float pen and highlighter sizes.
std::optional<double> ApplicationDefaults::currentEraserSize()
{
    return doubleForKey(Keys::currentEraserSize);
}

void ApplicationDefaults::setCurrentEraserSize(std::optional<double> value)
{
    setDoubleForKey(value, Keys::currentEraserSize);
}

std::optional<float> ApplicationDefaults::currentHighlighterSize()
{
    return floatForKey(Keys::currentHighlighterSize);
}

void ApplicationDefaults::setCurrentHighlighterSize(std::optional<float> value)
{
    setFloatForKey(value, Keys::currentHighlighterSize);
}

// Read with intForKey, and written through the same widening to qint64 as the pen colour.
std::optional<int> ApplicationDefaults::currentHighlighterColor()
{
    return intForKey(Keys::currentHighlighterColor);
}

void ApplicationDefaults::setCurrentHighlighterColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::currentHighlighterColor);
}

// The tool is kept as a plain int, so its meaning depends on the callers that set it.
std::optional<int> ApplicationDefaults::currentTool()
{
    return intForKey(Keys::currentTool);
}

void ApplicationDefaults::setCurrentTool(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::currentTool);
}

// Each of the three zoom pen colours has its own key, so one slot can be set or cleared without
// touching the other two.
std::optional<int> ApplicationDefaults::zoomPenColor1()
{
    return intForKey(Keys::zoomPenColor1);
}

void ApplicationDefaults::setZoomPenColor1(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::zoomPenColor1);
}

std::optional<int> ApplicationDefaults::zoomPenColor2()
{
    return intForKey(Keys::zoomPenColor2);
}

void ApplicationDefaults::setZoomPenColor2(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::zoomPenColor2);
}

std::optional<int> ApplicationDefaults::zoomPenColor3()
{
    return intForKey(Keys::zoomPenColor3);
}

void ApplicationDefaults::setZoomPenColor3(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::zoomPenColor3);
}

// A flag read as optional: an unset key and false come back as different values.
std::optional<bool> ApplicationDefaults::zoomButtonPositionLeft()
{
    return boolForKey(Keys::zoomButtonPositionLeft);
}

void ApplicationDefaults::setZoomButtonPositionLeft(std::optional<bool> value)
{
    setBoolForKey(value, Keys::zoomButtonPositionLeft);
}

std::optional<bool> ApplicationDefaults::wristProtection()
{
    return boolForKey(Keys::wristProtection);
}

void ApplicationDefaults::setWristProtection(std::optional<bool> value)
{
    setBoolForKey(value, Keys::wristProtection);
}

std::optional<bool> ApplicationDefaults::textFunctionHint()
{
    return boolForKey(Keys::textFunctionHint);
}

void ApplicationDefaults::setTextFunctionHint(std::optional<bool> value)
{
    setBoolForKey(value, Keys::textFunctionHint);
}

std::optional<int> ApplicationDefaults::currentTextColor()
{
    return intForKey(Keys::currentTextColor);
}

void ApplicationDefaults::setCurrentTextColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::currentTextColor);
}

// Stored as an int through the same qint64 widening as the other integer keys.
std::optional<int> ApplicationDefaults::mostRecentSticker()
{
    return intForKey(Keys::mostRecentSticker);
}

void ApplicationDefaults::setMostRecentSticker(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::mostRecentSticker);
}

// The export format is an int; the export flags that follow are separate boolean keys.
std::optional<int> ApplicationDefaults::defaultExportFormat()
{
    return intForKey(Keys::defaultExportFormat);
}

void ApplicationDefaults::setDefaultExportFormat(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::defaultExportFormat);
}

std::optional<bool> ApplicationDefaults::includeFooterInExport()
{
    return boolForKey(Keys::includeFooterInExport);
}

void ApplicationDefaults::setIncludeFooterInExport(std::optional<bool> value)
{
    setBoolForKey(value, Keys::includeFooterInExport);
}

std::optional<bool> ApplicationDefaults::includeLayoutInExport()
{
    return boolForKey(Keys::includeLayoutInExport);
}

void ApplicationDefaults::setIncludeLayoutInExport(std::optional<bool> value)
{
    setBoolForKey(value, Keys::includeLayoutInExport);
}

std::optional<bool> ApplicationDefaults::hdExport()
{
    return boolForKey(Keys::hdExport);
}

void ApplicationDefaults::setHdExport(std::optional<bool> value)
{
    setBoolForKey(value, Keys::hdExport);
}

// The string getters return QString directly, with no optional around it.
QString ApplicationDefaults::dropboxFolder()
{
    return stringForKey(Keys::dropboxFolder);
}

// Takes the value by const reference and passes it straight to setStringForKey under this key.
void ApplicationDefaults::setDropboxFolder(const QString& value)
{
    setStringForKey(value, Keys::dropboxFolder);
}

QString ApplicationDefaults::evernoteNotebook()
{
    return stringForKey(Keys::evernoteNotebook);
}

void ApplicationDefaults::setEvernoteNotebook(const QString& value)
{
    setStringForKey(value, Keys::evernoteNotebook);
}

QString ApplicationDefaults::evernoteID()
{
    return stringForKey(Keys::evernoteID);
}

void ApplicationDefaults::setEvernoteID(const QString& value)
{
    setStringForKey(value, Keys::evernoteID);
}

QString ApplicationDefaults::evernotePassword()
{
    return stringForKey(Keys::evernotePassword);
}

void ApplicationDefaults::setEvernotePassword(const QString& value)
{
    setStringForKey(value, Keys::evernotePassword);
}

std::optional<bool> ApplicationDefaults::evernoteTagExport()
{
    return boolForKey(Keys::evernoteTagExport);
}

void ApplicationDefaults::setEvernoteTagExport(std::optional<bool> value)
{
    setBoolForKey(value, Keys::evernoteTagExport);
}

// The shelf theme is an int, whereas the default cover and paper themes below are strings.
std::optional<int> ApplicationDefaults::shelfTheme()
{
    return intForKey(Keys::shelfTheme);
}

void ApplicationDefaults::setShelfTheme(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::shelfTheme);
}

QString ApplicationDefaults::defaultCoverTheme()
{
    return stringForKey(Keys::defaultCoverTheme);
}

void ApplicationDefaults::setDefaultCoverTheme(const QString& value)
{
    setStringForKey(value, Keys::defaultCoverTheme);
}

QString ApplicationDefaults::defaultPaperTheme()
{
    return stringForKey(Keys::defaultPaperTheme);
}

void ApplicationDefaults::setDefaultPaperTheme(const QString& value)
{
    setStringForKey(value, Keys::defaultPaperTheme);
}

std::optional<bool> ApplicationDefaults::showDateOnShelf()
{
    return boolForKey(Keys::showDateOnShelf);
}

void ApplicationDefaults::setShowDateOnShelf(std::optional<bool> value)
{
    setBoolForKey(value, Keys::showDateOnShelf);
}

// A boolean key like the others, read as optional through boolForKey.
std::optional<bool> ApplicationDefaults::currentVersionOpenedFirstTime()
{
    return boolForKey(Keys::currentVersionOpenedFirstTime);
}

void ApplicationDefaults::setCurrentVersionOpenedFirstTime(std::optional<bool> value)
{
    setBoolForKey(value, Keys::currentVersionOpenedFirstTime);
}

std::optional<bool> ApplicationDefaults::multitaskingGesturesWarning()
{
    return boolForKey(Keys::multitaskingGesturesWarning);
}

void ApplicationDefaults::setMultitaskingGesturesWarning(std::optional<bool> value)
{
    setBoolForKey(value, Keys::multitaskingGesturesWarning);
}

// One flag per data migration, so each migration's completion is recorded under its own key.
std::optional<bool> ApplicationDefaults::dataMigrationVersion3To4Complete()
{
    return boolForKey(Keys::dataMigrationVersion3To4Complete);
}

void ApplicationDefaults::setDataMigrationVersion3To4Complete(std::optional<bool> value)
{
    setBoolForKey(value, Keys::dataMigrationVersion3To4Complete);
}

std::optional<bool> ApplicationDefaults::dataMigrationVersion5To6Complete()
{
    return boolForKey(Keys::dataMigrationVersion5To6Complete);
}

void ApplicationDefaults::setDataMigrationVersion5To6Complete(std::optional<bool> value)
{
    setBoolForKey(value, Keys::dataMigrationVersion5To6Complete);
}

QString ApplicationDefaults::currentFontName()
{
    return stringForKey(Keys::currentFontName);
}

void ApplicationDefaults::setCurrentFontName(const QString& value)
{
    setStringForKey(value, Keys::currentFontName);
}

// Text size, alignment and the three zoom values are all read and written as doubles.
std::optional<double> ApplicationDefaults::currentTextSize()
{
    return doubleForKey(Keys::currentTextSize);
}

void ApplicationDefaults::setCurrentTextSize(std::optional<double> value)
{
    setDoubleForKey(value, Keys::currentTextSize);
}

// Alignment is read as a double too, so callers convert it to whatever alignment type they use.
std::optional<double> ApplicationDefaults::currentTextAlignment()
{
    return doubleForKey(Keys::currentTextAlignment);
}

void ApplicationDefaults::setCurrentTextAlignment(std::optional<double> value)
{
    setDoubleForKey(value, Keys::currentTextAlignment);
}

std::optional<double> ApplicationDefaults::currentZoomFactor()
{
    return doubleForKey(Keys::currentZoomFactor);
}

void ApplicationDefaults::setCurrentZoomFactor(std::optional<double> value)
{
    setDoubleForKey(value, Keys::currentZoomFactor);
}

std::optional<double> ApplicationDefaults::currentZoomHeight()
{
    return doubleForKey(Keys::currentZoomHeight);
}

void ApplicationDefaults::setCurrentZoomHeight(std::optional<double> value)
{
    setDoubleForKey(value, Keys::currentZoomHeight);
}

std::optional<double> ApplicationDefaults::currentZoomLineHeight()
{
    return doubleForKey(Keys::currentZoomLineHeight);
}

void ApplicationDefaults::setCurrentZoomLineHeight(std::optional<double> value)
{
    setDoubleForKey(value, Keys::currentZoomLineHeight);
}

// Hint and guide flags share the optional boolean pattern of the other flags.
std::optional<bool> ApplicationDefaults::searchHint()
{
    return boolForKey(Keys::searchHint);
}

void ApplicationDefaults::setSearchHint(std::optional<bool> value)
{
    setBoolForKey(value, Keys::searchHint);
}

std::optional<bool> ApplicationDefaults::showUserGuide()
{
    return boolForKey(Keys::showUserGuide);
}

void ApplicationDefaults::setShowUserGuide(std::optional<bool> value)
{
    setBoolForKey(value, Keys::showUserGuide);
}

// Unlike the scalar keys, this one reads a ShelfItem through toOne rather than a typed value
// helper.
ShelfItem* ApplicationDefaults::activeShelfItem()
{
    return toOne<ShelfItem>(Keys::activeShelfItem);
}

// Writes the ShelfItem pointer with setObjectForKey, the counterpart of the toOne read above.
void ApplicationDefaults::setActiveShelfItem(ShelfItem* value)
{
    setObjectForKey(value, Keys::activeShelfItem);
}

// The parent shelf item is kept under its own key, separate from the active item, and is read the
// same way.
ShelfItem* ApplicationDefaults::activeParentShelfItem()
{
    return toOne<ShelfItem>(Keys::activeParentShelfItem);
}

void ApplicationDefaults::setActiveParentShelfItem(ShelfItem* value)
{
    setObjectForKey(value, Keys::activeParentShelfItem);
}
