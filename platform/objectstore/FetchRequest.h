#pragma once
// What to fetch: an entity, an optional predicate, sort descriptors, and whether the result is
// objects, object IDs or a count. Without sort descriptors rows come in the order they were
// first saved.
#include "platform/objectstore/Predicate.h"
#include "platform/objectstore/SortDescriptor.h"

#include <QList>
#include <QString>

class FetchRequest {
public:
    enum ResultType { ManagedObjectResultType, ManagedObjectIDResultType, CountResultType };

    explicit FetchRequest(QString entityName = {});

    QString entityName() const { return m_entityName; }
    void setEntityName(const QString& name) { m_entityName = name; }
    Predicate predicate() const { return m_predicate; }
    void setPredicate(const Predicate& predicate) { m_predicate = predicate; }
    QList<SortDescriptor> sortDescriptors() const { return m_sortDescriptors; }
    void setSortDescriptors(const QList<SortDescriptor>& descriptors) { m_sortDescriptors = descriptors; }
    ResultType resultType() const { return m_resultType; }
    void setResultType(ResultType type) { m_resultType = type; }

private:
    QString m_entityName;
    Predicate m_predicate;
    QList<SortDescriptor> m_sortDescriptors;
    ResultType m_resultType = ManagedObjectResultType;
};
