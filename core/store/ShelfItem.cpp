/*
 * Maps each shelf-item property onto one stored attribute or relationship through its key in Keys.
 * Strings, optional integers, doubles, floats and booleans go through the matching typed getter
 * and setter of the managed object. The to-many pages and child items go through toMany,
 * addObjectForKey and removeObjectForKey, and the to-one parent and application defaults through
 * toOne and setObjectForKey. Only passcode() does more than forward a call: it checks whether the
 * stored value can be read before asking for the number.
 */
#include "core/store/ShelfItem.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/Page.h"

QString ShelfItem::title()
{
    return stringForKey(Keys::title);
}

void ShelfItem::setTitle(const QString& value)
{
    setStringForKey(value, Keys::title);
}

std::optional<int> ShelfItem::type()
{
    return intForKey(Keys::type);
}

void ShelfItem::setType(std::optional<int> value)
{
    // The int is widened to the qint64 that setIntegerForKey takes, and an empty optional is
    // passed on as std::nullopt rather than as 0; every int setter in this file follows the same
    // pattern.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::type);
}

std::optional<double> ShelfItem::orderOnShelf()
{
    return doubleForKey(Keys::orderOnShelf);
}

void ShelfItem::setOrderOnShelf(std::optional<double> value)
{
    setDoubleForKey(value, Keys::orderOnShelf);
}

std::optional<double> ShelfItem::lastUpdated()
{
    return doubleForKey(Keys::lastUpdated);
}

void ShelfItem::setLastUpdated(std::optional<double> value)
{
    setDoubleForKey(value, Keys::lastUpdated);
}

std::optional<int> ShelfItem::currentPageIndex()
{
    return intForKey(Keys::currentPageIndex);
}

void ShelfItem::setCurrentPageIndex(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::currentPageIndex);
}

std::optional<int> ShelfItem::theme()
{
    return intForKey(Keys::theme);
}

void ShelfItem::setTheme(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::theme);
}

QString ShelfItem::paperTheme()
{
    return stringForKey(Keys::paperTheme);
}

void ShelfItem::setPaperTheme(const QString& value)
{
    setStringForKey(value, Keys::paperTheme);
}

QString ShelfItem::coverTheme()
{
    return stringForKey(Keys::coverTheme);
}

void ShelfItem::setCoverTheme(const QString& value)
{
    setStringForKey(value, Keys::coverTheme);
}

std::optional<int> ShelfItem::groupNapkinColor()
{
    return intForKey(Keys::groupNapkinColor);
}

void ShelfItem::setGroupNapkinColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::groupNapkinColor);
}

// Booleans come back as std::optional<bool>, so a caller can tell a stored false apart from no
// value at all.
std::optional<bool> ShelfItem::isInverted()
{
    return boolForKey(Keys::isInverted);
}

void ShelfItem::setIsInverted(std::optional<bool> value)
{
    setBoolForKey(value, Keys::isInverted);
}

std::optional<int> ShelfItem::passcode()
{
    // The readability check comes before intForKey, so the -1 marker is returned whatever the
    // integer getter would give for a value it cannot decode.
    if (passcodeIsUnreadable())
        return kUnreadablePasscode;
    return intForKey(Keys::passcode);
}

bool ShelfItem::passcodeIsUnreadable()
{
    // Asks about the passcode key alone; whether other attributes of the item can be read is not
    // looked at here.
    return isValueUnreadable(Keys::passcode);
}

void ShelfItem::setPasscode(std::optional<int> value)
{
    // Written through the same integer path as the other int setters; the -1 marker is produced
    // only by passcode() and is never written by this setter.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::passcode);
}

std::optional<int> ShelfItem::pinAttempts()
{
    return intForKey(Keys::pinAttempts);
}

void ShelfItem::setPinAttempts(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::pinAttempts);
}

std::optional<double> ShelfItem::pinLastTrial()
{
    return doubleForKey(Keys::pinLastTrial);
}

void ShelfItem::setPinLastTrial(std::optional<double> value)
{
    setDoubleForKey(value, Keys::pinLastTrial);
}

std::optional<bool> ShelfItem::readOnly()
{
    return boolForKey(Keys::readOnly);
}

void ShelfItem::setReadOnly(std::optional<bool> value)
{
    setBoolForKey(value, Keys::readOnly);
}

std::optional<bool> ShelfItem::alwaysInPortrait()
{
    return boolForKey(Keys::alwaysInPortrait);
}

void ShelfItem::setAlwaysInPortrait(std::optional<bool> value)
{
    setBoolForKey(value, Keys::alwaysInPortrait);
}

std::optional<bool> ShelfItem::orientationLock()
{
    return boolForKey(Keys::orientationLock);
}

void ShelfItem::setOrientationLock(std::optional<bool> value)
{
    setBoolForKey(value, Keys::orientationLock);
}

std::optional<int> ShelfItem::lockedOrientation()
{
    return intForKey(Keys::lockedOrientation);
}

void ShelfItem::setLockedOrientation(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::lockedOrientation);
}

std::optional<bool> ShelfItem::wristProtectionOn()
{
    return boolForKey(Keys::wristProtectionOn);
}

void ShelfItem::setWristProtectionOn(std::optional<bool> value)
{
    setBoolForKey(value, Keys::wristProtectionOn);
}

std::optional<bool> ShelfItem::zoomModeActive()
{
    return boolForKey(Keys::zoomModeActive);
}

void ShelfItem::setZoomModeActive(std::optional<bool> value)
{
    setBoolForKey(value, Keys::zoomModeActive);
}

// zoomFactor and zoomMargin go through the float accessors while zoomLineHeight goes through the
// double ones, so each getter returns the width its header declaration names.
std::optional<float> ShelfItem::zoomFactor()
{
    return floatForKey(Keys::zoomFactor);
}

void ShelfItem::setZoomFactor(std::optional<float> value)
{
    setFloatForKey(value, Keys::zoomFactor);
}

std::optional<double> ShelfItem::zoomLineHeight()
{
    return doubleForKey(Keys::zoomLineHeight);
}

void ShelfItem::setZoomLineHeight(std::optional<double> value)
{
    setDoubleForKey(value, Keys::zoomLineHeight);
}

std::optional<int> ShelfItem::zoomWindowHeight()
{
    return intForKey(Keys::zoomWindowHeight);
}

void ShelfItem::setZoomWindowHeight(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::zoomWindowHeight);
}

std::optional<int> ShelfItem::zoomAutoscrollWidth()
{
    return intForKey(Keys::zoomAutoscrollWidth);
}

void ShelfItem::setZoomAutoscrollWidth(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::zoomAutoscrollWidth);
}

std::optional<float> ShelfItem::zoomMargin()
{
    return floatForKey(Keys::zoomMargin);
}

void ShelfItem::setZoomMargin(std::optional<float> value)
{
    setFloatForKey(value, Keys::zoomMargin);
}

// String attributes come back as a plain QString with no optional wrapper, so the return type
// alone does not tell an absent name from an empty one.
QString ShelfItem::defaultFontName()
{
    return stringForKey(Keys::defaultFontName);
}

void ShelfItem::setDefaultFontName(const QString& value)
{
    setStringForKey(value, Keys::defaultFontName);
}

std::optional<double> ShelfItem::defaultFontSize()
{
    return doubleForKey(Keys::defaultFontSize);
}

void ShelfItem::setDefaultFontSize(std::optional<double> value)
{
    setDoubleForKey(value, Keys::defaultFontSize);
}

QList<Page*> ShelfItem::pages()
{
    // toMany returns a QList by value, so pages added or removed later do not change a list that
    // was already returned.
    return toMany<Page>(Keys::pages);
}

void ShelfItem::addPagesObject(Page* value)
{
    addObjectForKey(value, Keys::pages);
}

void ShelfItem::removePagesObject(Page* value)
{
    removeObjectForKey(value, Keys::pages);
}

// Adds the pages one at a time, in list order, through the same call addPagesObject uses; an empty
// list changes nothing.
void ShelfItem::addPages(const QList<Page*>& values)
{
    for (Page* value : values)
        addObjectForKey(value, Keys::pages);
}

// Removes each listed page in turn through removeObjectForKey; an empty list changes nothing.
void ShelfItem::removePages(const QList<Page*>& values)
{
    for (Page* value : values)
        removeObjectForKey(value, Keys::pages);
}

// Items nested under this one are ShelfItems as well, so the same accessors apply at every level
// of nesting.
QList<ShelfItem*> ShelfItem::childShelfItems()
{
    return toMany<ShelfItem>(Keys::childShelfItems);
}

void ShelfItem::addChildShelfItemsObject(ShelfItem* value)
{
    addObjectForKey(value, Keys::childShelfItems);
}

void ShelfItem::removeChildShelfItemsObject(ShelfItem* value)
{
    removeObjectForKey(value, Keys::childShelfItems);
}

void ShelfItem::addChildShelfItems(const QList<ShelfItem*>& values)
{
    for (ShelfItem* value : values)
        addObjectForKey(value, Keys::childShelfItems);
}

void ShelfItem::removeChildShelfItems(const QList<ShelfItem*>& values)
{
    for (ShelfItem* value : values)
        removeObjectForKey(value, Keys::childShelfItems);
}

// parentShelfItem and childShelfItems are separate keys; this setter writes only the parent key
// and does nothing itself to the other item's child list.
ShelfItem* ShelfItem::parentShelfItem()
{
    return toOne<ShelfItem>(Keys::parentShelfItem);
}

void ShelfItem::setParentShelfItem(ShelfItem* value)
{
    setObjectForKey(value, Keys::parentShelfItem);
}

// ApplicationDefaults is only forward-declared in the header; its header is included in this file
// so that toOne can name the full type.
ApplicationDefaults* ShelfItem::applicationDefaults()
{
    return toOne<ApplicationDefaults>(Keys::applicationDefaults);
}

void ShelfItem::setApplicationDefaults(ApplicationDefaults* value)
{
    setObjectForKey(value, Keys::applicationDefaults);
}
