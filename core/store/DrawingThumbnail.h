#pragma once
// The thumbnail of a page, read from the store only when asked for.
#include "platform/objectstore/ManagedObject.h"

class Page;

class DrawingThumbnail : public ManagedObject {
public:
    static constexpr const char* kEntityName = "DrawingThumbnail";

    QImage drawingThumbnailImage();
    void setDrawingThumbnailImage(const QImage& value);
    Page* page();
    void setPage(Page* value);
};
