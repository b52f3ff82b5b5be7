#include "core/store/ShelfItem.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/Page.h"

QString ShelfItem::title()
{
    return stringForKey("title");
}

void ShelfItem::setTitle(const QString& value)
{
    setStringForKey(value, "title");
}

std::optional<int> ShelfItem::type()
{
    return intForKey("type");
}

void ShelfItem::setType(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "type");
}

std::optional<double> ShelfItem::orderOnShelf()
{
    return doubleForKey("orderOnShelf");
}

void ShelfItem::setOrderOnShelf(std::optional<double> value)
{
    setDoubleForKey(value, "orderOnShelf");
}

std::optional<double> ShelfItem::lastUpdated()
{
    return doubleForKey("lastUpdated");
}

void ShelfItem::setLastUpdated(std::optional<double> value)
{
    setDoubleForKey(value, "lastUpdated");
}

std::optional<int> ShelfItem::currentPageIndex()
{
    return intForKey("currentPageIndex");
}

void ShelfItem::setCurrentPageIndex(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "currentPageIndex");
}

std::optional<int> ShelfItem::theme()
{
    return intForKey("theme");
}

void ShelfItem::setTheme(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "theme");
}

QString ShelfItem::paperTheme()
{
    return stringForKey("paperTheme");
}

void ShelfItem::setPaperTheme(const QString& value)
{
    setStringForKey(value, "paperTheme");
}

QString ShelfItem::coverTheme()
{
    return stringForKey("coverTheme");
}

void ShelfItem::setCoverTheme(const QString& value)
{
    setStringForKey(value, "coverTheme");
}

std::optional<int> ShelfItem::groupNapkinColor()
{
    return intForKey("groupNapkinColor");
}

void ShelfItem::setGroupNapkinColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "groupNapkinColor");
}

std::optional<bool> ShelfItem::isInverted()
{
    return boolForKey("isInverted");
}

void ShelfItem::setIsInverted(std::optional<bool> value)
{
    setBoolForKey(value, "isInverted");
}

std::optional<int> ShelfItem::passcode()
{
    if (passcodeIsUnreadable())
        return kUnreadablePasscode;
    return intForKey("passcode");
}

bool ShelfItem::passcodeIsUnreadable()
{
    return isValueUnreadable("passcode");
}

void ShelfItem::setPasscode(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "passcode");
}

std::optional<int> ShelfItem::pinAttempts()
{
    return intForKey("pinAttempts");
}

void ShelfItem::setPinAttempts(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "pinAttempts");
}

std::optional<double> ShelfItem::pinLastTrial()
{
    return doubleForKey("pinLastTrial");
}

void ShelfItem::setPinLastTrial(std::optional<double> value)
{
    setDoubleForKey(value, "pinLastTrial");
}

std::optional<bool> ShelfItem::readOnly()
{
    return boolForKey("readOnly");
}

void ShelfItem::setReadOnly(std::optional<bool> value)
{
    setBoolForKey(value, "readOnly");
}

std::optional<bool> ShelfItem::alwaysInPortrait()
{
    return boolForKey("alwaysInPortrait");
}

void ShelfItem::setAlwaysInPortrait(std::optional<bool> value)
{
    setBoolForKey(value, "alwaysInPortrait");
}

std::optional<bool> ShelfItem::orientationLock()
{
    return boolForKey("orientationLock");
}

void ShelfItem::setOrientationLock(std::optional<bool> value)
{
    setBoolForKey(value, "orientationLock");
}

std::optional<int> ShelfItem::lockedOrientation()
{
    return intForKey("lockedOrientation");
}

void ShelfItem::setLockedOrientation(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "lockedOrientation");
}

std::optional<bool> ShelfItem::wristProtectionOn()
{
    return boolForKey("wristProtectionOn");
}

void ShelfItem::setWristProtectionOn(std::optional<bool> value)
{
    setBoolForKey(value, "wristProtectionOn");
}

std::optional<bool> ShelfItem::zoomModeActive()
{
    return boolForKey("zoomModeActive");
}

void ShelfItem::setZoomModeActive(std::optional<bool> value)
{
    setBoolForKey(value, "zoomModeActive");
}

std::optional<float> ShelfItem::zoomFactor()
{
    return floatForKey("zoomFactor");
}

void ShelfItem::setZoomFactor(std::optional<float> value)
{
    setFloatForKey(value, "zoomFactor");
}

std::optional<double> ShelfItem::zoomLineHeight()
{
    return doubleForKey("zoomLineHeight");
}

void ShelfItem::setZoomLineHeight(std::optional<double> value)
{
    setDoubleForKey(value, "zoomLineHeight");
}

std::optional<int> ShelfItem::zoomWindowHeight()
{
    return intForKey("zoomWindowHeight");
}

void ShelfItem::setZoomWindowHeight(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "zoomWindowHeight");
}

std::optional<int> ShelfItem::zoomAutoscrollWidth()
{
    return intForKey("zoomAutoscrollWidth");
}

void ShelfItem::setZoomAutoscrollWidth(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "zoomAutoscrollWidth");
}

std::optional<float> ShelfItem::zoomMargin()
{
    return floatForKey("zoomMargin");
}

void ShelfItem::setZoomMargin(std::optional<float> value)
{
    setFloatForKey(value, "zoomMargin");
}

QString ShelfItem::defaultFontName()
{
    return stringForKey("defaultFontName");
}

void ShelfItem::setDefaultFontName(const QString& value)
{
    setStringForKey(value, "defaultFontName");
}

std::optional<double> ShelfItem::defaultFontSize()
{
    return doubleForKey("defaultFontSize");
}

void ShelfItem::setDefaultFontSize(std::optional<double> value)
{
    setDoubleForKey(value, "defaultFontSize");
}

QList<Page*> ShelfItem::pages()
{
    return toMany<Page>("pages");
}

void ShelfItem::addPagesObject(Page* value)
{
    addObjectForKey(value, "pages");
}

void ShelfItem::removePagesObject(Page* value)
{
    removeObjectForKey(value, "pages");
}

void ShelfItem::addPages(const QList<Page*>& values)
{
    for (Page* value : values)
        addObjectForKey(value, "pages");
}

void ShelfItem::removePages(const QList<Page*>& values)
{
    for (Page* value : values)
        removeObjectForKey(value, "pages");
}

QList<ShelfItem*> ShelfItem::childShelfItems()
{
    return toMany<ShelfItem>("childShelfItems");
}

void ShelfItem::addChildShelfItemsObject(ShelfItem* value)
{
    addObjectForKey(value, "childShelfItems");
}

void ShelfItem::removeChildShelfItemsObject(ShelfItem* value)
{
    removeObjectForKey(value, "childShelfItems");
}

void ShelfItem::addChildShelfItems(const QList<ShelfItem*>& values)
{
    for (ShelfItem* value : values)
        addObjectForKey(value, "childShelfItems");
}

void ShelfItem::removeChildShelfItems(const QList<ShelfItem*>& values)
{
    for (ShelfItem* value : values)
        removeObjectForKey(value, "childShelfItems");
}

ShelfItem* ShelfItem::parentShelfItem()
{
    return toOne<ShelfItem>("parentShelfItem");
}

void ShelfItem::setParentShelfItem(ShelfItem* value)
{
    setObjectForKey(value, "parentShelfItem");
}

ApplicationDefaults* ShelfItem::applicationDefaults()
{
    return toOne<ApplicationDefaults>("applicationDefaults");
}

void ShelfItem::setApplicationDefaults(ApplicationDefaults* value)
{
    setObjectForKey(value, "applicationDefaults");
}
