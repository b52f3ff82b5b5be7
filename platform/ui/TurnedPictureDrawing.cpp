#include "platform/ui/TurnedPictureDrawing.h"

#include <QPaintEngine>
#include <QPainter>
#include <QThread>
#include <QThreadPool>
#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Named: the library compiles in batches, where unnamed helpers of other files would clash.
namespace turned_picture {

// A premultiplied ARGB pixel with its four channels 16 bits apart, so one multiply weighs all.
inline uint64_t spread(uint32_t p)
{
    return (p & 0x00ff00ffu) | (uint64_t(p & 0xff00ff00u) << 24);
}

inline uint32_t pack(uint64_t q)
{
    return uint32_t(q & 0x00ff00ffu) | uint32_t((q >> 24) & 0xff00ff00u);
}

constexpr uint64_t kLanes = 0x00ff00ff00ff00ffull;
constexpr uint64_t kHalf = 0x0080008000800080ull;

// a towards b by f / 256 (f in 0..256), rounded.
inline uint64_t mix(uint64_t a, uint64_t b, uint32_t f)
{
    return ((a * (256 - f) + b * f + kHalf) >> 8) & kLanes;
}

inline uint64_t weigh(uint64_t a, uint32_t f)
{
    return ((a * f + kHalf) >> 8) & kLanes;
}

// src over dst, both premultiplied.
inline uint32_t over(uint32_t src, uint32_t dst)
{
    const uint32_t alpha = src >> 24;
    if (alpha == 255)
        return src;
    if (alpha == 0)
        return dst;
    uint64_t t = spread(dst) * (255 - alpha);
    t = ((t + ((t >> 8) & kLanes) + kHalf) >> 8) & kLanes;
    return src + pack(t);
}

inline void put(uint32_t* out, uint32_t pixel, bool blend)
{
    *out = blend ? over(pixel, *out) : pixel;
}

inline uint32_t weight256(double fraction)
{
    return uint32_t(std::clamp(std::lround(fraction * 256), 0l, 256l));
}

// The overlap of the pixel [i, i + 1) with [lo, hi).
inline double overlap(int i, double lo, double hi)
{
    return std::min(i + 1.0, hi) - std::max(double(i), lo);
}

// One device line of the picture: its source columns x0 and x0 + 1 and their mix, the pixels of
// the line it covers (first..last, counted from the area's edge), the picture's row at pixel 0
// and the rows per pixel along the line (32 fraction bits), and the coverage of the line's
// pixels (0..256: the first, the last, those between).
struct DeviceLine {
    int x0 = 0;
    uint32_t fx = 0;
    int first = 0, last = -1;
    int64_t y = 0, dy = 0;
    uint32_t coverFirst = 0, coverLast = 0, cover = 0;
};

constexpr double kOne = 4294967296.0;

DeviceLine lineAt(const TurnedPictureDrawing::Lines& l, int u, double uLow, double uHigh, int v0, int count,
    const QSize& picture)
{
    DeviceLine line;
    const double uc = u + 0.5;
    const double x = (l.uC - uc * l.wC) / (uc * l.wA - l.uA);
    const double w = l.wA * x + l.wC;
    line.cover = weight256(overlap(u, uLow, uHigh));
    if (line.cover == 0 || !std::isfinite(x))
        return line;
    // The rasteriser samples at the pixel's centre and keeps to the edge pixels; the last
    // column is read as all of x0 + 1.
    const int width = picture.width();
    const double sx = std::clamp(x - 0.5, 0.0, width - 1.0);
    line.x0 = std::min(int(sx), width - 2);
    line.fx = weight256(sx - line.x0);
    const double vAt0 = (l.vA * x + l.vC) / w;
    const double vAtH = (l.vA * x + l.vB * picture.height() + l.vC) / w;
    const double vLow = std::min(vAt0, vAtH), vHigh = std::max(vAt0, vAtH);
    line.first = std::max(0, int(std::floor(vLow)) - v0);
    line.last = std::min(count - 1, int(std::ceil(vHigh)) - 1 - v0);
    const double yPerV = w / l.vB;
    line.y = std::llround(((v0 + 0.5 - vAt0) * yPerV - 0.5) * kOne);
    line.dy = std::llround(yPerV * kOne);
    line.coverFirst = (weight256(overlap(v0 + line.first, vLow, vHigh)) * line.cover + 128) >> 8;
    line.coverLast = (weight256(overlap(v0 + line.last, vLow, vHigh)) * line.cover + 128) >> 8;
    return line;
}

// Bilinear sampling of the picture down one device line, as the rasteriser samples.
class LineSampler {
public:
    explicit LineSampler(const QImage& picture)
        : m_bits(reinterpret_cast<const uint32_t*>(picture.constBits()))
        , m_rowPixels(int(picture.bytesPerLine() / 4))
        , m_lastRow(int64_t(picture.height() - 1) << 32)
    {
    }

    // Pixels from..to of the line (all covered by the picture) into out, step pixels apart,
    // over what is there when blending.
    void run(const DeviceLine& line, int from, int to, uint32_t* out, int step, bool blend) const
    {
        // Above the first row and below the last the edge row is read whole; between them
        // no pixel needs clamping.
        int i = from;
        int64_t y = line.y + int64_t(from) * line.dy;
        for (; i <= to && !inside(y); ++i, y += line.dy, out += step)
            put(out, clamped(line, y), blend);
        int inner = to;
        while (inner >= i && !inside(line.y + int64_t(inner) * line.dy))
            --inner;
        const uint32_t* column = m_bits + line.x0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        const __m128i half = _mm_set1_epi16(128);
        const __m128i left = _mm_set1_epi16(short(256 - line.fx));
        const __m128i right = _mm_set1_epi16(short(line.fx));
        const auto* weights = rowWeights();
        const int64_t rowBytes = int64_t(m_rowPixels) * 4;
        for (; i <= inner; ++i, y += line.dy, out += step) {
            const auto* top = reinterpret_cast<const char*>(column) + (y >> 32) * rowBytes;
            const __m128i* w = weights[rowMix(y)];
            const __m128i t = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top)), zero);
            const __m128i b = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(top + rowBytes)), zero);
            // Down: both columns at once; then across: the left half by 256 - fx, the right by fx.
            const __m128i v
                = _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(t, w[0]), _mm_mullo_epi16(b, w[1])), half), 8);
            const __m128i h = _mm_add_epi16(_mm_mullo_epi16(v, left), _mm_mullo_epi16(_mm_srli_si128(v, 8), right));
            const __m128i p = _mm_srli_epi16(_mm_add_epi16(h, half), 8);
            put(out, uint32_t(_mm_cvtsi128_si32(_mm_packus_epi16(p, p))), blend);
        }
#else
        for (; i <= inner; ++i, y += line.dy, out += step)
            put(out, sample(column + (y >> 32) * m_rowPixels, line.fx, rowMix(y)), blend);
#endif
        for (; i <= to; ++i, y += line.dy, out += step)
            put(out, clamped(line, y), blend);
    }

    // The i-th pixel of the line, wherever it lies.
    uint32_t at(const DeviceLine& line, int i) const { return clamped(line, line.y + int64_t(i) * line.dy); }

private:
    bool inside(int64_t y) const { return y >= 0 && y < m_lastRow; }
    // The lower row's weight (0..256) from the fraction of y, rounded.
    static uint32_t rowMix(int64_t y) { return uint32_t(((y & 0xffffffffll) + (int64_t(1) << 23)) >> 24); }

    uint32_t sample(const uint32_t* top, uint32_t fx, uint32_t fy) const
    {
        const uint64_t upper = mix(spread(top[0]), spread(top[1]), fx);
        const uint64_t lower = mix(spread(top[m_rowPixels]), spread(top[m_rowPixels + 1]), fx);
        return pack(mix(upper, lower, fy));
    }

    uint32_t clamped(const DeviceLine& line, int64_t y) const
    {
        const int64_t c = std::clamp(y, int64_t(0), m_lastRow);
        const int64_t row = std::min(c >> 32, (m_lastRow >> 32) - 1);
        const uint32_t fy = uint32_t((c - (row << 32) + (int64_t(1) << 23)) >> 24);
        return sample(m_bits + line.x0 + row * m_rowPixels, line.fx, fy);
    }

#if defined(__SSE2__)
    // For each mix down a column (0..256), the weights of the upper and the lower row.
    static const __m128i (*rowWeights())[2]
    {
        static const auto table = [] {
            std::vector<std::array<__m128i, 2>> weights(257);
            for (int f = 0; f <= 256; ++f)
                weights[size_t(f)] = { _mm_set1_epi16(short(256 - f)), _mm_set1_epi16(short(f)) };
            return weights;
        }();
        return reinterpret_cast<const __m128i(*)[2]>(table.data());
    }
#endif

    const uint32_t* m_bits;
    int m_rowPixels;
    int64_t m_lastRow;
};

// Pixels from..to of a device line: the picture where it covers them; elsewhere transparent,
// or left as they are when blending.
void fillLine(const LineSampler& sampler, const DeviceLine& line, int from, int to, uint32_t* out, int step,
    bool blend)
{
    const int first = std::max(from, line.first);
    const int last = std::min(to, line.last);
    const bool none = line.cover == 0 || first > last;
    if (!blend) {
        for (int i = from; i <= std::min(to, none ? to : first - 1); ++i)
            out[int64_t(i) * step] = 0;
        for (int i = std::max(from, none ? to + 1 : last + 1); i <= to; ++i)
            out[int64_t(i) * step] = 0;
    }
    if (none)
        return;
    // The picture's ends along the line and its sides across it cover their pixels in part.
    const auto part = [&](int i, uint32_t weight) {
        put(out + int64_t(i) * step, pack(weigh(spread(sampler.at(line, i)), weight)), blend);
    };
    if (line.cover < 256) {
        for (int i = first; i <= last; ++i)
            part(i, i == line.first ? line.coverFirst : i == line.last ? line.coverLast : line.cover);
        return;
    }
    int a = first, b = last;
    if (a == line.first)
        part(a++, line.coverFirst);
    if (b == line.last && b >= a)
        part(b--, line.coverLast);
    if (a <= b)
        sampler.run(line, a, b, out + int64_t(a) * step, step, blend);
}

// One resampling, cut into bands of device lines that the drawing thread and a few helpers
// take one at a time. A helper that starts late finds no band left and touches nothing else.
class Job {
public:
    Job(const QImage& picture, std::vector<DeviceLine> lines, uint32_t* out, int alongStep, int acrossStep,
        int count, bool blend)
        : m_sampler(picture)
        , m_lines(std::move(lines))
        , m_out(out)
        , m_alongStep(alongStep)
        , m_acrossStep(acrossStep)
        , m_count(count)
        , m_bands(int((m_lines.size() + kAcross - 1) / kAcross))
        , m_blend(blend)
    {
    }

    int bands() const { return m_bands; }

    void work()
    {
        for (int band = m_next++; band < m_bands; band = m_next++) {
            draw(band);
            if (++m_done == m_bands) {
                { const std::lock_guard lock(m_mutex); }
                m_finished.notify_all();
            }
        }
    }

    void waitForAll()
    {
        std::unique_lock lock(m_mutex);
        m_finished.wait(lock, [this] { return m_done.load() == m_bands; });
    }

private:
    // In tiles: down a device column the picture's rows are each a page of memory apart, and
    // along a device row they differ with each column's depth.
    static constexpr int kAcross = 64, kAlong = 32;

    void draw(int band) const
    {
        const int a = band * kAcross;
        const int aEnd = std::min(int(m_lines.size()), a + kAcross);
        for (int b = 0; b < m_count; b += kAlong) {
            const int bLast = std::min(m_count, b + kAlong) - 1;
            for (int u = a; u < aEnd; ++u)
                fillLine(m_sampler, m_lines[size_t(u)], b, bLast, m_out + int64_t(u) * m_acrossStep, m_alongStep,
                    m_blend);
        }
    }

    const LineSampler m_sampler;
    const std::vector<DeviceLine> m_lines;
    uint32_t* const m_out;
    const int m_alongStep, m_acrossStep, m_count, m_bands;
    const bool m_blend;
    std::atomic<int> m_next { 0 };
    std::atomic<int> m_done { 0 };
    std::mutex m_mutex;
    std::condition_variable m_finished;
};

QThreadPool& helpers()
{
    static QThreadPool* pool = [] {
        auto* p = new QThreadPool;
        p->setMaxThreadCount(std::clamp(QThread::idealThreadCount() - 1, 1, 3));
        p->setExpiryTimeout(-1);
        return p;
    }();
    return *pool;
}

// Runs the job here and on the helpers that are free now.
void shareOut(const std::shared_ptr<Job>& job)
{
    QThreadPool& pool = helpers();
    for (int i = 1; i < std::min(job->bands(), pool.maxThreadCount() + 1); ++i)
        if (!pool.tryStart([job] { job->work(); }))
            break;
    job->work();
    job->waitForAll();
}

// Where the painter draws: its picture, the device rectangle it may draw on (in device pixels),
// and whether the drawing may go straight into the picture (a rectangular clip on whole pixels,
// full opacity, drawn over, a format of 32-bit premultiplied pixels).
struct DeviceTarget {
    QImage* image = nullptr;
    QRect area;
    bool direct = false;
};

DeviceTarget deviceTarget(QPainter& painter)
{
    DeviceTarget target;
    QPaintEngine* engine = painter.paintEngine();
    QPaintDevice* device = engine ? engine->paintDevice() : nullptr;
    if (!device || device->devType() != QInternal::Image)
        return target;
    target.image = static_cast<QImage*>(device);
    target.area = target.image->rect();
    const QImage::Format format = target.image->format();
    target.direct = painter.opacity() >= 1 && painter.compositionMode() == QPainter::CompositionMode_SourceOver
        && (format == QImage::Format_ARGB32_Premultiplied || format == QImage::Format_RGB32);
    if (painter.hasClipping()) {
        painter.save();
        painter.resetTransform();
        const QRectF clip = painter.deviceTransform().mapRect(painter.clipBoundingRect());
        if (target.direct) {
            const auto whole = [](double v) { return std::abs(v - std::round(v)) < 1e-6; };
            target.direct = whole(clip.x()) && whole(clip.y()) && whole(clip.width()) && whole(clip.height())
                && painter.clipRegion().rectCount() <= 1;
        }
        painter.restore();
        target.area &= clip.toAlignedRect();
    }
    return target;
}

} // namespace turned_picture

std::optional<TurnedPictureDrawing::Lines> TurnedPictureDrawing::linesOf(
    const QTransform& t, const QSize& picture)
{
    if (t.type() != QTransform::TxProject || picture.width() < 2 || picture.height() < 2)
        return {};
    const double width = picture.width(), height = picture.height();
    const double wLeft = t.m33(), wRight = t.m13() * width + t.m33();
    // Both sides in front of the eye, and depth the same all down a column.
    if (!(wLeft > 1e-9 && wRight > 1e-9) || std::abs(t.m23()) * height > 1e-9 * std::min(wLeft, wRight))
        return {};
    // A line of the picture may drift by at most this much across the other device axis.
    const double drift = 1e-4 * std::min(wLeft, wRight);
    if (std::abs(t.m21()) * height <= drift)
        return Lines { true, t.m11(), t.m31(), t.m12(), t.m22(), t.m32(), t.m13(), t.m33() };
    if (std::abs(t.m22()) * height <= drift)
        return Lines { false, t.m12(), t.m32(), t.m11(), t.m21(), t.m31(), t.m13(), t.m33() };
    return {};
}

void TurnedPictureDrawing::resample(
    const QImage& picture, const Lines& l, const QRect& area, uint32_t* out, int stride, bool blend)
{
    const int width = picture.width();
    const double uLeft = l.uC / l.wC, uRight = (l.uA * width + l.uC) / (l.wA * width + l.wC);
    const double uLow = std::min(uLeft, uRight), uHigh = std::max(uLeft, uRight);
    const int u0 = l.columns ? area.left() : area.top();
    const int lineCount = l.columns ? area.width() : area.height();
    const int v0 = l.columns ? area.top() : area.left();
    const int count = l.columns ? area.height() : area.width();
    std::vector<turned_picture::DeviceLine> lines(size_t(std::max(0, lineCount)));
    if (std::abs(l.vB) > 1e-12 && uHigh - uLow > 1e-9)
        for (int i = 0; i < lineCount; ++i)
            lines[size_t(i)] = turned_picture::lineAt(l, u0 + i, uLow, uHigh, v0, count, picture.size());
    auto job = std::make_shared<turned_picture::Job>(picture, std::move(lines), out, l.columns ? stride : 1,
        l.columns ? 1 : stride, count, blend);
    turned_picture::shareOut(job);
}

bool TurnedPictureDrawing::draw(QPainter& painter, const QImage& picture, const QRectF& target)
{
    if (picture.isNull() || target.isEmpty() || picture.format() != QImage::Format_ARGB32_Premultiplied)
        return false;
    const QTransform toTarget = QTransform::fromScale(target.width() / picture.width(), target.height() / picture.height())
        * QTransform::fromTranslate(target.x(), target.y());
    const QTransform toDevice = toTarget * painter.deviceTransform();
    const std::optional<Lines> lines = linesOf(toDevice, picture.size());
    if (!lines)
        return false;
    const turned_picture::DeviceTarget device = turned_picture::deviceTarget(painter);
    if (!device.image || device.area.isEmpty())
        return false;
    const QPolygonF corners = toDevice.map(QPolygonF(QRectF(QPointF(0, 0), QSizeF(picture.size()))));
    const QRect area = corners.boundingRect().toAlignedRect() & device.area;
    if (area.isEmpty())
        return true;
    if (device.direct) {
        // Straight over the painter's picture: nothing to clear, no second pass.
        const int stride = int(device.image->bytesPerLine() / 4);
        auto* bits = reinterpret_cast<uint32_t*>(const_cast<uchar*>(device.image->constBits()));
        resample(picture, *lines, area, bits + int64_t(area.y()) * stride + area.x(), stride, true);
        return true;
    }
    const size_t pixels = size_t(area.width()) * size_t(area.height());
    if (m_buffer.size() < pixels)
        m_buffer.resize(pixels);
    resample(picture, *lines, area, m_buffer.data(), area.width(), false);
    const QImage drawn(reinterpret_cast<const uchar*>(m_buffer.data()), area.width(), area.height(),
        area.width() * 4, QImage::Format_ARGB32_Premultiplied);
    painter.save();
    painter.resetTransform();
    painter.drawImage(painter.deviceTransform().inverted().mapRect(QRectF(area)), drawn);
    painter.restore();
    return true;
}
