#pragma once
// The page on the writing surface at one moment, as the desk hands it to its page store with a
// save or a turn: the store saves what it is given and never asks the desk back. Taken at the
// moment of the call (DeskViewController::pageSnapshot()), so a stroke that ends after it is not
// counted as saved by it, and a snapshot older than the page's last save is not stored over it.
#include "desk/PageWritingPositions.h"

#include <QImage>
#include <QPointF>
#include <QString>
#include <functional>
#include <optional>

class DeskPageSnapshot {
public:
    // The page the surface shows (the curl view's current page).
    int pageIndex = 0;
    // The surface changed since its last save.
    bool dirty = false;
    // The surface's ink image (getUIImage); taken when the page is dirty or a save is asked for.
    QImage image;
    // DeskPageStore::inkChanges() when the image was taken: the strokes journaled up to it are
    // in the image; a change after it keeps the surface dirty.
    quint64 inkChange = 0;
    // Stored with every saved page.
    PageWritingPositions writingPositions;
    // The origin of the zoom target rectangle while zoom mode is on.
    std::optional<QPointF> zoomTargetOrigin;
    // The paper last applied to the page view; a page stored for the first time takes it. Empty:
    // the notebook's paper.
    QString lastAppliedTheme;
    // The rendering of the page's text boxes; called by the save, only for a page that has some.
    std::function<QImage()> textLayerImage;
};
