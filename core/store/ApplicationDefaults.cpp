#include "core/store/ApplicationDefaults.h"

#include "core/store/ShelfItem.h"

std::optional<float> ApplicationDefaults::currentPenSize()
{
    return floatForKey("currentPenSize");
}

void ApplicationDefaults::setCurrentPenSize(std::optional<float> value)
{
    setFloatForKey(value, "currentPenSize");
}

std::optional<int> ApplicationDefaults::currentPenColor()
{
    return intForKey("currentPenColor");
}

void ApplicationDefaults::setCurrentPenColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "currentPenColor");
}

std::optional<double> ApplicationDefaults::currentEraserSize()
{
    return doubleForKey("currentEraserSize");
}

void ApplicationDefaults::setCurrentEraserSize(std::optional<double> value)
{
    setDoubleForKey(value, "currentEraserSize");
}

std::optional<float> ApplicationDefaults::currentHighlighterSize()
{
    return floatForKey("currentHighlighterSize");
}

void ApplicationDefaults::setCurrentHighlighterSize(std::optional<float> value)
{
    setFloatForKey(value, "currentHighlighterSize");
}

std::optional<int> ApplicationDefaults::currentHighlighterColor()
{
    return intForKey("currentHighlighterColor");
}

void ApplicationDefaults::setCurrentHighlighterColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "currentHighlighterColor");
}

std::optional<int> ApplicationDefaults::currentTool()
{
    return intForKey("currentTool");
}

void ApplicationDefaults::setCurrentTool(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "currentTool");
}

std::optional<int> ApplicationDefaults::zoomPenColor1()
{
    return intForKey("zoomPenColor1");
}

void ApplicationDefaults::setZoomPenColor1(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "zoomPenColor1");
}

std::optional<int> ApplicationDefaults::zoomPenColor2()
{
    return intForKey("zoomPenColor2");
}

void ApplicationDefaults::setZoomPenColor2(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "zoomPenColor2");
}

std::optional<int> ApplicationDefaults::zoomPenColor3()
{
    return intForKey("zoomPenColor3");
}

void ApplicationDefaults::setZoomPenColor3(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "zoomPenColor3");
}

std::optional<bool> ApplicationDefaults::zoomButtonPositionLeft()
{
    return boolForKey("zoomButtonPositionLeft");
}

void ApplicationDefaults::setZoomButtonPositionLeft(std::optional<bool> value)
{
    setBoolForKey(value, "zoomButtonPositionLeft");
}

std::optional<bool> ApplicationDefaults::wristProtection()
{
    return boolForKey("wristProtection");
}

void ApplicationDefaults::setWristProtection(std::optional<bool> value)
{
    setBoolForKey(value, "wristProtection");
}

std::optional<bool> ApplicationDefaults::textFunctionHint()
{
    return boolForKey("textFunctionHint");
}

void ApplicationDefaults::setTextFunctionHint(std::optional<bool> value)
{
    setBoolForKey(value, "textFunctionHint");
}

std::optional<int> ApplicationDefaults::currentTextColor()
{
    return intForKey("currentTextColor");
}

void ApplicationDefaults::setCurrentTextColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "currentTextColor");
}

std::optional<int> ApplicationDefaults::mostRecentSticker()
{
    return intForKey("mostRecentSticker");
}

void ApplicationDefaults::setMostRecentSticker(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "mostRecentSticker");
}

std::optional<int> ApplicationDefaults::defaultExportFormat()
{
    return intForKey("defaultExportFormat");
}

void ApplicationDefaults::setDefaultExportFormat(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "defaultExportFormat");
}

std::optional<bool> ApplicationDefaults::includeFooterInExport()
{
    return boolForKey("includeFooterInExport");
}

void ApplicationDefaults::setIncludeFooterInExport(std::optional<bool> value)
{
    setBoolForKey(value, "includeFooterInExport");
}

std::optional<bool> ApplicationDefaults::includeLayoutInExport()
{
    return boolForKey("includeLayoutInExport");
}

void ApplicationDefaults::setIncludeLayoutInExport(std::optional<bool> value)
{
    setBoolForKey(value, "includeLayoutInExport");
}

std::optional<bool> ApplicationDefaults::hdExport()
{
    return boolForKey("hdExport");
}

void ApplicationDefaults::setHdExport(std::optional<bool> value)
{
    setBoolForKey(value, "hdExport");
}

QString ApplicationDefaults::dropboxFolder()
{
    return stringForKey("dropboxFolder");
}

void ApplicationDefaults::setDropboxFolder(const QString& value)
{
    setStringForKey(value, "dropboxFolder");
}

QString ApplicationDefaults::evernoteNotebook()
{
    return stringForKey("evernoteNotebook");
}

void ApplicationDefaults::setEvernoteNotebook(const QString& value)
{
    setStringForKey(value, "evernoteNotebook");
}

QString ApplicationDefaults::evernoteID()
{
    return stringForKey("evernoteID");
}

void ApplicationDefaults::setEvernoteID(const QString& value)
{
    setStringForKey(value, "evernoteID");
}

QString ApplicationDefaults::evernotePassword()
{
    return stringForKey("evernotePassword");
}

void ApplicationDefaults::setEvernotePassword(const QString& value)
{
    setStringForKey(value, "evernotePassword");
}

std::optional<bool> ApplicationDefaults::evernoteTagExport()
{
    return boolForKey("evernoteTagExport");
}

void ApplicationDefaults::setEvernoteTagExport(std::optional<bool> value)
{
    setBoolForKey(value, "evernoteTagExport");
}

std::optional<int> ApplicationDefaults::shelfTheme()
{
    return intForKey("shelfTheme");
}

void ApplicationDefaults::setShelfTheme(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "shelfTheme");
}

QString ApplicationDefaults::defaultCoverTheme()
{
    return stringForKey("defaultCoverTheme");
}

void ApplicationDefaults::setDefaultCoverTheme(const QString& value)
{
    setStringForKey(value, "defaultCoverTheme");
}

QString ApplicationDefaults::defaultPaperTheme()
{
    return stringForKey("defaultPaperTheme");
}

void ApplicationDefaults::setDefaultPaperTheme(const QString& value)
{
    setStringForKey(value, "defaultPaperTheme");
}

std::optional<bool> ApplicationDefaults::showDateOnShelf()
{
    return boolForKey("showDateOnShelf");
}

void ApplicationDefaults::setShowDateOnShelf(std::optional<bool> value)
{
    setBoolForKey(value, "showDateOnShelf");
}

std::optional<bool> ApplicationDefaults::currentVersionOpenedFirstTime()
{
    return boolForKey("currentVersionOpenedFirstTime");
}

void ApplicationDefaults::setCurrentVersionOpenedFirstTime(std::optional<bool> value)
{
    setBoolForKey(value, "currentVersionOpenedFirstTime");
}

std::optional<bool> ApplicationDefaults::multitaskingGesturesWarning()
{
    return boolForKey("multitaskingGesturesWarning");
}

void ApplicationDefaults::setMultitaskingGesturesWarning(std::optional<bool> value)
{
    setBoolForKey(value, "multitaskingGesturesWarning");
}

std::optional<bool> ApplicationDefaults::dataMigrationVersion3To4Complete()
{
    return boolForKey("dataMigrationVersion3To4Complete");
}

void ApplicationDefaults::setDataMigrationVersion3To4Complete(std::optional<bool> value)
{
    setBoolForKey(value, "dataMigrationVersion3To4Complete");
}

std::optional<bool> ApplicationDefaults::dataMigrationVersion5To6Complete()
{
    return boolForKey("dataMigrationVersion5To6Complete");
}

void ApplicationDefaults::setDataMigrationVersion5To6Complete(std::optional<bool> value)
{
    setBoolForKey(value, "dataMigrationVersion5To6Complete");
}

QString ApplicationDefaults::currentFontName()
{
    return stringForKey("currentFontName");
}

void ApplicationDefaults::setCurrentFontName(const QString& value)
{
    setStringForKey(value, "currentFontName");
}

std::optional<double> ApplicationDefaults::currentTextSize()
{
    return doubleForKey("currentTextSize");
}

void ApplicationDefaults::setCurrentTextSize(std::optional<double> value)
{
    setDoubleForKey(value, "currentTextSize");
}

std::optional<double> ApplicationDefaults::currentTextAlignment()
{
    return doubleForKey("currentTextAlignment");
}

void ApplicationDefaults::setCurrentTextAlignment(std::optional<double> value)
{
    setDoubleForKey(value, "currentTextAlignment");
}

std::optional<double> ApplicationDefaults::currentZoomFactor()
{
    return doubleForKey("currentZoomFactor");
}

void ApplicationDefaults::setCurrentZoomFactor(std::optional<double> value)
{
    setDoubleForKey(value, "currentZoomFactor");
}

std::optional<double> ApplicationDefaults::currentZoomHeight()
{
    return doubleForKey("currentZoomHeight");
}

void ApplicationDefaults::setCurrentZoomHeight(std::optional<double> value)
{
    setDoubleForKey(value, "currentZoomHeight");
}

std::optional<double> ApplicationDefaults::currentZoomLineHeight()
{
    return doubleForKey("currentZoomLineHeight");
}

void ApplicationDefaults::setCurrentZoomLineHeight(std::optional<double> value)
{
    setDoubleForKey(value, "currentZoomLineHeight");
}

std::optional<bool> ApplicationDefaults::searchHint()
{
    return boolForKey("searchHint");
}

void ApplicationDefaults::setSearchHint(std::optional<bool> value)
{
    setBoolForKey(value, "searchHint");
}

std::optional<bool> ApplicationDefaults::showUserGuide()
{
    return boolForKey("showUserGuide");
}

void ApplicationDefaults::setShowUserGuide(std::optional<bool> value)
{
    setBoolForKey(value, "showUserGuide");
}

ShelfItem* ApplicationDefaults::activeShelfItem()
{
    return toOne<ShelfItem>("activeShelfItem");
}

void ApplicationDefaults::setActiveShelfItem(ShelfItem* value)
{
    setObjectForKey(value, "activeShelfItem");
}

ShelfItem* ApplicationDefaults::activeParentShelfItem()
{
    return toOne<ShelfItem>("activeParentShelfItem");
}

void ApplicationDefaults::setActiveParentShelfItem(ShelfItem* value)
{
    setObjectForKey(value, "activeParentShelfItem");
}
