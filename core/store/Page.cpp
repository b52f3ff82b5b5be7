/*
 * Typed accessors of a notebook page: each reads or writes one attribute or relationship under its
 * name in Page::Keys through ManagedObject's key-value calls, converting only where the stored and
 * the exposed type differ. Scalar attributes come and go as std::optional, so a value that is not
 * set stays apart from zero. To-one relationships are plain pointers, and to-many ones are lists
 * with add and remove calls for one object or for several.
 */
#include "core/store/Page.h"

#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/ShelfItem.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"

// Defined out of line, so the hidden visibility declared in the header applies to this single
// definition.
Page::~Page() = default;

std::optional<int> Page::pageIndex()
{
    // The stored integer comes back narrowed to int through intForKey; a value that is not set
    // stays std::nullopt.
    return intForKey(Keys::pageIndex);
}

void Page::setPageIndex(std::optional<int> value)
{
    // Widens the int to qint64 for setIntegerForKey, so page 3 is stored as the 64-bit integer 3;
    // std::nullopt is passed on as not set.
    setIntegerForKey(value ? std::optional<qint64>(*value) : std::nullopt, Keys::pageIndex);
}

std::optional<double> Page::creationDate()
{
    return doubleForKey(Keys::creationDate);
}

void Page::setCreationDate(std::optional<double> value)
{
    // The date is passed on as a plain double; this file applies no unit or epoch to it, and
    // neither does lastUpdated below.
    setDoubleForKey(value, Keys::creationDate);
}

std::optional<double> Page::lastUpdated()
{
    return doubleForKey(Keys::lastUpdated);
}

void Page::setLastUpdated(std::optional<double> value)
{
    setDoubleForKey(value, Keys::lastUpdated);
}

QString Page::paperTheme()
{
    return stringForKey(Keys::paperTheme);
}

void Page::setPaperTheme(const QString& value)
{
    setStringForKey(value, Keys::paperTheme);
}

std::optional<float> Page::writingPosition()
{
    return floatForKey(Keys::writingPosition);
}

void Page::setWritingPosition(std::optional<float> value)
{
    // The three writing positions and the two zoom coordinates are separate float attributes;
    // setting one leaves the others as they are.
    setFloatForKey(value, Keys::writingPosition);
}

std::optional<float> Page::writingPositionLand()
{
    return floatForKey(Keys::writingPositionLand);
}

void Page::setWritingPositionLand(std::optional<float> value)
{
    setFloatForKey(value, Keys::writingPositionLand);
}

std::optional<float> Page::writingPositionLandInverted()
{
    return floatForKey(Keys::writingPositionLandInverted);
}

void Page::setWritingPositionLandInverted(std::optional<float> value)
{
    setFloatForKey(value, Keys::writingPositionLandInverted);
}

std::optional<float> Page::zoomPositionX()
{
    return floatForKey(Keys::zoomPositionX);
}

void Page::setZoomPositionX(std::optional<float> value)
{
    setFloatForKey(value, Keys::zoomPositionX);
}

std::optional<float> Page::zoomPositionY()
{
    return floatForKey(Keys::zoomPositionY);
}

void Page::setZoomPositionY(std::optional<float> value)
{
    setFloatForKey(value, Keys::zoomPositionY);
}

ShelfItem* Page::shelfItem()
{
    return toOne<ShelfItem>(Keys::shelfItem);
}

void Page::setShelfItem(ShelfItem* value)
{
    setObjectForKey(value, Keys::shelfItem);
}

DrawingContent* Page::drawingContent()
{
    // Null when the page has no content row; PageInkReader relies on that to return a null image.
    return toOne<DrawingContent>(Keys::drawingContent);
}

void Page::setDrawingContent(DrawingContent* value)
{
    setObjectForKey(value, Keys::drawingContent);
}

DrawingThumbnail* Page::drawingThumbnail()
{
    return toOne<DrawingThumbnail>(Keys::drawingThumbnail);
}

void Page::setDrawingThumbnail(DrawingThumbnail* value)
{
    setObjectForKey(value, Keys::drawingThumbnail);
}

QList<TextEntry*> Page::textEntries()
{
    return toMany<TextEntry>(Keys::textEntries);
}

void Page::addTextEntriesObject(TextEntry* value)
{
    addObjectForKey(value, Keys::textEntries);
}

void Page::removeTextEntriesObject(TextEntry* value)
{
    removeObjectForKey(value, Keys::textEntries);
}

void Page::addTextEntries(const QList<TextEntry*>& values)
{
    // Added one at a time through addObjectForKey, the same path as addTextEntriesObject, so an
    // empty list changes nothing.
    for (TextEntry* value : values)
        addObjectForKey(value, Keys::textEntries);
}

void Page::removeTextEntries(const QList<TextEntry*>& values)
{
    // Removed one at a time, each through removeObjectForKey as in removeTextEntriesObject.
    for (TextEntry* value : values)
        removeObjectForKey(value, Keys::textEntries);
}

QList<Tag*> Page::tags()
{
    return toMany<Tag>(Keys::tags);
}

void Page::addTagsObject(Tag* value)
{
    addObjectForKey(value, Keys::tags);
}

void Page::removeTagsObject(Tag* value)
{
    removeObjectForKey(value, Keys::tags);
}

void Page::addTags(const QList<Tag*>& values)
{
    // Tags are added one at a time like text entries; an empty list is a no-op.
    for (Tag* value : values)
        addObjectForKey(value, Keys::tags);
}

void Page::removeTags(const QList<Tag*>& values)
{
    // Each tag goes through removeObjectForKey on its own, as with a single removal.
    for (Tag* value : values)
        removeObjectForKey(value, Keys::tags);
}
