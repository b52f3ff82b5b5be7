#pragma once
// Stores of older data versions, written by the data models of their time (the current model with
// the attributes and entities added since left out):
//   version 3: classic paper numbers only (no theme identifiers, no upgrade flags), a user guide
//     alone in a group, a notebook whose number lies outside the table, one without a number,
//     one never updated (lastUpdated 0); the settings record points at the first notebook.
//   version 5: theme identifiers set, the 3-to-4 flag set and no 5-to-6 flag yet; the user guide
//     shares a group with a notebook and is the active item.
#include "platform/objectstore/ManagedObjectModel.h"

#include <QString>
#include <memory>

class LegacyStoreFixture {
public:
    static std::shared_ptr<ManagedObjectModel> model(int dataVersion);
    // Writes the store file at `path` (its folder must exist). False with the reason in *error.
    static bool write(int dataVersion, const QString& path, QString* error);

    // What the fixtures hold, for the checks.
    static constexpr double kPageTimes[] = { 100, 200, 300 };
    static constexpr double kBetaLastUpdated = 5000;
};
