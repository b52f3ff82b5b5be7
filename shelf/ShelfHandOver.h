#pragma once
// What the shelf leaves with the application delegate when it opens a notebook, to come back to
// the same place when the notebook closes, and what the desk leaves for the closing book. Plain
// values that outlive the shelf controller.
#include <QPointF>
#include <QRectF>
#include <QString>

struct ShelfHandOver {
    bool hasShelfStateInfo = false;
    int pastShelfOrientation = 1; // 1 portrait or 4 landscape
    QRectF activeShelfItemFrame; // the cover picture in the book animation's coordinates
    QPointF shelfContentOffset;
    QString titleSearchKeyword;
    bool alwaysInPortraitStatus = false;
    bool isInverted = false;
};
