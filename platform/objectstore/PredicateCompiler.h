#pragma once
// Turns a fetch request into one parameterised SELECT: key paths through to-one relationships
// become LEFT JOINs, every value is a bound parameter (sets of numbers and objects as one JSON
// array, sets of texts one parameter each so that every text keeps its full length), and text
// matches fold case and diacritics through the connection's folding function, and wildcard
// matches run in its LIKE function, which keeps texts whole past a NUL. Conditions never yield
// NULL, so NOT behaves as it does on objects in memory. A request that cannot run (a wildcard
// pattern longer than SQLite allows a LIKE pattern, too many texts in a set) fails with
// InvalidRequest.
#include "platform/objectstore/EntityDescription.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/StoreError.h"

#include <QStringList>
#include <QVariantList>
#include <functional>
#include <optional>

class PredicateCompiler {
public:
    // The primary key of an object ID in this fetch (saved objects, and unsaved objects that the
    // fetch wrote provisionally); no value when the object is not in the store.
    using KeyResolver = std::function<std::optional<qint64>(const ManagedObjectID&)>;

    struct Query {
        QString sql;
        QVariantList parameters;
    };

    static constexpr int kMaxTextListValues = 10000;

    PredicateCompiler(const EntityDescription& entity, KeyResolver resolver);

    // SELECT t0.Z_PK, then the given columns of the entity's table, for rows matching the request,
    // in its order. With `count`, SELECT COUNT(*) instead.
    std::optional<Query> compile(
        const FetchRequest& request, const QStringList& columns, bool count, StoreError* error);

    // A LIKE pattern where * and ? are the wildcards and %, _ and \ are literal (escape \): the
    // form whose length bounds a wildcard match, which runs in the connection's own LIKE.
    static QString likePattern(const QString& pattern);

private:
    struct Target {
        QString expression; // the SQL of the value at the key path
        const AttributeDescription* attribute = nullptr; // an attribute, or
        const EntityDescription* objectEntity = nullptr; // an object (to-one or self) of this entity
        const RelationshipDescription* toMany = nullptr; // a to-many (only for ANY)
        QString ownerAlias; // the alias of the table holding the to-many
    };

    bool resolve(const QString& keyPath, bool allowToMany, Target* target);
    QString alias(
        const QString& pathPrefix, const RelationshipDescription& relationship, const QString& from);
    bool compileNode(const Predicate::Node& node, QString* sql);
    bool compileTextList(const Target& target, const QList<PredicateValue>& values, QString* sql);
    bool patternFits(const QString& pattern);
    bool bindValue(const Target& target, const PredicateValue& value, QVariant* bound);
    QString parameter(const QVariant& value);
    QString jsonList(const Target& target, const QList<PredicateValue>& values, bool* ok);
    bool fail(const QString& details);

    const EntityDescription& m_entity;
    KeyResolver m_resolver;
    QStringList m_joins;
    QHash<QString, QString> m_aliases; // key path prefix -> alias
    QVariantList m_parameters;
    int m_nextAlias = 1;
    StoreError m_error;
};
