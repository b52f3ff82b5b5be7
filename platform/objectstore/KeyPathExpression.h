#pragma once
// The left side of a predicate: a key path of the fetched entity, or the object itself.
#include "platform/objectstore/Predicate.h"

class KeyPathExpression {
public:
    explicit KeyPathExpression(QString keyPath);

    Predicate operator==(const PredicateValue& value) const;
    Predicate operator!=(const PredicateValue& value) const;
    // Substring and wildcard matches of a string attribute; options are Predicate::Option flags.
    Predicate contains(const QString& text, int options = 0) const;
    Predicate like(const QString& pattern, int options = 0) const;
    // The whole text equals, or begins with, the given text after folding both by the options;
    // no character of the text is a wildcard.
    Predicate matches(const QString& text, int options = 0) const;
    Predicate beginsWith(const QString& text, int options = 0) const;

    Predicate in(const QList<PredicateValue>& values) const;
    template <typename Container> Predicate in(const Container& container) const
    {
        return in(toValues(container));
    }
    // The to-many relationship at the key path holds at least one of the values.
    Predicate anyIn(const QList<PredicateValue>& values) const;
    template <typename Container> Predicate anyIn(const Container& container) const
    {
        return anyIn(toValues(container));
    }

private:
    template <typename Container> static QList<PredicateValue> toValues(const Container& container)
    {
        QList<PredicateValue> values;
        for (const auto& item : container)
            values << PredicateValue(item);
        return values;
    }
    Predicate make(Predicate::Node::Type type, const PredicateValue& value, int options = 0) const;

    QString m_keyPath;
};
