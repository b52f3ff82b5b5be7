#pragma once
// A paint device that records what a painter draws on one page (pictures, text, filled shapes)
// instead of drawing pixels, so that a page drawn by PageRenderer becomes PDF content: pictures
// stay pictures and text stays text. Its metrics are those of a picture of the page at `scale`
// pixels a point (so everything is laid out as on screen); coordinates are its device pixels.
#include "export/PdfPageItem.h"

#include <QPaintDevice>
#include <QSizeF>
#include <memory>
#include <vector>

class PdfRecordingEngine;

class PdfPageRecorder : public QPaintDevice {
public:
    PdfPageRecorder(const QSizeF& pagePoints, double scale);
    ~PdfPageRecorder() override;

    QPaintEngine* paintEngine() const override;
    double scale() const { return m_scale; }
    QSizeF pagePoints() const { return m_pagePoints; }
    // What was drawn, in order; the recorder starts empty again.
    std::vector<PdfPageItem> takeItems();

protected:
    int metric(PaintDeviceMetric metric) const override;

private:
    QSizeF m_pagePoints;
    double m_scale;
    std::unique_ptr<PdfRecordingEngine> m_engine;
};
