#include "core/themes/ThemeSupport.h"

#include "platform/services/Bundle.h"
#include "platform/services/PropertyList.h"
#include "platform/ui/RunLoop.h"

#include <QDebug>
#include <cmath>
#include <limits>

namespace {

QVariant readBundleList(const QString& fileName)
{
    const QString path = Bundle::pathForResource(fileName, QString());
    if (path.isEmpty()) {
        qWarning() << "Theme list" << fileName << "is missing from the bundle";
        return {};
    }
    QString error;
    const QVariant root = PropertyList::readFile(path, &error);
    if (!root.isValid())
        qWarning() << "Theme list" << fileName << "cannot be read:" << error;
    return root;
}

} // namespace

QVariantMap ThemeSupport::bundleDictionary(const QString& fileName)
{
    const QVariant root = readBundleList(fileName);
    if (root.isValid() && root.typeId() != QMetaType::QVariantMap)
        qWarning() << "Theme list" << fileName << "is not a dictionary";
    return root.toMap();
}

QVariantList ThemeSupport::bundleArray(const QString& fileName)
{
    const QVariant root = readBundleList(fileName);
    if (root.isValid() && root.typeId() != QMetaType::QVariantList)
        qWarning() << "Theme list" << fileName << "is not an array";
    return root.toList();
}

QColor ThemeSupport::colorFromHex(qint64 value)
{
    return QColor(int((value >> 16) & 255), int((value >> 8) & 255), int(value & 255));
}

qint64 ThemeSupport::integerValue(const QVariant& value)
{
    bool ok = false;
    const qint64 i = value.toLongLong(&ok);
    if (ok)
        return i;
    const double d = value.toDouble(&ok);
    if (!ok || !std::isfinite(d))
        return 0;
    // Out-of-range numbers are clamped rather than left undefined.
    if (d >= double(std::numeric_limits<qint64>::max()))
        return std::numeric_limits<qint64>::max();
    if (d <= double(std::numeric_limits<qint64>::min()))
        return std::numeric_limits<qint64>::min();
    return qint64(d);
}

float ThemeSupport::floatValue(const QVariant& value)
{
    bool ok = false;
    const double d = value.toDouble(&ok);
    return ok ? float(d) : 0.0f;
}

double ThemeSupport::now()
{
    return RunLoop::main().now();
}
