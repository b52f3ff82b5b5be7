#pragma once
// The full ink image of a page, read from the store only when asked for.
#include "platform/objectstore/ManagedObject.h"

class Page;

class DrawingContent : public ManagedObject {
public:
    static constexpr const char* kEntityName = "DrawingContent";

    QImage drawingContentImage();
    void setDrawingContentImage(const QImage& value);
    Page* page();
    void setPage(Page* value);
};
