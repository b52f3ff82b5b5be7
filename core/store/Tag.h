#pragma once
// A tag and the pages that carry it.
#include "platform/objectstore/ManagedObject.h"

class Page;

class Tag : public ManagedObject {
public:
    static constexpr const char* kEntityName = "Tag";

    QString tagName();
    void setTagName(const QString& value);
    QList<Page*> pages();
    void addPagesObject(Page* value);
    void removePagesObject(Page* value);
    void addPages(const QList<Page*>& values);
    void removePages(const QList<Page*>& values);
};
