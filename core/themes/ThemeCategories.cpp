/*
 * Builds category listings from maps of GUID to display name: it collects the bundle themes of one
 * category, looks up a bundle category's localised name, and orders GUIDs by name.
 */
#include "core/themes/ThemeCategories.h"

#include "platform/services/StringTable.h"

#include <algorithm>

QStringList ThemeCategories::sortedByName(const NamesByGUID& nameByGuid)
{
    QStringList guids;
    for (const auto& entry : nameByGuid)
        guids << entry.first;
    // Sorted by name without regard to case, with ties broken by GUID, so "art" under GUID b
    // follows "Art" under GUID a.
    std::stable_sort(guids.begin(), guids.end(), [&](const QString& a, const QString& b) {
        const int order = QString::compare(nameByGuid.at(a), nameByGuid.at(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return guids;
}

std::optional<QString> ThemeCategories::bundleCategoryName(
    const QVariantMap& bundleCategories, const QString& categoryGUID)
{
    const auto it = bundleCategories.constFind(categoryGUID);
    // An unknown GUID gives no value rather than an empty name.
    if (it == bundleCategories.constEnd())
        return std::nullopt;
    return localized(it->toString());
}

void ThemeCategories::addBundleThemes(NamesByGUID& names, const QVariantMap& bundleThemes,
    const QString& categoryGUID, const char* categoryKey, const char* nameKey)
{
    for (auto it = bundleThemes.constBegin(); it != bundleThemes.constEnd(); ++it) {
        const QVariantMap entry = it.value().toMap();
        // When the same key turns up again, its later name replaces the one already collected.
        if (entry.value(categoryKey).toString() == categoryGUID)
            names[it.key()] = entry.value(nameKey).toString();
    }
}
