#include "core/store/DrawingContent.h"

#include "core/store/Page.h"

QImage DrawingContent::drawingContentImage()
{
    return imageForKey("drawingContentImage");
}

void DrawingContent::setDrawingContentImage(const QImage& value)
{
    setImageForKey(value, "drawingContentImage");
}

Page* DrawingContent::page()
{
    return toOne<Page>("page");
}

void DrawingContent::setPage(Page* value)
{
    setObjectForKey(value, "page");
}
