#pragma once
// Page images in and out of the layers: upright QImages (device pixels, premultiplied RGBA) on the
// caller's side, GL row order (bottom row first) on the layers' side. Rectangles are clipped to the
// page; what lies off it reads transparent and is never written.
#include "ink/PageGeometry.h"

#include <QImage>
#include <QRectF>

class InkLayers;
class StampBatch;

class PageImages {
public:
    PageImages(const PageGeometry& page, InkLayers& layers, StampBatch& stamps);

    // The canvas in the rectangle at `origin` (GL pixels), upright when `transform`, with the text
    // layer over it when `withText`. Pending stamps land first.
    QImage read(QPointF origin, int32_t width, int32_t height, bool transform, bool withText);
    // The image stretched over the rectangle at `origin` (flipped when `transform`) replaces the
    // canvas there; false when there is no image or no memory.
    bool load(const QImage& image, QPointF origin, int32_t width, int32_t height, bool transform);
    // The GL rectangle an image put in view rectangle `r` fills (before clipping to the page).
    QRect placementRect(const QRectF& r) const;
    // The whole-pixel GL rectangle enclosing view rectangle `r`.
    QRect enclosingRect(const QRectF& r) const;
    // The canvas patch `old` of `inside` with the image stretched over `placed` in source-over.
    QImage drawOver(const QImage& old, const QRect& inside, const QImage& image, const QRect& placed) const;
    void putText(const QImage& image);
    // The paper shown under the ink; the same pictures as the paper shown make nothing again.
    void putPaper(const QImage& paper, const QImage& coverCorner, const QImage& paperCorner);

    // The image stretched to width x height in premultiplied RGBA, flipped when asked; nothing when
    // memory runs out.
    static QImage bitmapFromImage(const QImage& image, int width, int height, bool flip);

private:
    QImage paperBitmap(const QImage& paper, const QImage& coverCorner, const QImage& paperCorner) const;
    static size_t cornersHash(const QImage& coverCorner, const QImage& paperCorner);

    PageGeometry m_page;
    InkLayers& m_layers;
    StampBatch& m_stamps;
};
