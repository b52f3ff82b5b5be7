#pragma once
// The theme a GUID-keyed catalogue has current: its GUID and either its bundle entry or its stored
// row. A stored row is read only while the store it came from is still the open one, known by the
// store's identity (a later store may live at the same address).
#include "core/themes/ThemeSupport.h"
#include "platform/objectstore/KeyPathExpression.h"

#include <QString>
#include <QVariantMap>
#include <optional>

template <typename Row> class SelectedTheme {
public:
    // The current GUID; empty before the first selection.
    QString guid() const { return m_guid.value_or(QString()); }
    bool isSelected(const QString& guid) const { return m_guid && *m_guid == guid; }

    // Makes the GUID current: the bundle's entry of it, else the stored row whose `guidKey` holds
    // it. False when neither knows it (the GUID is current all the same, with nothing behind it).
    bool select(const QString& guid, const QVariantMap& bundleThemes, const char* guidKey)
    {
        m_guid = guid;
        m_row = nullptr;
        const auto entry = bundleThemes.constFind(guid);
        if (entry != bundleThemes.constEnd()) {
            m_attributes = entry->toMap();
            return true;
        }
        m_attributes.reset();
        if (Row* row = ThemeSupport::first<Row>(Predicate::key(guidKey) == guid)) {
            m_row = row;
            m_storeIdentity = ThemeSupport::storeIdentity();
            return true;
        }
        return false;
    }

    // The stored row; none for a built-in theme.
    Row* row()
    {
        // A row of a store that has since been replaced is not ours to read.
        if (m_row && m_storeIdentity != ThemeSupport::storeIdentity())
            m_row = nullptr;
        return m_row;
    }

    // An attribute of the built-in theme's entry; invalid for a stored theme.
    QVariant attribute(const char* key) const { return m_attributes ? m_attributes->value(key) : QVariant(); }

    // Nothing current: the next selection starts afresh.
    void clear()
    {
        m_guid.reset();
        m_attributes.reset();
        m_row = nullptr;
        m_storeIdentity = 0;
    }

private:
    std::optional<QString> m_guid;
    Row* m_row = nullptr;
    quint64 m_storeIdentity = 0; // of the store m_row belongs to
    std::optional<QVariantMap> m_attributes;
};
