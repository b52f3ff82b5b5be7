#include "core/store/DrawingThumbnail.h"

#include "core/store/Page.h"

QImage DrawingThumbnail::drawingThumbnailImage()
{
    return imageForKey(Keys::drawingThumbnailImage);
}

void DrawingThumbnail::setDrawingThumbnailImage(const QImage& value)
{
    setImageForKey(value, Keys::drawingThumbnailImage);
}

Page* DrawingThumbnail::page()
{
    return toOne<Page>(Keys::page);
}

void DrawingThumbnail::setPage(Page* value)
{
    setObjectForKey(value, Keys::page);
}
