#pragma once
// A transparent picture (ARGB32 premultiplied, all zero) of megabytes, made for drawing a text
// layer into at once. Its memory is mapped whole when it is made, in large pages where the system
// offers them: mapping it a small page at a time as the drawing first touches each one costs more
// than drawing the text. It goes back to the system when the last copy of the picture goes.
#include <QImage>
#include <QSize>

class ClearPicture {
public:
    // A null image when the memory cannot be had.
    static QImage make(const QSize& pixels, double devicePixelRatio);
};
