#pragma once
// One page of a notebook.
#include "platform/objectstore/ManagedObject.h"

class DrawingContent;
class DrawingThumbnail;
class ShelfItem;
class Tag;
class TextEntry;

class Page : public ManagedObject {
public:
    static constexpr const char* kEntityName = "Page";

    // Not exported: Poppler (the user guide's PDF reader) has a class Page of its own, and the
    // loader would otherwise bind Poppler's calls of its destructor to this one. Pages are only
    // ever destroyed through ManagedObject's virtual destructor.
    __attribute__((visibility("hidden"))) ~Page() override;

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* pageIndex = "pageIndex";
        static constexpr const char* creationDate = "creationDate";
        static constexpr const char* lastUpdated = "lastUpdated";
        static constexpr const char* paperTheme = "paperTheme";
        static constexpr const char* writingPosition = "writingPosition";
        static constexpr const char* writingPositionLand = "writingPositionLand";
        static constexpr const char* writingPositionLandInverted = "writingPositionLandInverted";
        static constexpr const char* zoomPositionX = "zoomPositionX";
        static constexpr const char* zoomPositionY = "zoomPositionY";
        static constexpr const char* shelfItem = "shelfItem";
        static constexpr const char* drawingContent = "drawingContent";
        static constexpr const char* drawingThumbnail = "drawingThumbnail";
        static constexpr const char* textEntries = "textEntries";
        static constexpr const char* tags = "tags";
    };

    std::optional<int> pageIndex();
    void setPageIndex(std::optional<int> value);
    std::optional<double> creationDate();
    void setCreationDate(std::optional<double> value);
    std::optional<double> lastUpdated();
    void setLastUpdated(std::optional<double> value);
    QString paperTheme();
    void setPaperTheme(const QString& value);
    std::optional<float> writingPosition();
    void setWritingPosition(std::optional<float> value);
    std::optional<float> writingPositionLand();
    void setWritingPositionLand(std::optional<float> value);
    std::optional<float> writingPositionLandInverted();
    void setWritingPositionLandInverted(std::optional<float> value);
    std::optional<float> zoomPositionX();
    void setZoomPositionX(std::optional<float> value);
    std::optional<float> zoomPositionY();
    void setZoomPositionY(std::optional<float> value);
    ShelfItem* shelfItem();
    void setShelfItem(ShelfItem* value);
    DrawingContent* drawingContent();
    void setDrawingContent(DrawingContent* value);
    DrawingThumbnail* drawingThumbnail();
    void setDrawingThumbnail(DrawingThumbnail* value);
    QList<TextEntry*> textEntries();
    void addTextEntriesObject(TextEntry* value);
    void removeTextEntriesObject(TextEntry* value);
    void addTextEntries(const QList<TextEntry*>& values);
    void removeTextEntries(const QList<TextEntry*>& values);
    QList<Tag*> tags();
    void addTagsObject(Tag* value);
    void removeTagsObject(Tag* value);
    void addTags(const QList<Tag*>& values);
    void removeTags(const QList<Tag*>& values);
};
