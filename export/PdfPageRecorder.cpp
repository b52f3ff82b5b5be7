/*
 * Hands all painting to a PdfRecordingEngine that it owns, and answers the device's metrics from
 * the page size in points times the scale, with the logical resolution of a 1 × 1 ARGB picture.
 * takeItems passes the engine's recorded items on.
 */
#include "export/PdfPageRecorder.h"

#include "export/PdfRecordingEngine.h"

#include <QImage>
#include <cmath>

PdfPageRecorder::PdfPageRecorder(const QSizeF& pagePoints, double scale)
    : m_pagePoints(pagePoints)
    , m_scale(scale)
    , m_engine(std::make_unique<PdfRecordingEngine>())
{
}

PdfPageRecorder::~PdfPageRecorder() = default;

QPaintEngine* PdfPageRecorder::paintEngine() const
{
    return m_engine.get();
}

std::vector<PdfPageItem> PdfPageRecorder::takeItems()
{
    return m_engine->takeItems();
}

int PdfPageRecorder::metric(PaintDeviceMetric metric) const
{
    // Fonts and sizes resolve as on a picture of the page.
    static const QImage picture(1, 1, QImage::Format_ARGB32_Premultiplied);
    switch (metric) {
    case PdmWidth:
        // Sizes round up, so a partly covered pixel counts whole: 595.28 points at scale 2 gives
        // 1190.56, so 1191.
        return int(std::ceil(m_pagePoints.width() * m_scale));
    case PdmHeight:
        return int(std::ceil(m_pagePoints.height() * m_scale));
    case PdmWidthMM:
        // Pixels over the picture's logical dots an inch, times 25.4 millimetres an inch.
        return int(m_pagePoints.width() * m_scale * 25.4 / picture.logicalDpiX());
    case PdmHeightMM:
        return int(m_pagePoints.height() * m_scale * 25.4 / picture.logicalDpiY());
    case PdmDevicePixelRatio:
        // The integer ratio drops any fraction: a scale of 2.5 gives 2.
        return int(m_scale);
    case PdmDevicePixelRatioScaled:
        return int(m_scale * devicePixelRatioFScale());
    case PdmDepth:
        return 32;
    case PdmNumColors:
        return INT_MAX;
    case PdmDpiX:
    case PdmPhysicalDpiX:
        return picture.logicalDpiX();
    case PdmDpiY:
    case PdmPhysicalDpiY:
        return picture.logicalDpiY();
    }
    return 0;
}
