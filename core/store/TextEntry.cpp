#include "core/store/TextEntry.h"

#include "core/store/Page.h"

QString TextEntry::text()
{
    return stringForKey("text");
}

void TextEntry::setText(const QString& value)
{
    setStringForKey(value, "text");
}

QString TextEntry::font()
{
    return stringForKey("font");
}

void TextEntry::setFont(const QString& value)
{
    setStringForKey(value, "font");
}

std::optional<double> TextEntry::pointSize()
{
    return doubleForKey("pointSize");
}

void TextEntry::setPointSize(std::optional<double> value)
{
    setDoubleForKey(value, "pointSize");
}

std::optional<float> TextEntry::x()
{
    return floatForKey("x");
}

void TextEntry::setX(std::optional<float> value)
{
    setFloatForKey(value, "x");
}

std::optional<float> TextEntry::y()
{
    return floatForKey("y");
}

void TextEntry::setY(std::optional<float> value)
{
    setFloatForKey(value, "y");
}

std::optional<float> TextEntry::width()
{
    return floatForKey("width");
}

void TextEntry::setWidth(std::optional<float> value)
{
    setFloatForKey(value, "width");
}

std::optional<float> TextEntry::height()
{
    return floatForKey("height");
}

void TextEntry::setHeight(std::optional<float> value)
{
    setFloatForKey(value, "height");
}

std::optional<bool> TextEntry::isLandscape()
{
    return boolForKey("isLandscape");
}

void TextEntry::setIsLandscape(std::optional<bool> value)
{
    setBoolForKey(value, "isLandscape");
}

std::optional<bool> TextEntry::isInverted()
{
    return boolForKey("isInverted");
}

void TextEntry::setIsInverted(std::optional<bool> value)
{
    setBoolForKey(value, "isInverted");
}

std::optional<int> TextEntry::textColor()
{
    return intForKey("textColor");
}

void TextEntry::setTextColor(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "textColor");
}

std::optional<int> TextEntry::textAlignment()
{
    return intForKey("textAlignment");
}

void TextEntry::setTextAlignment(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "textAlignment");
}

Page* TextEntry::page()
{
    return toOne<Page>("page");
}

void TextEntry::setPage(Page* value)
{
    setObjectForKey(value, "page");
}
