#pragma once
// A 4x4 layer transform in doubles with the platform's conventions: points are row vectors
// multiplied on the left (p' = p * M), translation lives in m41..m43 and perspective in the
// fourth column (m34 = -1/d puts the eye at z = +d). Translate, Scale and Rotate prepend their
// step, so it is applied before the existing transform; Concat(a, b) applies a, then b.
//
// A flat layer (z = 0) under a 4x4 transform is a 3x3 homography, which QTransform draws:
// layerTransform() builds that for a layer from its bounds, anchor point and position, with
// the superlayer's sublayer transform (perspective) applied about the superlayer's anchor.
#include <QMetaType>
#include <QPointF>
#include <QRectF>
#include <QTransform>
#include <QVariant>
#include <array>

class QDebug;

class Transform3D {
public:
    double m11 = 1, m12 = 0, m13 = 0, m14 = 0;
    double m21 = 0, m22 = 1, m23 = 0, m24 = 0;
    double m31 = 0, m32 = 0, m33 = 1, m34 = 0;
    double m41 = 0, m42 = 0, m43 = 0, m44 = 1;

    static Transform3D Identity();
    static Transform3D MakeTranslation(double tx, double ty, double tz);
    static Transform3D MakeScale(double sx, double sy, double sz);
    // Rotation by angle radians about the axis (x, y, z); about (0, 0, 1) a positive angle
    // turns clockwise on screen, as the affine rotation does. A null axis gives the identity.
    static Transform3D MakeRotation(double angle, double x, double y, double z);
    static Transform3D Translate(const Transform3D& t, double tx, double ty, double tz);
    static Transform3D Scale(const Transform3D& t, double sx, double sy, double sz);
    static Transform3D Rotate(const Transform3D& t, double angle, double x, double y, double z);
    static Transform3D Concat(const Transform3D& a, const Transform3D& b);
    // The inverse, or t itself when t is not invertible.
    static Transform3D Invert(const Transform3D& t);
    static bool IsIdentity(const Transform3D& t);
    // True when the transform only moves points within the z = 0 plane (an affine transform).
    static bool IsAffine(const Transform3D& t);
    static bool EqualToTransform(const Transform3D& a, const Transform3D& b) { return a == b; }
    // The affine transform as a 4x4, and back (the affine part: m11, m12, m21, m22, m41, m42).
    static Transform3D MakeAffineTransform(const QTransform& t);
    static QTransform GetAffineTransform(const Transform3D& t);

    // The 3x3 that this transform applies to points of the z = 0 plane, keeping perspective.
    QTransform toFlatTransform() const;
    // A 2-D transform (projective ones included) as a 4x4 leaving z alone.
    static Transform3D fromFlatTransform(const QTransform& t);
    // A transform a variant holds: a Transform3D, or a QTransform made flat (fromFlatTransform).
    static Transform3D fromVariant(const QVariant& v);

    // (x, y, z) through the transform, divided by w.
    std::array<double, 3> map(double x, double y, double z = 0) const;
    QPointF map(const QPointF& p) const;

    double determinant() const;
    double at(int row, int column) const;
    void set(int row, int column, double value);

    // Transition between two transforms by decomposition (translation, scale, skew, rotation
    // as a quaternion taking the short way, perspective), so a turn swings instead of squashing.
    // Two affine transforms use the planar decomposition (scale, angle, shear). A transform
    // that cannot be decomposed (singular, like a scale of 0) blends element by element.
    static Transform3D interpolate(const Transform3D& from, const Transform3D& to, double progress);

    // Superlayer coordinates of a flat layer's points: bounds.origin + anchorPoint * bounds.size
    // sits at position, the layer's transform applies about it, then the superlayer's sublayer
    // transform applies about sublayerAnchor (the superlayer's anchor in its bounds coordinates).
    static QTransform layerTransform(const QRectF& bounds, const QPointF& anchorPoint,
        const QPointF& position, const Transform3D& transform, const Transform3D& sublayerTransform,
        const QPointF& sublayerAnchor);
    static QTransform layerTransform(const QRectF& bounds, const QPointF& anchorPoint,
        const QPointF& position, const Transform3D& transform);

    // Equal within a small tolerance (1e-9 relative), as transforms built by different
    // routes rarely match bit for bit.
    bool operator==(const Transform3D& other) const;
    bool operator!=(const Transform3D& other) const { return !(*this == other); }
    // a * b: a applied first.
    Transform3D operator*(const Transform3D& other) const { return Concat(*this, other); }
};

QDebug operator<<(QDebug debug, const Transform3D& t);

Q_DECLARE_METATYPE(Transform3D)
