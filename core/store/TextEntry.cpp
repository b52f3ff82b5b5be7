/*
 * Typed accessors of a text box's stored attributes and of its page, each one call to the
 * ManagedObject helper for the value's type, with the key from TextEntry::Keys. Number and flag
 * values are optional both ways: an unset attribute reads as nullopt, and passing nullopt to a
 * setter clears it.
 */
#include "core/store/TextEntry.h"

#include "core/store/Page.h"

QString TextEntry::text()
{
    return stringForKey(Keys::text);
}

void TextEntry::setText(const QString& value)
{
    setStringForKey(value, Keys::text);
}

QString TextEntry::font()
{
    return stringForKey(Keys::font);
}

void TextEntry::setFont(const QString& value)
{
    setStringForKey(value, Keys::font);
}

std::optional<double> TextEntry::pointSize()
{
    // The point size goes through the double helpers, while the rectangle values below go through
    // the float ones, so each getter and setter pair must use the matching type.
    return doubleForKey(Keys::pointSize);
}

void TextEntry::setPointSize(std::optional<double> value)
{
    setDoubleForKey(value, Keys::pointSize);
}

std::optional<float> TextEntry::x()
{
    return floatForKey(Keys::x);
}

void TextEntry::setX(std::optional<float> value)
{
    setFloatForKey(value, Keys::x);
}

std::optional<float> TextEntry::y()
{
    return floatForKey(Keys::y);
}

void TextEntry::setY(std::optional<float> value)
{
    setFloatForKey(value, Keys::y);
}

std::optional<float> TextEntry::width()
{
    return floatForKey(Keys::width);
}

void TextEntry::setWidth(std::optional<float> value)
{
    setFloatForKey(value, Keys::width);
}

std::optional<float> TextEntry::height()
{
    return floatForKey(Keys::height);
}

void TextEntry::setHeight(std::optional<float> value)
{
    setFloatForKey(value, Keys::height);
}

std::optional<bool> TextEntry::isLandscape()
{
    return boolForKey(Keys::isLandscape);
}

void TextEntry::setIsLandscape(std::optional<bool> value)
{
    setBoolForKey(value, Keys::isLandscape);
}

std::optional<bool> TextEntry::isInverted()
{
    return boolForKey(Keys::isInverted);
}

void TextEntry::setIsInverted(std::optional<bool> value)
{
    setBoolForKey(value, Keys::isInverted);
}

std::optional<int> TextEntry::textColor()
{
    return intForKey(Keys::textColor);
}

void TextEntry::setTextColor(std::optional<int> value)
{
    // The integer helper takes 64-bit values, so the int is widened and nullopt passed on
    // unchanged. This keeps clearing the colour possible, and intForKey gives the value back as an
    // int.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::textColor);
}

std::optional<int> TextEntry::textAlignment()
{
    return intForKey(Keys::textAlignment);
}

void TextEntry::setTextAlignment(std::optional<int> value)
{
    // Same widening as for the colour, so an unset alignment stays unset.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::textAlignment);
}

Page* TextEntry::page()
{
    // The to-one relationship under Keys::page, returned as a Page.
    return toOne<Page>(Keys::page);
}

void TextEntry::setPage(Page* value)
{
    setObjectForKey(value, Keys::page);
}
