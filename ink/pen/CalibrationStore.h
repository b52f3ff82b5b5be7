#pragma once
// The user's pen calibrations in the user defaults: per pen protocol and interface orientation,
// nine display targets and the averaged pen position measured at each, one integer per key:
// "<protocol>.<orientation>.XD<i>", ".YD<i>", ".XP<i>", ".YP<i>" for i = 0 to 8. A calibration
// exists for an orientation when its "XD1" key does. Calibrations are never deleted.
#include <QPoint>
#include <QPointF>
#include <QString>
#include <array>

class UserDefaults;

class CalibrationStore {
public:
    static constexpr int kPointCount = 9;
    using Points = std::array<QPoint, kPointCount>;
    using PointsF = std::array<QPointF, kPointCount>;

    enum class Result {
        Saved,
        NoPenProtocol, // the protocol is none of the pen protocols
        Unusable, // the pairs give no calibration matrix
    };

    // The calibrations kept in `settings` (not owned; it outlives the store).
    explicit CalibrationStore(UserDefaults& settings) : m_settings(settings) { }

    // kind: "XD", "YD", "XP" or "YP".
    static QString key(const QString& protocol, int orientation, const char* kind, int index);
    bool hasCalibration(const QString& protocol, int orientation) const;
    // The stored pairs (a missing key reads 0); false when there is no calibration.
    bool load(const QString& protocol, int orientation, Points& display, Points& pen) const;
    // Truncates the pairs to integers and stores them, then writes the settings out; stores
    // nothing unless the protocol is a pen protocol and the pairs give a matrix.
    Result save(const QString& protocol, int orientation, const PointsF& display, const PointsF& pen);

private:
    UserDefaults& m_settings;
};
