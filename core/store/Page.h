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
