#include "core/store/Tag.h"

#include "core/store/Page.h"

QString Tag::tagName()
{
    return stringForKey("tagName");
}

void Tag::setTagName(const QString& value)
{
    setStringForKey(value, "tagName");
}

QList<Page*> Tag::pages()
{
    return toMany<Page>("pages");
}

void Tag::addPagesObject(Page* value)
{
    addObjectForKey(value, "pages");
}

void Tag::removePagesObject(Page* value)
{
    removeObjectForKey(value, "pages");
}

void Tag::addPages(const QList<Page*>& values)
{
    for (Page* value : values)
        addObjectForKey(value, "pages");
}

void Tag::removePages(const QList<Page*>& values)
{
    for (Page* value : values)
        removeObjectForKey(value, "pages");
}
