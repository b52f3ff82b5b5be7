#include "platform/ui/ValueInterpolator.h"

#include "platform/ui/Transform3D.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace {

enum class Kind { None, Number, Point, Size, Rect, Color, Transform };

Kind kindOf(const QVariant& v)
{
    const int id = v.metaType().id();
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
        return Kind::Number;
    case QMetaType::QPointF:
        return Kind::Point;
    case QMetaType::QSizeF:
        return Kind::Size;
    case QMetaType::QRectF:
        return Kind::Rect;
    case QMetaType::QColor:
        return Kind::Color;
    case QMetaType::QTransform:
        return Kind::Transform;
    default:
        break;
    }
    if (id == qMetaTypeId<Transform3D>())
        return Kind::Transform;
    return Kind::None;
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

Transform3D asTransform3D(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QTransform)
        return Transform3D::fromFlatTransform(v.value<QTransform>());
    return v.value<Transform3D>();
}

} // namespace

bool ValueInterpolator::canInterpolate(const QVariant& from, const QVariant& to)
{
    const Kind kind = kindOf(to);
    return kind != Kind::None && kind == kindOf(from);
}

QVariant ValueInterpolator::interpolate(const QVariant& from, const QVariant& to, double p)
{
    if (!canInterpolate(from, to) || p >= 1)
        return to;
    switch (kindOf(to)) {
    case Kind::Number: {
        const double v = mix(from.toDouble(), to.toDouble(), p);
        if (to.metaType().id() == QMetaType::Float)
            return QVariant(float(v));
        return QVariant(v);
    }
    case Kind::Point: {
        const QPointF a = from.toPointF(), b = to.toPointF();
        return QPointF(mix(a.x(), b.x(), p), mix(a.y(), b.y(), p));
    }
    case Kind::Size: {
        const QSizeF a = from.toSizeF(), b = to.toSizeF();
        return QSizeF(mix(a.width(), b.width(), p), mix(a.height(), b.height(), p));
    }
    case Kind::Rect: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(mix(a.x(), b.x(), p), mix(a.y(), b.y(), p), mix(a.width(), b.width(), p),
            mix(a.height(), b.height(), p));
    }
    case Kind::Color: {
        const QColor a = from.value<QColor>().toRgb(), b = to.value<QColor>().toRgb();
        return QColor::fromRgbF(float(mix(a.redF(), b.redF(), p)), float(mix(a.greenF(), b.greenF(), p)),
            float(mix(a.blueF(), b.blueF(), p)), float(mix(a.alphaF(), b.alphaF(), p)));
    }
    case Kind::Transform: {
        const Transform3D t = Transform3D::interpolate(asTransform3D(from), asTransform3D(to), p);
        if (to.metaType().id() == QMetaType::QTransform)
            return t.toFlatTransform();
        return QVariant::fromValue(t);
    }
    case Kind::None:
        break;
    }
    return to;
}
