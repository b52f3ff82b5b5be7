#include "core/store/Page.h"

#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/ShelfItem.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"

std::optional<int> Page::pageIndex()
{
    return intForKey("pageIndex");
}

void Page::setPageIndex(std::optional<int> value)
{
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, "pageIndex");
}

std::optional<double> Page::creationDate()
{
    return doubleForKey("creationDate");
}

void Page::setCreationDate(std::optional<double> value)
{
    setDoubleForKey(value, "creationDate");
}

std::optional<double> Page::lastUpdated()
{
    return doubleForKey("lastUpdated");
}

void Page::setLastUpdated(std::optional<double> value)
{
    setDoubleForKey(value, "lastUpdated");
}

QString Page::paperTheme()
{
    return stringForKey("paperTheme");
}

void Page::setPaperTheme(const QString& value)
{
    setStringForKey(value, "paperTheme");
}

std::optional<float> Page::writingPosition()
{
    return floatForKey("writingPosition");
}

void Page::setWritingPosition(std::optional<float> value)
{
    setFloatForKey(value, "writingPosition");
}

std::optional<float> Page::writingPositionLand()
{
    return floatForKey("writingPositionLand");
}

void Page::setWritingPositionLand(std::optional<float> value)
{
    setFloatForKey(value, "writingPositionLand");
}

std::optional<float> Page::writingPositionLandInverted()
{
    return floatForKey("writingPositionLandInverted");
}

void Page::setWritingPositionLandInverted(std::optional<float> value)
{
    setFloatForKey(value, "writingPositionLandInverted");
}

std::optional<float> Page::zoomPositionX()
{
    return floatForKey("zoomPositionX");
}

void Page::setZoomPositionX(std::optional<float> value)
{
    setFloatForKey(value, "zoomPositionX");
}

std::optional<float> Page::zoomPositionY()
{
    return floatForKey("zoomPositionY");
}

void Page::setZoomPositionY(std::optional<float> value)
{
    setFloatForKey(value, "zoomPositionY");
}

ShelfItem* Page::shelfItem()
{
    return toOne<ShelfItem>("shelfItem");
}

void Page::setShelfItem(ShelfItem* value)
{
    setObjectForKey(value, "shelfItem");
}

DrawingContent* Page::drawingContent()
{
    return toOne<DrawingContent>("drawingContent");
}

void Page::setDrawingContent(DrawingContent* value)
{
    setObjectForKey(value, "drawingContent");
}

DrawingThumbnail* Page::drawingThumbnail()
{
    return toOne<DrawingThumbnail>("drawingThumbnail");
}

void Page::setDrawingThumbnail(DrawingThumbnail* value)
{
    setObjectForKey(value, "drawingThumbnail");
}

QList<TextEntry*> Page::textEntries()
{
    return toMany<TextEntry>("textEntries");
}

void Page::addTextEntriesObject(TextEntry* value)
{
    addObjectForKey(value, "textEntries");
}

void Page::removeTextEntriesObject(TextEntry* value)
{
    removeObjectForKey(value, "textEntries");
}

void Page::addTextEntries(const QList<TextEntry*>& values)
{
    for (TextEntry* value : values)
        addObjectForKey(value, "textEntries");
}

void Page::removeTextEntries(const QList<TextEntry*>& values)
{
    for (TextEntry* value : values)
        removeObjectForKey(value, "textEntries");
}

QList<Tag*> Page::tags()
{
    return toMany<Tag>("tags");
}

void Page::addTagsObject(Tag* value)
{
    addObjectForKey(value, "tags");
}

void Page::removeTagsObject(Tag* value)
{
    removeObjectForKey(value, "tags");
}

void Page::addTags(const QList<Tag*>& values)
{
    for (Tag* value : values)
        addObjectForKey(value, "tags");
}

void Page::removeTags(const QList<Tag*>& values)
{
    for (Tag* value : values)
        removeObjectForKey(value, "tags");
}
