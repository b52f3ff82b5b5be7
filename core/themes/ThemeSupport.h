#pragma once
// Small pieces the three theme catalogues share: their bundle lists, colours kept as 0xRRGGBB
// numbers, and numbers read from property-list values.
#include "platform/objectstore/FetchRequest.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QVariant>
#include <optional>

class ApplicationDefaults;
class ManagedObject;
class ManagedObjectContext;
class StoreStack;

class ThemeSupport {
public:
    // A property list of the bundle by full file name; an empty map or list when it is missing or
    // not of that kind (reported once in the log).
    static QVariantMap bundleDictionary(const QString& fileName);
    static QVariantList bundleArray(const QString& fileName);

    // Red ((v >> 16) & 255) / 255, green ((v >> 8) & 255) / 255, blue (v & 255) / 255, alpha 1.
    static QColor colorFromHex(qint64 value);

    // Numbers of property lists and theme packs: integers and reals (also written as text); a
    // missing or unreadable value reads as 0.
    static qint64 integerValue(const QVariant& value);
    static float floatValue(const QVariant& value);
    // The same for optional attributes of stored rows: nothing when the value is missing; colours
    // keep their low 24 bits.
    static std::optional<float> optionalFloat(const QVariant& value);
    static std::optional<int> optionalColor(const QVariant& value);

    // Seconds since 1 January 2001, from the run loop's clock.
    static double now();
    // A theme row installed from a pack (creation type 0) no more than `seconds` ago.
    template <typename Row> static bool installedWithin(Row* row, double seconds)
    {
        if (!row || row->creationType() != 0)
            return false;
        const std::optional<double> installed = row->downloadDate();
        return installed && now() - *installed <= seconds;
    }

    // The shared store as DataServices holds it (none before the application has opened it:
    // then there are no stored themes and nothing is written).
    static StoreStack* store();
    // The open store's StoreStack::identity(); 0 without one.
    static quint64 storeIdentity();
    static ManagedObjectContext* context();
    static ApplicationDefaults* settings();
    // A default-theme setting read through `get`: `fallback` is stored (and committed) when it is
    // unset, and answered without a store. Saving without a store does nothing.
    using SettingGetter = QString (ApplicationDefaults::*)();
    using SettingSetter = void (ApplicationDefaults::*)(const QString&);
    static QString defaultTheme(SettingGetter get, SettingSetter set, const QString& fallback);
    static void saveDefaultTheme(SettingSetter set, const QString& guid);
    static QList<ManagedObject*> fetch(
        const QString& entity, const Predicate& predicate = {}, const QList<SortDescriptor>& sort = {});
    template <typename T>
    static QList<T*> fetchAs(const Predicate& predicate = {}, const QList<SortDescriptor>& sort = {})
    {
        QList<T*> typed;
        for (ManagedObject* object : fetch(T::kEntityName, predicate, sort))
            typed << static_cast<T*>(object);
        return typed;
    }
    template <typename T> static T* first(const Predicate& predicate)
    {
        const QList<T*> rows = fetchAs<T>(predicate);
        return rows.isEmpty() ? nullptr : rows.first();
    }
    static qint64 count(const QString& entity, const Predicate& predicate);
    static void commit();
    // Discards what the main context holds of the object (its next read comes from the store).
    static void refresh(ManagedObject* object);
};
