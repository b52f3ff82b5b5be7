#pragma once
// Paper drawing shared by the paper generator and the covers' back pages.
#include "ThemeDefinitions.h"

#include <QColor>
#include <QPainter>
#include <functional>

namespace paperart {

enum class PageUse { Screen, Export };

QColor faceColour(themes::PaperColour colour);

// One 736 x 924 page in points. Screen pages have rounded, transparent corners and a shade along
// the binding; export backgrounds are square and opaque. `unit` is the thinnest line drawn (in page
// points), raised for pictures drawn much smaller than the page.
void drawPage(QPainter& p, const themes::PaperDef& paper, PageUse use, double unit);

// The 194 x 241 thumbnail: a drop shadow and `page` drawn (in page points) into (5, 2, 184, 231).
void drawThumbnailFrame(QPainter& p, const std::function<void(QPainter&)>& page);

} // namespace paperart
