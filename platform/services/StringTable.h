#pragma once
// The application's string table: user-visible texts by key, from the bundle file
// "Localizable.strings" (UTF-8, written by hand in resources/). One entry per line:
//
//     /* comment */  // comment
//     "SavingNotebook" = "Saving notebook…";
//     "NofN" = "%d of %d";
//
// Strings take the escapes \" \\ \n \t \r \' and \uXXXX / \UXXXX (UTF-16 units); an unknown escape
// stands for the character after the backslash. A line that does not parse is reported and
// skipped; the others still count. A missing key gives the key itself.
#include <QHash>
#include <QString>
#include <QStringList>

class StringTable {
public:
    static constexpr const char* kFileName = "Localizable.strings";

    struct Parsed {
        QHash<QString, QString> entries;
        QStringList errors; // "line N: ..." in file order
    };
    static Parsed parse(const QString& text);
    static Parsed parseFile(const QString& path);

    // Looks the key up in the bundle's table (read once per bundle folder, thread-safe).
    static QString localized(const QString& key);

private:
    friend class TestAccess; // tests/support: the next lookup reads the file again
    static void reload();
};

// The usual spelling at call sites: localized("SavingNotebook").
inline QString localized(const QString& key)
{
    return StringTable::localized(key);
}
