/*
 * Builds immutable trees of shared Predicate::Node values and renders them as text; && and ! wrap
 * existing subtrees without copying them, and a True node acts as the identity for AND.
 */
#include "platform/objectstore/Predicate.h"

#include "platform/objectstore/KeyPathExpression.h"

#include <QStringList>

Predicate::Predicate()
    : m_node(std::make_shared<Node>())
{
}

// A null node becomes True, so m_node is never null and node() and matchesEverything() can
// dereference it unchecked.
Predicate::Predicate(std::shared_ptr<const Node> node)
    : m_node(node ? std::move(node) : std::make_shared<Node>())
{
}

KeyPathExpression Predicate::key(const QString& keyPath)
{
    return KeyPathExpression(keyPath);
}

KeyPathExpression Predicate::self()
{
    return KeyPathExpression(QString());
}

// True on either side is dropped: Predicate() && p returns p itself, so chains started from
// Predicate() gain no True leaf.
Predicate Predicate::operator&&(const Predicate& other) const
{
    if (matchesEverything())
        return other;
    if (other.matchesEverything())
        return *this;
    auto node = std::make_shared<Node>();
    node->type = Node::And;
    node->left = m_node;
    node->right = other.m_node;
    return Predicate(node);
}

// No shortcut here: !Predicate() is a Not over True and matches nothing.
Predicate Predicate::operator!() const
{
    auto node = std::make_shared<Node>();
    node->type = Node::Not;
    node->left = m_node;
    return Predicate(node);
}

namespace {
QString describe(const Predicate::Node& node)
{
    const QString key = node.keyPath.isEmpty() ? QStringLiteral("SELF") : node.keyPath;
    // Options are compared whole: 3 prints [cd], 1 prints [c], and any other non-zero value, such
    // as 2, prints [d].
    const QString flags = node.options == 0                   ? QString()
        : node.options == Predicate::CaseDiacriticInsensitive ? QStringLiteral("[cd]")
        : node.options == Predicate::CaseInsensitive          ? QStringLiteral("[c]")
                                                              : QStringLiteral("[d]");
    auto list = [&] {
        QStringList parts;
        for (const auto& v : node.values)
            parts << v.description();
        return "{" + parts.join(", ") + "}";
    };
    switch (node.type) {
    case Predicate::Node::True:
        return "TRUEPREDICATE";
    case Predicate::Node::And:
        return "(" + describe(*node.left) + " AND " + describe(*node.right) + ")";
    case Predicate::Node::Not:
        return "NOT " + describe(*node.left);
    case Predicate::Node::Equal:
        return key + " == " + node.value.description();
    case Predicate::Node::NotEqual:
        return key + " != " + node.value.description();
    case Predicate::Node::Contains:
        return key + " CONTAINS" + flags + " " + node.value.description();
    case Predicate::Node::Like:
        return key + " LIKE" + flags + " " + node.value.description();
    case Predicate::Node::Matches:
        // Matches prints as == with its flags; with no options it reads the same as Equal.
        return key + " ==" + flags + " " + node.value.description();
    case Predicate::Node::BeginsWith:
        return key + " BEGINSWITH" + flags + " " + node.value.description();
    case Predicate::Node::In:
        return key + " IN " + list();
    case Predicate::Node::AnyIn:
        return "ANY " + key + " IN " + list();
    }
    return {};
}
} // namespace

QString Predicate::description() const
{
    return describe(*m_node);
}
