/*
 * Accessors of a tag's name and of its to-many pages relationship, each going through the
 * ManagedObject helpers with the key names in Tag::Keys.
 */
#include "core/store/Tag.h"

#include "core/store/Page.h"

QString Tag::tagName()
{
    return stringForKey(Keys::tagName);
}

void Tag::setTagName(const QString& value)
{
    setStringForKey(value, Keys::tagName);
}

QList<Page*> Tag::pages()
{
    return toMany<Page>(Keys::pages);
}

void Tag::addPagesObject(Page* value)
{
    addObjectForKey(value, Keys::pages);
}

void Tag::removePagesObject(Page* value)
{
    removeObjectForKey(value, Keys::pages);
}

void Tag::addPages(const QList<Page*>& values)
{
    // Adds pages one at a time through the same helper as addPagesObject; an empty list changes
    // nothing.
    for (Page* value : values)
        addObjectForKey(value, Keys::pages);
}

void Tag::removePages(const QList<Page*>& values)
{
    for (Page* value : values)
        removeObjectForKey(value, Keys::pages);
}
