#pragma once
// Draws a picture under a perspective that turns it about an axis lying along a screen axis (a
// card turning about its vertical axis, on a screen upright or a quarter turn round). Every
// screen column (or row) then shows one column of the picture, scaled and shifted along it, so
// the drawing resamples line by line, with what the rasteriser's perspective drawing would do
// per pixel (bilinear sampling at pixel centres, the edges' coverage), into a buffer kept from
// frame to frame at the size the picture covers on the screen, and blits that buffer; where the
// painter draws into a picture at full opacity under a rectangular clip, straight into it. The
// rasteriser's own perspective fill of a whole-screen picture costs several times more.
#include <QImage>
#include <QRect>
#include <QRectF>
#include <QTransform>
#include <cstdint>
#include <optional>
#include <vector>

class QPainter;

class TurnedPictureDrawing {
public:
    // Draws `picture` stretched over `target` (painter coordinates) under the painter's
    // transform and returns true; returns false, drawing nothing, when that transform is not
    // such a turn or the painter draws into no picture (the caller then draws the usual way).
    bool draw(QPainter& painter, const QImage& picture, const QRectF& target);

    // How a transform from a picture's pixels to device pixels turns the picture about one of
    // its own axes: device line u shows the picture's column x(u); along it, device v follows
    // the picture's y linearly. Null when it does not.
    struct Lines {
        bool columns; // device columns show the picture's columns (else device rows do)
        double uA, uC; // u = (uA x + uC) / w
        double vA, vB, vC; // v = (vA x + vB y + vC) / w
        double wA, wC; // w = wA x + wC
    };
    static std::optional<Lines> linesOf(const QTransform& pictureToDevice, const QSize& picture);

    // Resamples `picture` into `out` (premultiplied ARGB, `stride` pixels a row), whose top-left
    // pixel is device pixel area.topLeft(): over what is there when blending, else replacing it
    // (pixels the picture does not cover become transparent).
    static void resample(
        const QImage& picture, const Lines& lines, const QRect& area, uint32_t* out, int stride, bool blend);

private:
    std::vector<uint32_t> m_buffer;
};
