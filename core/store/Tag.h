#pragma once
// A tag and the pages that carry it.
#include "platform/objectstore/ManagedObject.h"

class Page;

class Tag : public ManagedObject {
public:
    static constexpr const char* kEntityName = "Tag";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* tagName = "tagName";
        static constexpr const char* pages = "pages";
    };

    QString tagName();
    void setTagName(const QString& value);
    QList<Page*> pages();
    void addPagesObject(Page* value);
    void removePagesObject(Page* value);
    void addPages(const QList<Page*>& values);
    void removePages(const QList<Page*>& values);
};
