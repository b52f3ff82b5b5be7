#pragma once
// Small pieces the three theme catalogues share: their bundle lists, colours kept as 0xRRGGBB
// numbers, and numbers read from property-list values.
#include <QColor>
#include <QString>
#include <QVariant>

class ThemeSupport {
public:
    // A property list of the bundle by full file name; an empty map or list when it is missing or
    // not of that kind (reported once in the log).
    static QVariantMap bundleDictionary(const QString& fileName);
    static QVariantList bundleArray(const QString& fileName);

    // Red ((v >> 16) & 255) / 255, green ((v >> 8) & 255) / 255, blue (v & 255) / 255, alpha 1.
    static QColor colorFromHex(qint64 value);

    // Numbers of property lists and theme packs: integers and reals (also written as text); a
    // missing or unreadable value reads as 0.
    static qint64 integerValue(const QVariant& value);
    static float floatValue(const QVariant& value);

    // Seconds since 1 January 2001, from the run loop's clock.
    static double now();
};
