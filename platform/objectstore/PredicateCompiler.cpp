/*
 * Compiles a Predicate tree and a FetchRequest into one SELECT with ? placeholders and a matching
 * parameter list. compileNode walks the tree. resolve maps each key path to a column on base alias
 * t0 or on a LEFT JOINed alias per to-one hop, and bindValue checks and converts each value.
 * parameter appends values in the order their placeholders are written. Joins, aliases and
 * parameters accumulate in the object and compile emits them all, so one compiler yields one
 * query.
 */
#include "platform/objectstore/PredicateCompiler.h"

#include "platform/objectstore/SqliteConnection.h"
#include "platform/objectstore/StoreSchema.h"
#include "platform/objectstore/TextFolding.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {
QString q(const QString& identifier)
{
    return StoreSchema::quoted(identifier);
}
} // namespace

PredicateCompiler::PredicateCompiler(const EntityDescription& entity, KeyResolver resolver)
    : m_entity(entity)
    , m_resolver(std::move(resolver))
{
}

// Stores the error and returns false, so callers can write return fail(...); compile hands m_error
// to its caller.
bool PredicateCompiler::fail(const QString& details)
{
    m_error
        = StoreError(StoreError::InvalidRequest, "The fetch request does not fit the data model.", details);
    return false;
}

// One LEFT JOIN per distinct path prefix, reused across the query. For "page.shelfItem.title",
// "page" joins an alias, say t1, on t1's key = t0."page"; "page.shelfItem" joins t2 on
// t1."shelfItem"; the column is t2."title". A later "page.number" reuses t1. LEFT JOIN keeps rows
// whose to-one is unset, giving NULL columns.
QString PredicateCompiler::alias(
    const QString& pathPrefix, const RelationshipDescription& relationship, const QString& from)
{
    if (m_aliases.contains(pathPrefix))
        return m_aliases.value(pathPrefix);
    const QString name = QString("t%1").arg(m_nextAlias++);
    m_joins << QString("LEFT JOIN %1 %2 ON %2.%3 = %4.%5")
                   .arg(q(relationship.destinationEntityName()), name, q(StoreSchema::kPrimaryKey), from,
                       q(relationship.name()));
    m_aliases.insert(pathPrefix, name);
    return name;
}

// An empty path is the object's own key. An attribute must be the last part. A final to-one is its
// foreign key column on the current alias, with no join. A to-many may only end the path, for ANY,
// and yields the owner's alias instead of an expression.
bool PredicateCompiler::resolve(const QString& keyPath, bool allowToMany, Target* target)
{
    const EntityDescription* entity = &m_entity;
    QString from = "t0";
    if (keyPath.isEmpty()) {
        target->expression = "t0." + q(StoreSchema::kPrimaryKey);
        target->objectEntity = entity;
        return true;
    }
    const QStringList parts = keyPath.split('.');
    QString prefix;
    for (int i = 0; i < parts.size(); ++i) {
        const QString& part = parts[i];
        const bool last = i == parts.size() - 1;
        if (const AttributeDescription* attribute = entity->attribute(part)) {
            if (!last)
                return fail(QString("%1 in \"%2\" is not a relationship").arg(part, keyPath));
            target->expression = from + "." + q(part);
            target->attribute = attribute;
            return true;
        }
        const RelationshipDescription* relationship = entity->relationship(part);
        if (!relationship)
            return fail(QString("%1 has no key %2 (in \"%3\")").arg(entity->name(), part, keyPath));
        if (relationship->isToMany()) {
            if (!last || !allowToMany)
                return fail(QString("the to-many %1 in \"%2\" needs ANY").arg(part, keyPath));
            target->toMany = relationship;
            target->ownerAlias = from;
            return true;
        }
        prefix += (prefix.isEmpty() ? "" : ".") + part;
        if (last) {
            target->expression = from + "." + q(part);
            target->objectEntity = relationship->destinationEntity();
            return true;
        }
        from = alias(prefix, *relationship, from);
        entity = relationship->destinationEntity();
    }
    return fail("empty key path");
}

// Placeholders and values stay aligned only because parameter is called in the order the SQL text
// is built.
QString PredicateCompiler::parameter(const QVariant& value)
{
    m_parameters << value;
    return "?";
}

// A null value binds as an invalid QVariant, which callers write as the literal NULL. Object
// targets need an object of exactly that entity and bind its key; strings need text; numeric
// attributes take qint64 or double; other types fail.
bool PredicateCompiler::bindValue(const Target& target, const PredicateValue& value, QVariant* bound)
{
    if (value.isNull()) {
        *bound = QVariant();
        return true;
    }
    if (target.objectEntity) {
        if (value.kind() != PredicateValue::Object
            || value.objectID().entityName() != target.objectEntity->name())
            return fail(QString("%1 is not a %2").arg(value.description(), target.objectEntity->name()));
        const std::optional<qint64> key = m_resolver(value.objectID());
        // An object that is in no store matches no row.
        *bound = QVariant::fromValue<qint64>(key.value_or(-1));
        return true;
    }
    const AttributeDescription* attribute = target.attribute;
    if (attribute->attributeType() == AttributeDescription::String) {
        if (value.kind() != PredicateValue::Text)
            return fail(QString("%1 compared with %2").arg(attribute->name(), value.description()));
        *bound = value.text();
        return true;
    }
    if (attribute->isNumeric()) {
        if (!value.isNumber())
            return fail(QString("%1 compared with %2").arg(attribute->name(), value.description()));
        // Example: 0.1 against a Float attribute binds as 0.100000001490116, the float nearest
        // 0.1.
        if (value.kind() == PredicateValue::Real) {
            // A 32-bit float attribute holds float values: compare with the value as stored.
            *bound = attribute->attributeType() == AttributeDescription::Float ? double(float(value.real()))
                                                                               : value.real();
        } else {
            *bound = QVariant::fromValue<qint64>(value.integer());
        }
        return true;
    }
    return fail(QString("%1 holds data and cannot be compared").arg(attribute->name()));
}

// Object keys 4 and 9 become [4,9]; a null value becomes JSON null; ok is false when any value
// fails to bind.
QString PredicateCompiler::jsonList(const Target& target, const QList<PredicateValue>& values, bool* ok)
{
    QJsonArray array;
    for (const PredicateValue& value : values) {
        QVariant bound;
        if (!bindValue(target, value, &bound)) {
            *ok = false;
            return {};
        }
        if (!bound.isValid())
            array.append(QJsonValue());
        else if (bound.typeId() == QMetaType::LongLong)
            array.append(QJsonValue(bound.toLongLong()));
        else if (bound.typeId() == QMetaType::Double)
            array.append(QJsonValue(bound.toDouble()));
        else
            array.append(QJsonValue(bound.toString()));
    }
    *ok = true;
    return QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact));
}

// Example: "a*_b?" becomes "a%\_b_". Here the result is only measured; kLikeFunction receives the
// folded text unconverted.
QString PredicateCompiler::likePattern(const QString& pattern)
{
    QString result;
    result.reserve(pattern.size() + 8);
    for (const QChar c : pattern) {
        if (c == '*')
            result += '%';
        else if (c == '?')
            result += '_';
        else if (c == '%' || c == '_' || c == '\\')
            result += QString(QChar(u'\\')) + c;
        else
            result += c;
    }
    return result;
}

bool PredicateCompiler::compileTextList(const Target& target, const QList<PredicateValue>& values, QString* sql)
{
    // Each text is its own parameter, bound with its length: a JSON list would cut a text at "\u0000".
    if (values.size() > kMaxTextListValues)
        return fail(QString("%1 texts to compare %2 with; at most %3 are allowed")
                        .arg(values.size())
                        .arg(target.attribute->name())
                        .arg(kMaxTextListValues));
    QStringList placeholders;
    for (const PredicateValue& value : values) {
        QVariant bound;
        if (!bindValue(target, value, &bound))
            return false;
        // A NULL in the list never equals anything; COALESCE turns the resulting NULL into 0.
        placeholders << (bound.isValid() ? parameter(bound) : "NULL");
    }
    *sql = QString("COALESCE(%1 IN (%2), 0)").arg(target.expression, placeholders.join(", "));
    return true;
}

bool PredicateCompiler::patternFits(const QString& pattern)
{
    // The limit counts UTF-8 bytes, not characters: "é" takes two bytes.
    if (pattern.toUtf8().size() <= SqliteConnection::kMaxPatternBytes)
        return true;
    return fail(QString("a search text of %1 characters is too long to match (at most %2 bytes)")
                    .arg(pattern.size())
                    .arg(SqliteConnection::kMaxPatternBytes));
}

bool PredicateCompiler::compileNode(const Predicate::Node& node, QString* sql)
{
    using Node = Predicate::Node;
    switch (node.type) {
    case Node::True:
        *sql = "1";
        return true;
    // Left compiles before right, so parameters follow the order of the text.
    case Node::And: {
        QString left, right;
        if (!compileNode(*node.left, &left) || !compileNode(*node.right, &right))
            return false;
        *sql = "(" + left + " AND " + right + ")";
        return true;
    }
    case Node::Not: {
        QString inner;
        if (!compileNode(*node.left, &inner))
            return false;
        *sql = "(NOT " + inner + ")";
        return true;
    }
    case Node::Equal:
    case Node::NotEqual: {
        Target target;
        QVariant bound;
        if (!resolve(node.keyPath, false, &target) || !bindValue(target, node.value, &bound))
            return false;
        // IS and IS NOT treat NULL as a value: "== nil" finds unset values, "!=" includes them.
        const char* op = node.type == Node::Equal ? "IS" : "IS NOT";
        *sql = QString("(%1 %2 %3)").arg(target.expression, op, bound.isValid() ? parameter(bound) : "NULL");
        return true;
    }
    case Node::Contains:
    case Node::Like:
    case Node::Matches:
    case Node::BeginsWith: {
        Target target;
        if (!resolve(node.keyPath, false, &target))
            return false;
        if (!target.attribute || target.attribute->attributeType() != AttributeDescription::String)
            return fail(QString("%1 is not a string attribute").arg(node.keyPath));
        // Only the case and diacritic bits are kept. The search text is folded here and the column
        // by kFoldFunction in SQL with the same options; with none the raw column is compared.
        const int options = node.options & Predicate::CaseDiacriticInsensitive;
        const QString folded = TextFolding::fold(node.value.text(), options);
        const QString column = options == 0
            ? target.expression
            : QString("%1(%2, %3)").arg(SqliteConnection::kFoldFunction, target.expression).arg(options);
        // instr gives a 1-based position or 0, so Contains tests > 0 and BeginsWith = 1:
        // instr('notebook', 'note') is 1. COALESCE turns an unset column's NULL into 0, so a NOT
        // over it yields 1, not NULL.
        if (node.type == Node::Contains) {
            *sql = QString("COALESCE(instr(%1, %2) > 0, 0)").arg(column, parameter(folded));
            return true;
        }
        if (node.type == Node::Matches) {
            *sql = QString("COALESCE(%1 = %2, 0)").arg(column, parameter(folded));
            return true;
        }
        if (node.type == Node::BeginsWith) {
            *sql = QString("COALESCE(instr(%1, %2) = 1, 0)").arg(column, parameter(folded));
            return true;
        }
        // Bounded as SQLite bounds its own LIKE patterns: matching costs the text's length times
        // the pattern's.
        if (!patternFits(likePattern(folded)))
            return false;
        *sql = QString("COALESCE(%1(%2, %3), 0)").arg(SqliteConnection::kLikeFunction, column, parameter(folded));
        return true;
    }
    case Node::In: {
        Target target;
        if (!resolve(node.keyPath, false, &target))
            return false;
        // An empty list matches nothing and adds no parameter.
        if (node.values.isEmpty()) {
            *sql = "0";
            return true;
        }
        if (target.attribute && target.attribute->attributeType() == AttributeDescription::String)
            return compileTextList(target, node.values, sql);
        bool ok = false;
        const QString json = jsonList(target, node.values, &ok);
        if (!ok)
            return false;
        *sql = QString("COALESCE(%1 IN (SELECT value FROM json_each(%2)), 0)")
                   .arg(target.expression, parameter(json));
        return true;
    }
    case Node::AnyIn: {
        Target target;
        if (!resolve(node.keyPath, true, &target))
            return false;
        if (!target.toMany)
            return fail(QString("ANY needs a to-many key path, not \"%1\"").arg(node.keyPath));
        if (node.values.isEmpty()) {
            *sql = "0";
            return true;
        }
        // Each value must be an object of the relationship's destination entity and binds as its
        // key.
        Target members;
        members.objectEntity = target.toMany->destinationEntity();
        bool ok = false;
        const QString json = jsonList(members, node.values, &ok);
        if (!ok)
            return false;
        const QString owner = target.ownerAlias + "." + q(StoreSchema::kPrimaryKey);
        const QString sub = QString("s%1").arg(m_nextAlias++);
        const RelationshipDescription& relationship = *target.toMany;
        QString from, memberColumn, ownerColumn;
        // Picks where the link is kept and which column names the owner and which the member: the
        // destination table's inverse foreign key, or the join table's two columns, swapped by
        // which side this relationship is.
        switch (StoreSchema::storageOf(relationship)) {
        case StoreSchema::InverseForeignKey:
            from = q(relationship.destinationEntityName());
            memberColumn = q(StoreSchema::kPrimaryKey);
            ownerColumn = q(relationship.inverseName());
            break;
        case StoreSchema::JoinTableSource:
            from = q(StoreSchema::joinTableName(relationship));
            memberColumn = q(StoreSchema::kJoinDestination);
            ownerColumn = q(StoreSchema::kJoinSource);
            break;
        case StoreSchema::JoinTableDestination:
            from = q(StoreSchema::joinTableName(relationship));
            memberColumn = q(StoreSchema::kJoinSource);
            ownerColumn = q(StoreSchema::kJoinDestination);
            break;
        case StoreSchema::ForeignKeyColumn:
            return fail("ANY on a to-one relationship");
        }
        *sql = QString(
            "EXISTS (SELECT 1 FROM %1 %2 WHERE %2.%3 = %4 AND %2.%5 IN (SELECT value FROM json_each(%6)))")
                   .arg(from, sub, ownerColumn, owner, memberColumn, parameter(json));
        return true;
    }
    }
    return fail("unknown predicate");
}

// WHERE is compiled before the sort keys, as in the SQL text, and both may add joins. A count
// selects only COUNT(*) and skips ORDER BY; otherwise each row holds the primary key, then the
// requested columns.
std::optional<PredicateCompiler::Query> PredicateCompiler::compile(
    const FetchRequest& request, const QStringList& columns, bool count, StoreError* error)
{
    QString where;
    if (!compileNode(request.predicate().node(), &where)) {
        StoreError::set(error, m_error);
        return std::nullopt;
    }
    QStringList order;
    if (!count) {
        for (const SortDescriptor& descriptor : request.sortDescriptors()) {
            Target target;
            if (!resolve(descriptor.key(), false, &target)) {
                StoreError::set(error, m_error);
                return std::nullopt;
            }
            // A to-one key or the object itself cannot be sorted by.
            if (!target.attribute || target.attribute->storesBytes()) {
                fail(QString("cannot sort by %1").arg(descriptor.key()));
                StoreError::set(error, m_error);
                return std::nullopt;
            }
            order << target.expression + (descriptor.ascending() ? " ASC" : " DESC");
        }
        // The primary key as last sort key gives rows with equal sort values a fixed order.
        order << "t0." + q(StoreSchema::kPrimaryKey) + " ASC";
    }
    QStringList selected;
    if (count) {
        selected << "COUNT(*)";
    } else {
        selected << "t0." + q(StoreSchema::kPrimaryKey);
        for (const QString& column : columns)
            selected << "t0." + q(column);
    }
    Query query;
    query.sql = QString("SELECT %1 FROM %2 t0").arg(selected.join(", "), q(m_entity.name()));
    if (!m_joins.isEmpty())
        query.sql += " " + m_joins.join(' ');
    query.sql += " WHERE " + where;
    if (!order.isEmpty())
        query.sql += " ORDER BY " + order.join(", ");
    // Joins were added while compiling; parameters were collected in text order of WHERE then
    // ORDER BY, and joins carry none, so the order holds.
    query.parameters = m_parameters;
    return query;
}
