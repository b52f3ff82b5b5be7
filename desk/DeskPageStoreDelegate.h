#pragma once
// What the desk's page store asks of the desk (the controller owning the writing surface), and
// what it reports back. Called on the main thread only.
#include "desk/PageWritingPositions.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <optional>

class DeskPageStoreDelegate {
public:
    virtual ~DeskPageStoreDelegate() = default;

    // --- the page on the writing surface
    // The curl view's current page index.
    virtual int deskPageStoreCurrentPageIndex() = 0;
    // The writing surface's dirty flag and its ink image now (getUIImage).
    virtual bool deskPageStoreIsDirty() = 0;
    virtual void deskPageStoreSetDirty(bool dirty) = 0;
    virtual QImage deskPageStoreCurrentImage() = 0;
    // The surface's writing positions, stored with every saved page.
    virtual PageWritingPositions deskPageStoreWritingPositions() = 0;
    // The origin of the zoom target rectangle while zoom mode is on; nothing otherwise.
    virtual std::optional<QPointF> deskPageStoreZoomTargetOrigin() { return std::nullopt; }
    // The paper last applied to the page view (the one shown on the page being saved); a page
    // stored for the first time takes it. Empty: the notebook's paper.
    virtual QString deskPageStoreLastAppliedTheme() { return {}; }
    // The rendering of page `index`'s text boxes; asked only for pages that have some.
    virtual QImage deskPageStoreTextLayerImage(int index)
    {
        Q_UNUSED(index);
        return {};
    }

    // --- reports
    // Page `index` could not be saved. Its ink is kept (the page stays dirty, or its image waits
    // in memory for the next save); `message` is the localised text to show the user.
    virtual void deskPageStoreSaveFailed(int index, const QString& message) = 0;
    // A save created the stored page for `index` (the blank page past the last is now a page).
    virtual void deskPageStoreDidCreatePage(int index) { Q_UNUSED(index); }
};
