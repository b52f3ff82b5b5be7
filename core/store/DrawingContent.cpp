#include "core/store/DrawingContent.h"

#include "core/store/Page.h"

QImage DrawingContent::drawingContentImage()
{
    return imageForKey(Keys::drawingContentImage);
}

void DrawingContent::setDrawingContentImage(const QImage& value)
{
    setImageForKey(value, Keys::drawingContentImage);
}

Page* DrawingContent::page()
{
    return toOne<Page>(Keys::page);
}

void DrawingContent::setPage(Page* value)
{
    setObjectForKey(value, Keys::page);
}
