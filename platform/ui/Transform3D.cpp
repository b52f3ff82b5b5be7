#include "platform/ui/Transform3D.h"

#include <QDebug>
#include <algorithm>
#include <cmath>
#include <optional>

namespace {

using Matrix = std::array<std::array<double, 4>, 4>;
using Vec3 = std::array<double, 3>;

Matrix toMatrix(const Transform3D& t)
{
    Matrix m;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            m[r][c] = t.at(r, c);
    return m;
}

Transform3D fromMatrix(const Matrix& m)
{
    Transform3D t;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            t.set(r, c, m[r][c]);
    return t;
}

double dot(const Vec3& a, const Vec3& b)
{
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double length(const Vec3& v)
{
    return std::sqrt(dot(v, v));
}
Vec3 cross(const Vec3& a, const Vec3& b)
{
    return { a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0] };
}
Vec3 combine(const Vec3& a, const Vec3& b, double sa, double sb)
{
    return { a[0] * sa + b[0] * sb, a[1] * sa + b[1] * sb, a[2] * sa + b[2] * sb };
}
double lerp(double a, double b, double t)
{
    return a + (b - a) * t;
}

constexpr double kEpsilon = 1e-12;

// Rotation of the rows convention (p' = p * R) to and from a unit quaternion (x, y, z, w) of the
// usual right-handed column form, which is R transposed.
std::array<double, 4> quaternionFromRows(const std::array<Vec3, 3>& r)
{
    auto c = [&](int i, int j) { return r[j][i]; }; // column-form element
    const double trace = c(0, 0) + c(1, 1) + c(2, 2);
    double x, y, z, w;
    if (trace > 0) {
        const double s = 0.5 / std::sqrt(trace + 1.0);
        w = 0.25 / s;
        x = (c(2, 1) - c(1, 2)) * s;
        y = (c(0, 2) - c(2, 0)) * s;
        z = (c(1, 0) - c(0, 1)) * s;
    } else if (c(0, 0) > c(1, 1) && c(0, 0) > c(2, 2)) {
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 + c(0, 0) - c(1, 1) - c(2, 2)));
        w = (c(2, 1) - c(1, 2)) / s;
        x = 0.25 * s;
        y = (c(0, 1) + c(1, 0)) / s;
        z = (c(0, 2) + c(2, 0)) / s;
    } else if (c(1, 1) > c(2, 2)) {
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 + c(1, 1) - c(0, 0) - c(2, 2)));
        w = (c(0, 2) - c(2, 0)) / s;
        x = (c(0, 1) + c(1, 0)) / s;
        y = 0.25 * s;
        z = (c(1, 2) + c(2, 1)) / s;
    } else {
        const double s = 2.0 * std::sqrt(std::max(0.0, 1.0 + c(2, 2) - c(0, 0) - c(1, 1)));
        w = (c(1, 0) - c(0, 1)) / s;
        x = (c(0, 2) + c(2, 0)) / s;
        y = (c(1, 2) + c(2, 1)) / s;
        z = 0.25 * s;
    }
    const double n = std::sqrt(x * x + y * y + z * z + w * w);
    return { x / n, y / n, z / n, w / n };
}

std::array<Vec3, 3> rowsFromQuaternion(const std::array<double, 4>& q)
{
    const double x = q[0], y = q[1], z = q[2], w = q[3];
    const double c[3][3] = {
        { 1 - 2 * (y * y + z * z), 2 * (x * y - z * w), 2 * (x * z + y * w) },
        { 2 * (x * y + z * w), 1 - 2 * (x * x + z * z), 2 * (y * z - x * w) },
        { 2 * (x * z - y * w), 2 * (y * z + x * w), 1 - 2 * (x * x + y * y) },
    };
    std::array<Vec3, 3> rows;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            rows[i][j] = c[j][i];
    return rows;
}

std::array<double, 4> slerp(std::array<double, 4> a, std::array<double, 4> b, double t)
{
    double d = a[0] * b[0] + a[1] * b[1] + a[2] * b[2] + a[3] * b[3];
    if (d < 0) { // the short way round
        for (double& v : b)
            v = -v;
        d = -d;
    }
    std::array<double, 4> out;
    if (d > 0.9999995) {
        for (int i = 0; i < 4; ++i)
            out[i] = lerp(a[i], b[i], t);
    } else {
        const double theta = std::acos(std::min(1.0, d));
        const double s = std::sin(theta);
        const double wa = std::sin((1 - t) * theta) / s;
        const double wb = std::sin(t * theta) / s;
        for (int i = 0; i < 4; ++i)
            out[i] = a[i] * wa + b[i] * wb;
    }
    const double n = std::sqrt(out[0] * out[0] + out[1] * out[1] + out[2] * out[2] + out[3] * out[3]);
    for (double& v : out)
        v /= n;
    return out;
}

// M = diag(scale) * K * R, then translation, then perspective (the fourth column), where K holds
// the shears xy, xz, yz below its diagonal and R is a rotation.
struct Decomposed3D {
    Vec3 scale;
    Vec3 skew;
    std::array<double, 4> quaternion;
    Vec3 translate;
    std::array<double, 4> perspective;
};

std::optional<Decomposed3D> decompose3D(const Transform3D& t)
{
    Matrix m = toMatrix(t);
    if (std::abs(m[3][3]) < kEpsilon)
        return std::nullopt;
    for (auto& row : m)
        for (double& v : row)
            v /= t.m44;

    Matrix affine = m;
    for (int i = 0; i < 3; ++i)
        affine[i][3] = 0;
    affine[3][3] = 1;
    const Transform3D affineT = fromMatrix(affine);
    if (std::abs(affineT.determinant()) < kEpsilon)
        return std::nullopt;

    Decomposed3D d;
    if (m[0][3] != 0 || m[1][3] != 0 || m[2][3] != 0) {
        // The fourth column is affine * perspective: solve for perspective.
        const Matrix inv = toMatrix(Transform3D::Invert(affineT));
        for (int i = 0; i < 4; ++i) {
            double v = 0;
            for (int k = 0; k < 4; ++k)
                v += inv[i][k] * m[k][3];
            d.perspective[i] = v;
        }
    } else {
        d.perspective = { 0, 0, 0, 1 };
    }
    d.translate = { m[3][0], m[3][1], m[3][2] };

    std::array<Vec3, 3> row;
    for (int i = 0; i < 3; ++i)
        row[i] = { m[i][0], m[i][1], m[i][2] };

    d.scale[0] = length(row[0]);
    row[0] = combine(row[0], row[0], 1.0 / d.scale[0], 0);
    d.skew[0] = dot(row[0], row[1]);
    row[1] = combine(row[1], row[0], 1.0, -d.skew[0]);
    d.scale[1] = length(row[1]);
    row[1] = combine(row[1], row[1], 1.0 / d.scale[1], 0);
    d.skew[0] /= d.scale[1];
    d.skew[1] = dot(row[0], row[2]);
    row[2] = combine(row[2], row[0], 1.0, -d.skew[1]);
    d.skew[2] = dot(row[1], row[2]);
    row[2] = combine(row[2], row[1], 1.0, -d.skew[2]);
    d.scale[2] = length(row[2]);
    row[2] = combine(row[2], row[2], 1.0 / d.scale[2], 0);
    d.skew[1] /= d.scale[2];
    d.skew[2] /= d.scale[2];

    if (dot(row[0], cross(row[1], row[2])) < 0) {
        // A mirror: carry it in the scale of the one axis that leaves the smallest rotation,
        // so identity -> Scale(-1, 1, 1) flips through the axis instead of tumbling.
        int best = 0;
        double bestW = -1;
        for (int axis = 0; axis < 3; ++axis) {
            auto flipped = row;
            flipped[axis] = combine(flipped[axis], flipped[axis], -1, 0);
            const double w = std::abs(quaternionFromRows(flipped)[3]);
            if (w > bestW + 1e-12) {
                bestW = w;
                best = axis;
            }
        }
        row[best] = combine(row[best], row[best], -1, 0);
        d.scale[best] = -d.scale[best];
        // Keep row_i = scale_i * (r_i + shears of the rows above) true with the flipped r.
        if (best == 0) {
            d.skew[0] = -d.skew[0];
            d.skew[1] = -d.skew[1];
        } else if (best == 1) {
            d.skew[0] = -d.skew[0];
            d.skew[2] = -d.skew[2];
        } else {
            d.skew[1] = -d.skew[1];
            d.skew[2] = -d.skew[2];
        }
    }
    d.quaternion = quaternionFromRows(row);
    return d;
}

Transform3D recompose3D(const Decomposed3D& d)
{
    const auto r = rowsFromQuaternion(d.quaternion);
    const double k[3][3] = { { 1, 0, 0 }, { d.skew[0], 1, 0 }, { d.skew[1], d.skew[2], 1 } };
    Matrix a {};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            double v = 0;
            for (int n = 0; n < 3; ++n)
                v += k[i][n] * r[n][j];
            a[i][j] = d.scale[i] * v;
        }
        a[i][3] = 0;
    }
    a[3] = { d.translate[0], d.translate[1], d.translate[2], 1 };
    Transform3D p;
    p.m14 = d.perspective[0];
    p.m24 = d.perspective[1];
    p.m34 = d.perspective[2];
    p.m44 = d.perspective[3];
    return Transform3D::Concat(fromMatrix(a), p);
}

// The planar form: L = diag(sx, sy) * [[1, 0], [shear, 1]] * R(angle), then translation.
struct Decomposed2D {
    double sx, sy, shear, angle, tx, ty;
};

std::optional<Decomposed2D> decompose2D(const Transform3D& t)
{
    double r0x = t.m11, r0y = t.m12, r1x = t.m21, r1y = t.m22;
    const double det = r0x * r1y - r0y * r1x;
    if (std::abs(det) < kEpsilon)
        return std::nullopt;
    Decomposed2D d {};
    d.tx = t.m41;
    d.ty = t.m42;
    d.sx = std::hypot(r0x, r0y);
    r0x /= d.sx;
    r0y /= d.sx;
    d.shear = r0x * r1x + r0y * r1y;
    r1x -= d.shear * r0x;
    r1y -= d.shear * r0y;
    d.sy = std::hypot(r1x, r1y);
    r1x /= d.sy;
    r1y /= d.sy;
    d.shear /= d.sy;
    if (det < 0) {
        // Mirrored: put the sign on the axis that is already reversed.
        if (t.m11 < t.m22) {
            d.sx = -d.sx;
            r0x = -r0x;
            r0y = -r0y;
        } else {
            d.sy = -d.sy;
        }
        d.shear = -d.shear;
    }
    d.angle = std::atan2(r0y, r0x);
    return d;
}

Transform3D recompose2D(const Decomposed2D& d)
{
    const double c = std::cos(d.angle), s = std::sin(d.angle);
    Transform3D t;
    t.m11 = d.sx * c;
    t.m12 = d.sx * s;
    t.m21 = d.sy * (d.shear * c - s);
    t.m22 = d.sy * (d.shear * s + c);
    t.m41 = d.tx;
    t.m42 = d.ty;
    return t;
}

Transform3D interpolate2D(const Transform3D& from, const Transform3D& to, double p, bool* ok)
{
    auto a = decompose2D(from);
    auto b = decompose2D(to);
    *ok = a && b;
    if (!*ok)
        return {};
    // Opposite mirrors: express the start the same way round as the end.
    if ((a->sx < 0 && b->sy < 0) || (a->sy < 0 && b->sx < 0)) {
        a->sx = -a->sx;
        a->sy = -a->sy;
        a->angle += a->angle < 0 ? M_PI : -M_PI;
    }
    // The short way round; an exact half turn goes the positive (clockwise) way.
    double delta = std::remainder(b->angle - a->angle, 2 * M_PI);
    if (std::abs(delta + M_PI) < 1e-9)
        delta = M_PI;
    Decomposed2D m;
    m.sx = lerp(a->sx, b->sx, p);
    m.sy = lerp(a->sy, b->sy, p);
    m.shear = lerp(a->shear, b->shear, p);
    m.angle = a->angle + delta * p;
    m.tx = lerp(a->tx, b->tx, p);
    m.ty = lerp(a->ty, b->ty, p);
    return recompose2D(m);
}

} // namespace

namespace {
constexpr double Transform3D::*kElements[16] = {
    &Transform3D::m11,
    &Transform3D::m12,
    &Transform3D::m13,
    &Transform3D::m14, //
    &Transform3D::m21,
    &Transform3D::m22,
    &Transform3D::m23,
    &Transform3D::m24, //
    &Transform3D::m31,
    &Transform3D::m32,
    &Transform3D::m33,
    &Transform3D::m34, //
    &Transform3D::m41,
    &Transform3D::m42,
    &Transform3D::m43,
    &Transform3D::m44,
};
} // namespace

double Transform3D::at(int row, int column) const
{
    return this->*kElements[row * 4 + column];
}

void Transform3D::set(int row, int column, double value)
{
    this->*kElements[row * 4 + column] = value;
}

Transform3D Transform3D::Identity()
{
    return Transform3D();
}

Transform3D Transform3D::MakeTranslation(double tx, double ty, double tz)
{
    Transform3D t;
    t.m41 = tx;
    t.m42 = ty;
    t.m43 = tz;
    return t;
}

Transform3D Transform3D::MakeScale(double sx, double sy, double sz)
{
    Transform3D t;
    t.m11 = sx;
    t.m22 = sy;
    t.m33 = sz;
    return t;
}

Transform3D Transform3D::MakeRotation(double angle, double x, double y, double z)
{
    const double len = std::sqrt(x * x + y * y + z * z);
    if (len < kEpsilon)
        return {};
    x /= len;
    y /= len;
    z /= len;
    const double c = std::cos(angle), s = std::sin(angle), t = 1 - c;
    Transform3D r;
    r.m11 = t * x * x + c;
    r.m12 = t * x * y + z * s;
    r.m13 = t * x * z - y * s;
    r.m21 = t * x * y - z * s;
    r.m22 = t * y * y + c;
    r.m23 = t * y * z + x * s;
    r.m31 = t * x * z + y * s;
    r.m32 = t * y * z - x * s;
    r.m33 = t * z * z + c;
    return r;
}

Transform3D Transform3D::Translate(const Transform3D& t, double tx, double ty, double tz)
{
    return Concat(MakeTranslation(tx, ty, tz), t);
}

Transform3D Transform3D::Scale(const Transform3D& t, double sx, double sy, double sz)
{
    return Concat(MakeScale(sx, sy, sz), t);
}

Transform3D Transform3D::Rotate(const Transform3D& t, double angle, double x, double y, double z)
{
    return Concat(MakeRotation(angle, x, y, z), t);
}

Transform3D Transform3D::Concat(const Transform3D& a, const Transform3D& b)
{
    Transform3D out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            double v = 0;
            for (int k = 0; k < 4; ++k)
                v += a.at(r, k) * b.at(k, c);
            out.set(r, c, v);
        }
    return out;
}

double Transform3D::determinant() const
{
    const Matrix m = toMatrix(*this);
    // Laplace expansion by 2x2 minors of the top and bottom row pairs.
    const double s0 = m[0][0] * m[1][1] - m[1][0] * m[0][1];
    const double s1 = m[0][0] * m[1][2] - m[1][0] * m[0][2];
    const double s2 = m[0][0] * m[1][3] - m[1][0] * m[0][3];
    const double s3 = m[0][1] * m[1][2] - m[1][1] * m[0][2];
    const double s4 = m[0][1] * m[1][3] - m[1][1] * m[0][3];
    const double s5 = m[0][2] * m[1][3] - m[1][2] * m[0][3];
    const double c5 = m[2][2] * m[3][3] - m[3][2] * m[2][3];
    const double c4 = m[2][1] * m[3][3] - m[3][1] * m[2][3];
    const double c3 = m[2][1] * m[3][2] - m[3][1] * m[2][2];
    const double c2 = m[2][0] * m[3][3] - m[3][0] * m[2][3];
    const double c1 = m[2][0] * m[3][2] - m[3][0] * m[2][2];
    const double c0 = m[2][0] * m[3][1] - m[3][0] * m[2][1];
    return s0 * c5 - s1 * c4 + s2 * c3 + s3 * c2 - s4 * c1 + s5 * c0;
}

Transform3D Transform3D::Invert(const Transform3D& t)
{
    // Gauss-Jordan with partial pivoting.
    Matrix a = toMatrix(t);
    Matrix inv = toMatrix(Transform3D());
    for (int col = 0; col < 4; ++col) {
        int pivot = col;
        for (int r = col + 1; r < 4; ++r)
            if (std::abs(a[r][col]) > std::abs(a[pivot][col]))
                pivot = r;
        if (std::abs(a[pivot][col]) < kEpsilon)
            return t;
        std::swap(a[col], a[pivot]);
        std::swap(inv[col], inv[pivot]);
        const double d = a[col][col];
        for (int c = 0; c < 4; ++c) {
            a[col][c] /= d;
            inv[col][c] /= d;
        }
        for (int r = 0; r < 4; ++r) {
            if (r == col || a[r][col] == 0)
                continue;
            const double f = a[r][col];
            for (int c = 0; c < 4; ++c) {
                a[r][c] -= f * a[col][c];
                inv[r][c] -= f * inv[col][c];
            }
        }
    }
    return fromMatrix(inv);
}

bool Transform3D::IsIdentity(const Transform3D& t)
{
    return t == Transform3D();
}

bool Transform3D::IsAffine(const Transform3D& t)
{
    return t.m13 == 0 && t.m14 == 0 && t.m23 == 0 && t.m24 == 0 && t.m31 == 0 && t.m32 == 0 && t.m33 == 1
        && t.m34 == 0 && t.m43 == 0 && t.m44 == 1;
}

Transform3D Transform3D::MakeAffineTransform(const QTransform& a)
{
    Transform3D t;
    t.m11 = a.m11();
    t.m12 = a.m12();
    t.m21 = a.m21();
    t.m22 = a.m22();
    t.m41 = a.dx();
    t.m42 = a.dy();
    return t;
}

QTransform Transform3D::GetAffineTransform(const Transform3D& t)
{
    return QTransform(t.m11, t.m12, t.m21, t.m22, t.m41, t.m42);
}

QTransform Transform3D::toFlatTransform() const
{
    return QTransform(m11, m12, m14, m21, m22, m24, m41, m42, m44);
}

Transform3D Transform3D::fromFlatTransform(const QTransform& q)
{
    Transform3D t;
    t.m11 = q.m11();
    t.m12 = q.m12();
    t.m14 = q.m13();
    t.m21 = q.m21();
    t.m22 = q.m22();
    t.m24 = q.m23();
    t.m41 = q.m31();
    t.m42 = q.m32();
    t.m44 = q.m33();
    return t;
}

Transform3D Transform3D::fromVariant(const QVariant& v)
{
    if (v.metaType().id() == QMetaType::QTransform)
        return fromFlatTransform(v.value<QTransform>());
    return v.value<Transform3D>();
}

std::array<double, 3> Transform3D::map(double x, double y, double z) const
{
    const double w = x * m14 + y * m24 + z * m34 + m44;
    const double px = x * m11 + y * m21 + z * m31 + m41;
    const double py = x * m12 + y * m22 + z * m32 + m42;
    const double pz = x * m13 + y * m23 + z * m33 + m43;
    if (w == 0)
        return { px, py, pz };
    return { px / w, py / w, pz / w };
}

QPointF Transform3D::map(const QPointF& p) const
{
    const auto r = map(p.x(), p.y(), 0);
    return { r[0], r[1] };
}

Transform3D Transform3D::interpolate(const Transform3D& from, const Transform3D& to, double progress)
{
    if (progress <= 0)
        return from;
    if (progress >= 1)
        return to;
    if (IsAffine(from) && IsAffine(to)) {
        bool ok = false;
        const Transform3D t = interpolate2D(from, to, progress, &ok);
        if (ok)
            return t;
    } else {
        const auto a = decompose3D(from);
        const auto b = decompose3D(to);
        if (a && b) {
            Decomposed3D m;
            for (int i = 0; i < 3; ++i) {
                m.scale[i] = lerp(a->scale[i], b->scale[i], progress);
                m.skew[i] = lerp(a->skew[i], b->skew[i], progress);
                m.translate[i] = lerp(a->translate[i], b->translate[i], progress);
            }
            for (int i = 0; i < 4; ++i)
                m.perspective[i] = lerp(a->perspective[i], b->perspective[i], progress);
            m.quaternion = slerp(a->quaternion, b->quaternion, progress);
            return recompose3D(m);
        }
    }
    // Singular ends (a scale of 0) have no rotation to speak of: blend the elements.
    Transform3D out;
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c)
            out.set(r, c, lerp(from.at(r, c), to.at(r, c), progress));
    return out;
}

QTransform Transform3D::layerTransform(const QRectF& bounds, const QPointF& anchorPoint,
    const QPointF& position, const Transform3D& transform, const Transform3D& sublayerTransform,
    const QPointF& sublayerAnchor)
{
    const QPointF anchor(
        bounds.x() + anchorPoint.x() * bounds.width(), bounds.y() + anchorPoint.y() * bounds.height());
    Transform3D m = MakeTranslation(-anchor.x(), -anchor.y(), 0);
    m = Concat(m, transform);
    m = Concat(m, MakeTranslation(position.x(), position.y(), 0));
    if (!IsIdentity(sublayerTransform)) {
        m = Concat(m, MakeTranslation(-sublayerAnchor.x(), -sublayerAnchor.y(), 0));
        m = Concat(m, sublayerTransform);
        m = Concat(m, MakeTranslation(sublayerAnchor.x(), sublayerAnchor.y(), 0));
    }
    return m.toFlatTransform();
}

QTransform Transform3D::layerTransform(
    const QRectF& bounds, const QPointF& anchorPoint, const QPointF& position, const Transform3D& transform)
{
    return layerTransform(bounds, anchorPoint, position, transform, Transform3D(), QPointF());
}

bool Transform3D::operator==(const Transform3D& other) const
{
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 4; ++c) {
            const double a = at(r, c), b = other.at(r, c);
            if (std::abs(a - b) > 1e-9 * std::max({ 1.0, std::abs(a), std::abs(b) }))
                return false;
        }
    return true;
}

QDebug operator<<(QDebug debug, const Transform3D& t)
{
    QDebugStateSaver saver(debug);
    debug.nospace() << "Transform3D(";
    for (int r = 0; r < 4; ++r) {
        debug << (r ? "; " : "");
        for (int c = 0; c < 4; ++c)
            debug << (c ? " " : "") << t.at(r, c);
    }
    debug << ')';
    return debug;
}
