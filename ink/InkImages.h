#pragma once
// The two image utilities the ink engine needs. They stand in until the shared bundle loader and
// image utilities are available, and are switched to them then; nothing else here loads images.
#include <QImage>
#include <QString>

namespace InkImages {
// A bundle image by file name ("particle.png"), the "@2x" variant on a screen of scale 2 when
// there is one; its device pixel ratio is its scale. Null when missing or unreadable.
QImage imageFromFile(const QString& name);
// The image redrawn at twice its pixel size with smooth interpolation.
QImage scaleUpTo2x(const QImage& image);
} // namespace InkImages
