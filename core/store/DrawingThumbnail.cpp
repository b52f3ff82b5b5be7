#include "core/store/DrawingThumbnail.h"

#include "core/store/Page.h"

QImage DrawingThumbnail::drawingThumbnailImage()
{
    return imageForKey("drawingThumbnailImage");
}

void DrawingThumbnail::setDrawingThumbnailImage(const QImage& value)
{
    setImageForKey(value, "drawingThumbnailImage");
}

Page* DrawingThumbnail::page()
{
    return toOne<Page>("page");
}

void DrawingThumbnail::setPage(Page* value)
{
    setObjectForKey(value, "page");
}
