#pragma once
// The paint engine behind PdfPageRecorder: keeps the painter's state and turns each drawing call
// into a PdfPageItem. Text items are shaped again with their font (QTextLayout), which gives the
// same glyphs at the same places as on screen, and the text each glyph stands for.
#include "export/PdfPageItem.h"

#include <QGlyphRun>
#include <QPaintEngine>
#include <vector>

class PdfRecordingEngine : public QPaintEngine {
public:
    PdfRecordingEngine();

    bool begin(QPaintDevice* device) override;
    bool end() override;
    void updateState(const QPaintEngineState& state) override;
    void drawPixmap(const QRectF& target, const QPixmap& pixmap, const QRectF& source) override;
    void drawImage(const QRectF& target, const QImage& image, const QRectF& source,
        Qt::ImageConversionFlags flags = Qt::AutoColor) override;
    void drawTextItem(const QPointF& origin, const QTextItem& textItem) override;
    void drawPath(const QPainterPath& path) override;
    void drawRects(const QRectF* rects, int count) override;
    void drawPolygon(const QPointF* points, int count, PolygonDrawMode mode) override;
    Type type() const override { return QPaintEngine::User; }

    std::vector<PdfPageItem> takeItems();

private:
    void fillPath(const QPainterPath& path, const QColor& colour);
    // Glyphs of a face without outlines (colour emoji) go in as a picture of them.
    void recordAsPicture(const QGlyphRun& run, const QPointF& shift);

    std::vector<PdfPageItem> m_items;
    QTransform m_transform;
    QPen m_pen;
    QBrush m_brush;
    double m_opacity = 1;
};
