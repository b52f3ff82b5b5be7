#pragma once
// The main screen: 768 x 1024 points at scale 1 or 2. The scale is fixed before any view exists
// (command line, tests) and every image canvas, ink buffer and export follows it.
#include <QSizeF>

class Screen {
public:
    static int mainScale();
    static void setMainScale(int scale); // 1 or 2; anything else is taken as 2
    static QSizeF mainBounds() { return { 768, 1024 }; }
};
