#include "platform/ui/ValueInterpolator.h"

#include "platform/ui/Transform3D.h"

#include <QColor>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QTransform>

namespace {

enum class ValueKind { None, Number, Point, Size, Rect, Color, Transform };

ValueKind kindOf(const QVariant& v)
{
    const int id = v.metaType().id();
    switch (id) {
    case QMetaType::Double:
    case QMetaType::Float:
        return ValueKind::Number;
    case QMetaType::QPointF:
        return ValueKind::Point;
    case QMetaType::QSizeF:
        return ValueKind::Size;
    case QMetaType::QRectF:
        return ValueKind::Rect;
    case QMetaType::QColor:
        return ValueKind::Color;
    case QMetaType::QTransform:
        return ValueKind::Transform;
    default:
        break;
    }
    if (id == qMetaTypeId<Transform3D>())
        return ValueKind::Transform;
    return ValueKind::None;
}

double mix(double a, double b, double t)
{
    return a + (b - a) * t;
}

} // namespace

bool ValueInterpolator::canInterpolate(const QVariant& from, const QVariant& to)
{
    const ValueKind kind = kindOf(to);
    return kind != ValueKind::None && kind == kindOf(from);
}

QVariant ValueInterpolator::interpolate(const QVariant& from, const QVariant& to, double p)
{
    if (!canInterpolate(from, to) || p >= 1)
        return to;
    switch (kindOf(to)) {
    case ValueKind::Number: {
        const double v = mix(from.toDouble(), to.toDouble(), p);
        if (to.metaType().id() == QMetaType::Float)
            return QVariant(float(v));
        return QVariant(v);
    }
    case ValueKind::Point: {
        const QPointF a = from.toPointF(), b = to.toPointF();
        return QPointF(mix(a.x(), b.x(), p), mix(a.y(), b.y(), p));
    }
    case ValueKind::Size: {
        const QSizeF a = from.toSizeF(), b = to.toSizeF();
        return QSizeF(mix(a.width(), b.width(), p), mix(a.height(), b.height(), p));
    }
    case ValueKind::Rect: {
        const QRectF a = from.toRectF(), b = to.toRectF();
        return QRectF(mix(a.x(), b.x(), p), mix(a.y(), b.y(), p), mix(a.width(), b.width(), p),
            mix(a.height(), b.height(), p));
    }
    case ValueKind::Color: {
        const QColor a = from.value<QColor>().toRgb(), b = to.value<QColor>().toRgb();
        return QColor::fromRgbF(float(mix(a.redF(), b.redF(), p)), float(mix(a.greenF(), b.greenF(), p)),
            float(mix(a.blueF(), b.blueF(), p)), float(mix(a.alphaF(), b.alphaF(), p)));
    }
    case ValueKind::Transform: {
        const Transform3D t
            = Transform3D::interpolate(Transform3D::fromVariant(from), Transform3D::fromVariant(to), p);
        if (to.metaType().id() == QMetaType::QTransform)
            return t.toFlatTransform();
        return QVariant::fromValue(t);
    }
    case ValueKind::None:
        break;
    }
    return to;
}
