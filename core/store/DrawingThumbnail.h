#pragma once
// The thumbnail of a page, read from the store only when asked for.
#include "platform/objectstore/ManagedObject.h"

class Page;

class DrawingThumbnail : public ManagedObject {
public:
    static constexpr const char* kEntityName = "DrawingThumbnail";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* drawingThumbnailImage = "drawingThumbnailImage";
        static constexpr const char* page = "page";
    };

    QImage drawingThumbnailImage();
    void setDrawingThumbnailImage(const QImage& value);
    Page* page();
    void setPage(Page* value);
};
