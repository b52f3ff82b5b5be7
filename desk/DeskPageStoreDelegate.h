#pragma once
// What the desk's page store reports to the desk (the controller owning the writing surface).
// The store asks nothing of it: every save and turn brings a DeskPageSnapshot. Called on the main
// thread only.
#include <QString>

class DeskPageStoreDelegate {
public:
    virtual ~DeskPageStoreDelegate() = default;

    // A save is due for the page on the surface (the quiet time after input has passed, or the
    // canvas changed without a stroke): the desk answers with DeskPageStore::saveDirtyPage().
    virtual void deskPageStoreSaveDue() = 0;
    // Page `index`'s ink is not stored (its save failed, now or before it was shown again): a
    // desk showing that page marks its surface changed, so that the next save stores it.
    virtual void deskPageStorePageUnsaved(int index) = 0;
    // Page `index` could not be saved. Its ink is kept (the page stays dirty, or its image waits
    // in memory for the next save); `message` is the localised text to show the user.
    virtual void deskPageStoreSaveFailed(int index, const QString& message) = 0;
    // A save created the stored page for `index` (the blank page past the last is now a page).
    virtual void deskPageStoreDidCreatePage(int index) { Q_UNUSED(index); }
};
