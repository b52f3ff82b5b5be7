#pragma once
// The answer to a fetch: objects, object IDs or a count, as the request asked.
#include "platform/objectstore/ManagedObjectID.h"

#include <QList>

class ManagedObject;

class FetchResult {
public:
    QList<ManagedObject*> objects;
    QList<ManagedObjectID> objectIDs;
    qint64 count = 0;

    // The objects as the entity's class (the request's entity must use T).
    template <typename T> QList<T*> objectsAs() const
    {
        QList<T*> typed;
        typed.reserve(objects.size());
        for (ManagedObject* object : objects)
            typed << static_cast<T*>(object);
        return typed;
    }
};
