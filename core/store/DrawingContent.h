#pragma once
// The full ink image of a page, read from the store only when asked for.
#include "platform/objectstore/ManagedObject.h"

class Page;

class DrawingContent : public ManagedObject {
public:
    static constexpr const char* kEntityName = "DrawingContent";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* drawingContentImage = "drawingContentImage";
        static constexpr const char* page = "page";
    };

    QImage drawingContentImage();
    void setDrawingContentImage(const QImage& value);
    Page* page();
    void setPage(Page* value);
};
