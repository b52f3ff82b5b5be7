#pragma once
// The one-time content upgrades of older data, each recorded by a flag of the settings record:
// version 3 to 4 gives every shelf item the paper and cover themes of its classic paper number,
// version 5 to 6 removes the built-in user guide from the shelf and compacts the store file.
// An upgrade cut short runs again from its beginning at the next start. Main thread only.
#include <functional>

class PaperCatalogue;
class StoreStack;

class DataMigrations {
public:
    // Works on `stack` through the settings record that DataServices holds for it.
    explicit DataMigrations(StoreStack& stack);

    // Without one set, the catalogue handed to DataServices.
    void setPaperCatalogue(PaperCatalogue* catalogue) { m_papers = catalogue; }

    static bool isPending();
    // Runs the pending upgrades in order, then `startApp` (always).
    void startManualDataMigration(const std::function<void()>& startApp);
    void dataVersion3To4Migration();
    void dataVersion5To6Migration();
    void deleteUserGuide();

private:
    PaperCatalogue* papers() const;

    StoreStack& m_stack;
    PaperCatalogue* m_papers = nullptr;
};
