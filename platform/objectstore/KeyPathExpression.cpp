/*
 * Builds the leaves of a predicate. Each operator fills a shared Predicate::Node with the key
 * path, the comparison type, its operand or list of operands and any options, then wraps the node
 * in a Predicate.
 */
#include "platform/objectstore/KeyPathExpression.h"

KeyPathExpression::KeyPathExpression(QString keyPath)
    : m_keyPath(std::move(keyPath))
{
    // "self" in any letter case becomes an empty key path, which stands for the object itself.
    if (m_keyPath.compare("self", Qt::CaseInsensitive) == 0)
        m_keyPath.clear();
}

Predicate KeyPathExpression::make(Predicate::Node::Type type, const PredicateValue& value, int options) const
{
    auto node = std::make_shared<Predicate::Node>();
    node->type = type;
    node->keyPath = m_keyPath;
    node->value = value;
    node->options = options;
    return Predicate(node);
}

Predicate KeyPathExpression::operator==(const PredicateValue& value) const
{
    return make(Predicate::Node::Equal, value);
}

Predicate KeyPathExpression::operator!=(const PredicateValue& value) const
{
    return make(Predicate::Node::NotEqual, value);
}

Predicate KeyPathExpression::contains(const QString& text, int options) const
{
    // A null text is replaced by an empty string so the node holds a string value; like, matches
    // and beginsWith do the same.
    return make(Predicate::Node::Contains, PredicateValue(text.isNull() ? QString("") : text), options);
}

Predicate KeyPathExpression::like(const QString& pattern, int options) const
{
    return make(Predicate::Node::Like, PredicateValue(pattern.isNull() ? QString("") : pattern), options);
}

Predicate KeyPathExpression::matches(const QString& text, int options) const
{
    return make(Predicate::Node::Matches, PredicateValue(text.isNull() ? QString("") : text), options);
}

Predicate KeyPathExpression::beginsWith(const QString& text, int options) const
{
    return make(Predicate::Node::BeginsWith, PredicateValue(text.isNull() ? QString("") : text), options);
}

Predicate KeyPathExpression::in(const QList<PredicateValue>& values) const
{
    // The list operators fill values instead of value and take no options.
    auto node = std::make_shared<Predicate::Node>();
    node->type = Predicate::Node::In;
    node->keyPath = m_keyPath;
    node->values = values;
    return Predicate(node);
}

Predicate KeyPathExpression::anyIn(const QList<PredicateValue>& values) const
{
    auto node = std::make_shared<Predicate::Node>();
    node->type = Predicate::Node::AnyIn;
    node->keyPath = m_keyPath;
    node->values = values;
    return Predicate(node);
}
