#include "ink/StrokeRecord.h"

#include "ink/PageGeometry.h"

#include <QDataStream>
#include <QIODevice>
#include <cmath>

namespace {
constexpr quint8 kStrokeRecordVersion = 1;
constexpr quint32 kMostStrokePoints = 1u << 20;

QDataStream& writeBrush(QDataStream& out, const InkBrush::State& brush)
{
    return out << qint32(brush.writingMode) << quint32(brush.brushWidth) << brush.pointSize << brush.penBrushName
               << brush.eraserTexture << quint32(brush.blendSrc) << quint32(brush.blendDst)
               << brush.velocitySensitive << brush.r << brush.g << brush.b << brush.opacity;
}

void readBrush(QDataStream& in, InkBrush::State& brush)
{
    qint32 mode = 0;
    quint32 width = 0, src = 0, dst = 0;
    in >> mode >> width >> brush.pointSize >> brush.penBrushName >> brush.eraserTexture >> src >> dst
        >> brush.velocitySensitive >> brush.r >> brush.g >> brush.b >> brush.opacity;
    brush.writingMode = WritingMode(mode);
    brush.brushWidth = width;
    brush.blendSrc = GLenum(src);
    brush.blendDst = GLenum(dst);
}
} // namespace

QByteArray StrokeRecord::encoded() const
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(QDataStream::Qt_6_4);
    out << kStrokeRecordVersion;
    writeBrush(out, brush);
    out << positions.writingPosition << positions.writingPositionLanscape << positions.writingPositionLanscapeInverted
        << positions.wristProtectionOn << positions.isLandscape << positions.isInverted;
    out << quint32(points.size());
    for (qsizetype i = 0; i < points.size(); ++i)
        out << points[i].x() << points[i].y() << qint8(types.value(i, kInterimVertex));
    return bytes;
}

std::optional<StrokeRecord> StrokeRecord::decoded(const QByteArray& bytes)
{
    QDataStream in(bytes);
    in.setVersion(QDataStream::Qt_6_4);
    quint8 version = 0;
    in >> version;
    if (version != kStrokeRecordVersion)
        return std::nullopt;
    StrokeRecord record;
    readBrush(in, record.brush);
    in >> record.positions.writingPosition >> record.positions.writingPositionLanscape
        >> record.positions.writingPositionLanscapeInverted >> record.positions.wristProtectionOn
        >> record.positions.isLandscape >> record.positions.isInverted;
    quint32 count = 0;
    in >> count;
    if (in.status() != QDataStream::Ok || count > kMostStrokePoints)
        return std::nullopt;
    record.points.reserve(count);
    record.types.reserve(count);
    for (quint32 i = 0; i < count; ++i) {
        double x = 0, y = 0;
        qint8 type = 0;
        in >> x >> y >> type;
        if (!std::isfinite(x) || !std::isfinite(y) || type < kFirstVertex || type > kLastVertex)
            return std::nullopt;
        record.add(QPointF(x, y), VertexType(type));
    }
    if (in.status() != QDataStream::Ok || !in.atEnd())
        return std::nullopt;
    return record;
}

double StrokeRecord::pathLength() const
{
    double length = 0;
    for (qsizetype i = 1; i < points.size(); ++i) {
        const QPointF d = points[i] - points[i - 1];
        length += std::hypot(d.x(), d.y());
    }
    return length;
}

bool StrokeRecord::fitsPage(QString* why) const
{
    auto refuse = [why](const char* reason) {
        if (why)
            *why = QString::fromLatin1(reason);
        return false;
    };
    const InkBrush::State& b = brush;
    if (b.writingMode != WritingMode::Pen && b.writingMode != WritingMode::Highlighter && b.writingMode != WritingMode::Eraser)
        return refuse("not a drawing tool");
    if (b.brushWidth > kWidestBrush || !(b.pointSize >= 0 && b.pointSize <= float(kWidestBrush)))
        return refuse("a width out of range");
    for (float c : { b.r, b.g, b.b, b.opacity }) {
        if (!(c >= 0 && c <= 1))
            return refuse("a colour out of range");
    }
    if ((b.blendSrc != GL_ONE && b.blendSrc != GL_ZERO) || b.blendDst != GL_ONE_MINUS_SRC_ALPHA)
        return refuse("a blend out of range");
    if (!b.penBrushName.isEmpty() && !InkBrush::isPenBrushName(b.penBrushName))
        return refuse("an unknown brush");
    for (float v : { positions.writingPosition, positions.writingPositionLanscape, positions.writingPositionLanscapeInverted }) {
        if (!std::isfinite(v))
            return refuse("a writing position out of range");
    }
    if (points.isEmpty() || types.size() != points.size())
        return refuse("no points");
    // A page around the page on every side: more than any pen lifted off its edge reaches.
    const QRectF bound(-PageGeometry::kViewWidth, -PageGeometry::kViewHeight, 3 * PageGeometry::kViewWidth,
        3 * PageGeometry::kViewHeight);
    for (const QPointF& p : points) {
        if (!bound.contains(p))
            return refuse("a point far off the page");
    }
    if (pathLength() > kLongestPath)
        return refuse("a path longer than any stroke");
    return true;
}
