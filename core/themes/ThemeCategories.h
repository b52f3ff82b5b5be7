#pragma once
// The category lists of the cover and paper catalogues: the bundle's categories and themes joined
// with the category rows and theme rows that packs stored. A bundle entry wins over a row of the
// same GUID; lists of GUIDs sort by name.
#include "core/themes/ThemeSupport.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"

#include <QStringList>
#include <QVariantMap>
#include <map>

class ThemeCategories {
public:
    using NamesByGUID = std::map<QString, QString>;

    // GUIDs by their names, case-insensitively; equal names by GUID, so the order is stable.
    static QStringList sortedByName(const NamesByGUID& nameByGuid);

    // Every category's name by GUID: the stored rows', then the bundle's (its string-table key, not
    // the translation, so the order does not change with the language).
    template <typename CategoryRow> static NamesByGUID categoryNames(const QVariantMap& bundleCategories)
    {
        NamesByGUID names;
        for (CategoryRow* row : ThemeSupport::fetchAs<CategoryRow>())
            names[row->categoryGUID()] = row->categoryName();
        for (auto it = bundleCategories.constBegin(); it != bundleCategories.constEnd(); ++it)
            names[it.key()] = it.value().toString();
        return names;
    }

    // The stored category's name; a null string when no row has the GUID.
    template <typename CategoryRow> static QString storedCategoryName(const QString& categoryGUID)
    {
        CategoryRow* row = ThemeSupport::first<CategoryRow>(Predicate::key(CategoryRow::Keys::categoryGUID) == categoryGUID);
        return row ? row->categoryName() : QString();
    }

    // The display name: the bundle's, translated, else the stored row's.
    template <typename CategoryRow>
    static QString categoryName(const QVariantMap& bundleCategories, const QString& categoryGUID)
    {
        if (const std::optional<QString> name = bundleCategoryName(bundleCategories, categoryGUID))
            return *name;
        return storedCategoryName<CategoryRow>(categoryGUID);
    }

    // The themes listed under the category, sorted by name: stored rows of it (their GUID and name
    // read through `guidOf` and `nameOf`) and the bundle's entries whose `categoryKey` names it (by
    // their `nameKey`).
    template <typename ThemeRow>
    static QStringList themesForCategory(const QString& categoryGUID, const QVariantMap& bundleThemes,
        const char* categoryKey, const char* nameKey, QString (ThemeRow::*guidOf)(),
        QString (ThemeRow::*nameOf)())
    {
        NamesByGUID names;
        for (ThemeRow* row : ThemeSupport::fetchAs<ThemeRow>(Predicate::key(ThemeRow::Keys::categoryGUID) == categoryGUID))
            names[(row->*guidOf)()] = (row->*nameOf)();
        addBundleThemes(names, bundleThemes, categoryGUID, categoryKey, nameKey);
        return sortedByName(names);
    }

    // The category an installed pack is listed under: a bundle category as it is, else a stored
    // row (made when missing) that takes the pack's name for it. Commits.
    template <typename CategoryRow>
    static QString savePackCategory(ManagedObjectContext* context, const QVariantMap& bundleCategories,
        const QString& categoryGUID, const QString& categoryName)
    {
        if (bundleCategories.contains(categoryGUID))
            return categoryGUID;
        CategoryRow* row = ThemeSupport::first<CategoryRow>(Predicate::key(CategoryRow::Keys::categoryGUID) == categoryGUID);
        if (!row) {
            row = context->insertNewObject<CategoryRow>(CategoryRow::kEntityName);
            row->setCategoryGUID(categoryGUID);
        }
        row->setCategoryName(categoryName);
        ThemeSupport::commit();
        return row->categoryGUID();
    }

private:
    static std::optional<QString> bundleCategoryName(
        const QVariantMap& bundleCategories, const QString& categoryGUID);
    static void addBundleThemes(NamesByGUID& names, const QVariantMap& bundleThemes,
        const QString& categoryGUID, const char* categoryKey, const char* nameKey);
};
