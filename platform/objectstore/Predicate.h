#pragma once
// A fetch condition built from typed pieces and compiled to parameterised SQL:
//   Predicate::key("shelfItem") == notebook && Predicate::key("pageIndex") == 3
//   Predicate::key("title").contains(text, Predicate::CaseDiacriticInsensitive)
//   Predicate::key("tagName").like(pattern, Predicate::CaseDiacriticInsensitive)  // * and ? are wildcards
//   Predicate::key("tagName").matches(name, Predicate::CaseDiacriticInsensitive)  // whole text, folded
//   Predicate::key("tagName").beginsWith(text, Predicate::CaseDiacriticInsensitive)
//   Predicate::self().in(objects), Predicate::key("tags").anyIn(tags), !predicate
// Key paths may pass through to-one relationships ("page.shelfItem"). "== nullptr" tests for
// "not set"; "!=" is true for an unset value. No user text ever becomes SQL.
#include "platform/objectstore/PredicateValue.h"

#include <QList>
#include <QString>
#include <memory>

class KeyPathExpression;

class Predicate {
public:
    enum Option {
        CaseInsensitive = 1,
        DiacriticInsensitive = 2,
        CaseDiacriticInsensitive = 3,
    };

    struct Node {
        enum Type { True, And, Not, Equal, NotEqual, Contains, Like, Matches, BeginsWith, In, AnyIn };
        Type type = True;
        QString keyPath; // empty for the object itself
        PredicateValue value;
        QList<PredicateValue> values;
        int options = 0;
        std::shared_ptr<const Node> left;
        std::shared_ptr<const Node> right;
    };

    Predicate(); // matches every object
    explicit Predicate(std::shared_ptr<const Node> node);

    static KeyPathExpression key(const QString& keyPath);
    static KeyPathExpression self();

    Predicate operator&&(const Predicate& other) const;
    Predicate operator!() const;

    const Node& node() const { return *m_node; }
    bool matchesEverything() const { return m_node->type == Node::True; }
    QString description() const;

private:
    std::shared_ptr<const Node> m_node;
};
