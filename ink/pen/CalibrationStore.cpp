#include "ink/pen/CalibrationStore.h"

#include "ink/pen/CalibrationMatrix.h"
#include "ink/pen/SmartPenEngine.h"
#include "platform/services/UserDefaults.h"

#include <QDebug>

QString CalibrationStore::key(const QString& protocol, int orientation, const char* kind, int index)
{
    // One pass of arg(), so nothing in the protocol name is taken for a placeholder.
    return QStringLiteral("%1.%2.%3%4")
        .arg(protocol, QString::number(orientation), QLatin1String(kind), QString::number(index));
}

bool CalibrationStore::hasCalibration(const QString& protocol, int orientation) const
{
    return !protocol.isEmpty() && m_settings.hasKey(key(protocol, orientation, "XD", 1));
}

bool CalibrationStore::load(const QString& protocol, int orientation, Points& display, Points& pen) const
{
    if (!hasCalibration(protocol, orientation))
        return false;
    auto& defaults = m_settings;
    for (int i = 0; i < kPointCount; ++i) {
        display[size_t(i)] = QPoint(defaults.integerForKey(key(protocol, orientation, "XD", i)),
            defaults.integerForKey(key(protocol, orientation, "YD", i)));
        pen[size_t(i)] = QPoint(defaults.integerForKey(key(protocol, orientation, "XP", i)),
            defaults.integerForKey(key(protocol, orientation, "YP", i)));
    }
    return true;
}

CalibrationStore::Result CalibrationStore::save(
    const QString& protocol, int orientation, const PointsF& display, const PointsF& pen)
{
    if (!SmartPenEngine::penProtocols().contains(protocol))
        return Result::NoPenProtocol;
    Points d, p;
    for (size_t i = 0; i < size_t(kPointCount); ++i) {
        d[i] = QPoint(int(display[i].x()), int(display[i].y()));
        p[i] = QPoint(int(pen[i].x()), int(pen[i].y()));
    }
    CalibrationMatrix matrix;
    if (calibrationMatrixFromSamples(kPointCount, d.data(), p.data(), matrix) != 0)
        return Result::Unusable;

    auto& defaults = m_settings;
    for (int i = 0; i < kPointCount; ++i) {
        defaults.setInteger(d[size_t(i)].x(), key(protocol, orientation, "XD", i));
        defaults.setInteger(d[size_t(i)].y(), key(protocol, orientation, "YD", i));
        defaults.setInteger(p[size_t(i)].x(), key(protocol, orientation, "XP", i));
        defaults.setInteger(p[size_t(i)].y(), key(protocol, orientation, "YP", i));
    }
    if (!defaults.synchronize())
        qWarning(
            "The pen calibration is in use but could not be written to %s", qPrintable(defaults.filePath()));
    return Result::Saved;
}
