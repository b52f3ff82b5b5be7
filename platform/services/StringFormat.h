#pragma once
// The one formatter for printf-style texts (string-table entries, file names, log lines):
//
//   %d %i %u %x %X %o   integers (32-bit unless l, ll, q, z, j or t is given), flags - + space 0 #,
//                       width and precision: "%02x", "%5d"
//   %f %e %g %E %G      doubles: "%.1f"
//   %@ %s %S            the argument as text (strings verbatim, numbers in decimal)
//   %c %C               a character: %c an 8-bit one, %C a UTF-16 unit or any code point
//   %%                  a percent sign
//   %1$@, %2$d ...      positional arguments
//
// Arguments are QVariants. Their text is inserted as it is and never read as a format, so a "%"
// inside an argument stays a "%". Only the format is interpreted: never pass user text as the
// format. A placeholder without an argument renders as nothing and is logged, as is an unknown one
// (which is then copied through unchanged).
#include <QString>
#include <QVariant>
#include <QVariantList>

class StringFormat {
public:
    static QString format(const QString& format, const QVariantList& arguments);

    // StringFormat::format(localized("NofN"), page, count)
    template <class... A> static QString format(const QString& fmt, const A&... arguments)
    {
        return format(fmt, QVariantList { toVariant(arguments)... });
    }

private:
    static QVariant toVariant(const QVariant& v) { return v; }
    static QVariant toVariant(const QString& s) { return s; }
    static QVariant toVariant(const char* s) { return QString::fromUtf8(s); }
    template <class T> static QVariant toVariant(const T& v) { return QVariant::fromValue(v); }
};
