#pragma once
// XML property lists, the format of the bundle's theme lists and of theme packs' settings.
//
//   dict    <-> QVariantMap        array <-> QVariantList     string <-> QString
//   integer <-> qint64             real  <-> double           true/false <-> bool
//   date    <-> QDateTime (UTC)    data  <-> QByteArray (base64 in the file)
//
// Reading refuses what is not a well-formed property list (with the line and column in the error)
// rather than guessing: unknown elements, text where none belongs, a key without a value,
// duplicate keys, numbers or dates that do not parse, nesting deeper than 256 levels, more than
// kMaxBytes of XML (a file that large is not read at all).
#include <QByteArray>
#include <QString>
#include <QVariant>

class PropertyList {
public:
    // The root object, or an invalid QVariant with `error` set.
    static QVariant read(const QByteArray& xml, QString* error = nullptr);
    static QVariant readFile(const QString& path, QString* error = nullptr);

    // UTF-8 XML. Accepts the types above and also QVariantHash, QStringList, the other integer
    // types and float; anything else is an error (empty result).
    static QByteArray write(const QVariant& value, QString* error = nullptr);
    // Written atomically (a temporary file renamed over the old one).
    static bool writeFile(const QString& path, const QVariant& value, QString* error = nullptr);

    static constexpr int kMaxDepth = 256;
    // Far above the bundle's lists (tens of kilobytes) and theme packs' settings.
    static constexpr qint64 kMaxBytes = 8 * 1024 * 1024;

private:
    static QString tooLarge(qint64 size);
};
