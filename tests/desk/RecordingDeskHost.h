#pragma once
// Records what the desk asks of the application, with the values it passes.
#include "desk/DeskHost.h"

#include <QImage>
#include <QStringList>

struct RecordingDeskHost : DeskHost {
    void setBookClosingOrientation(bool inverted, bool upright) override
    {
        log << QStringLiteral("orientation %1 %2").arg(inverted).arg(upright);
    }
    void setPageImageForBookClosing(const QImage& image) override
    {
        closingImage = image;
        log << QStringLiteral("closing image %1").arg(image.isNull() ? "none" : "set");
    }
    void removeSearchCache(const QString& key) override { log << "forget " + key.section('/', -2); }
    void switchToShelf() override { log << "shelf"; }
    void dismissVisibleActionSheet() override { log << "dismiss action sheet"; }
    QStringList log;
    QImage closingImage;
};
