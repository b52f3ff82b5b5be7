/*
 * Implements a printf-style formatter over a QVariantList: format parses each placeholder into a
 * Spec, takes its argument and passes it to formatInteger, formatReal, codePoint or describe, and
 * pad applies the width. Arguments are converted loosely, strings being parsed as numbers where
 * needed. Problems are logged with qWarning and formatting goes on.
 */
#include "platform/services/StringFormat.h"

#include <QDateTime>
#include <QtDebug>
#include <charconv>
#include <cmath>
#include <limits>
#include <string>

namespace {

// One parsed placeholder; width and precision are -1 when not given, and conversion is the final
// letter.
struct Spec {
    bool left = false; // -
    bool plus = false; // +
    bool space = false; // ' '
    bool zero = false; // 0
    bool alternate = false; // #
    int width = -1;
    int precision = -1;
    bool wide = false; // l, ll, q, z, j, t: 64-bit
    int shortness = 0; // h: 1, hh: 2
    QChar conversion;
};

bool isNumber(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

bool isFloating(const QVariant& v)
{
    return v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float;
}

// Truncated towards zero as C's conversion does; out of range clamps, NaN is 0.
qint64 clampToInteger(double d)
{
    // NaN compares false with everything, so it must be caught before the range tests.
    if (std::isnan(d))
        return 0;
    // This is 2^63, the first double past qint64's maximum; converting larger values would be
    // undefined, so e.g. 1e19 clamps to the maximum.
    if (d >= 9.2233720368547758e18)
        return std::numeric_limits<qint64>::max();
    if (d <= -9.2233720368547758e18)
        return std::numeric_limits<qint64>::min();
    return qint64(std::trunc(d));
}

// The argument as a 64-bit integer.
qint64 toInteger(const QVariant& v, bool* ok)
{
    *ok = true;
    if (isFloating(v))
        return clampToInteger(v.toDouble());
    // Unsigned 64-bit values are reinterpreted, so 2^64-1 becomes -1, and %lu casts it back to
    // 2^64-1.
    if (v.typeId() == QMetaType::ULongLong || v.typeId() == QMetaType::ULong)
        return qint64(v.toULongLong());
    if (v.typeId() == QMetaType::QChar)
        return v.value<QChar>().unicode();
    if (isNumber(v))
        return v.toLongLong();
    // Other values go through their text: " 12 " gives 12, "3.9" fails as an integer and falls
    // back to the double path giving 3, and "abc" sets *ok false and returns 0.
    const QString s = v.toString().trimmed();
    qint64 n = s.toLongLong(ok);
    if (!*ok) {
        bool dok = false;
        const double d = s.toDouble(&dok);
        if (dok) {
            *ok = true;
            n = clampToInteger(d);
        }
    }
    return *ok ? n : 0;
}

// Unlike toInteger, a QChar argument here goes through its text, so '5' gives 5.0 and 'a' fails.
double toReal(const QVariant& v, bool* ok)
{
    *ok = true;
    if (isNumber(v))
        return v.toDouble();
    return v.toString().trimmed().toDouble(ok);
}

// Text for %@, %s and %S: bool as 1 or 0, doubles in their shortest round-tripping form, lists
// recursively as "(a, b)", others through QVariant's string conversion or as "<TypeName>".
QString describe(const QVariant& v)
{
    if (!v.isValid() || v.isNull())
        return v.typeId() == QMetaType::QString ? QString() : QStringLiteral("(null)");
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? "1" : "0";
    case QMetaType::Double:
    case QMetaType::Float:
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    case QMetaType::QDateTime:
        return v.toDateTime().toString(Qt::ISODate);
    case QMetaType::QVariantList:
    case QMetaType::QStringList: {
        QStringList parts;
        for (const QVariant& item : v.toList())
            parts << describe(item);
        return "(" + parts.join(", ") + ")";
    }
    default:
        if (v.canConvert<QString>())
            return v.toString();
        return QString("<%1>").arg(QString::fromLatin1(v.typeName()));
    }
}

// Pads to spec.width: spaces after with '-', zeros after the sign and 0x prefix when numeric with
// '0', spaces before otherwise; e.g. "-42" at width 6 with 0 becomes "-00042".
QString pad(QString body, const Spec& spec, bool numeric)
{
    if (spec.width < 0 || body.size() >= spec.width)
        return body;
    const int fill = spec.width - int(body.size());
    if (spec.left)
        return body + QString(fill, ' ');
    if (numeric && spec.zero) {
        // Zeros go after any sign or 0x prefix.
        int at = 0;
        if (!body.isEmpty() && (body[0] == '-' || body[0] == '+' || body[0] == ' '))
            at = 1;
        if (body.mid(at, 2).compare("0x", Qt::CaseInsensitive) == 0)
            at += 2;
        body.insert(at, QString(fill, '0'));
        return body;
    }
    return QString(fill, ' ') + body;
}

// Signed conversions cut the value to the modifier's width before taking sign and magnitude; e.g.
// 300 with %hhd becomes qint8(300) = 44, and 4294967295 with plain %d becomes -1.
QString formatInteger(qint64 value, const Spec& spec)
{
    const QChar c = spec.conversion;
    const bool isSigned = c == 'd' || c == 'i' || c == 'D';
    QString digits;
    QString prefix;
    if (isSigned) {
        qint64 v = value;
        if (spec.shortness == 2)
            v = qint8(v);
        else if (spec.shortness == 1)
            v = qint16(v);
        else if (!spec.wide && c != 'D')
            v = qint32(v);
        // The magnitude is computed unsigned so the most negative qint64 negates without overflow:
        // 0 - 2^63 wraps to 2^63.
        const quint64 magnitude = v < 0 ? quint64(0) - quint64(v) : quint64(v);
        digits = QString::number(magnitude);
        if (v < 0)
            prefix = "-";
        else if (spec.plus)
            prefix = "+";
        else if (spec.space)
            prefix = " ";
    } else {
        quint64 u = quint64(value);
        if (spec.shortness == 2)
            u = quint8(u);
        else if (spec.shortness == 1)
            u = quint16(u);
        else if (!spec.wide && c != 'U' && c != 'O')
            u = quint32(u);
        const int base = (c == 'x' || c == 'X') ? 16 : (c == 'o' || c == 'O') ? 8 : 10;
        digits = QString::number(u, base);
        if (c == 'X')
            digits = digits.toUpper();
        // Hex gets 0x only for nonzero values; octal gets one leading zero unless its digits
        // already start with one, which also covers 0.
        if (spec.alternate && u != 0 && base == 16)
            prefix = c == 'X' ? "0X" : "0x";
        if (spec.alternate && base == 8 && !digits.startsWith('0'))
            digits.prepend('0');
    }
    if (spec.precision >= 0) {
        // Precision is a minimum digit count: %.5d of 42 gives 00042, and %.0d of 0 gives no
        // digits at all.
        if (spec.precision == 0 && digits == "0")
            digits.clear();
        if (digits.size() < spec.precision)
            digits.prepend(QString(spec.precision - digits.size(), '0'));
        Spec noZero = spec;
        noZero.zero = false; // a precision turns the 0 flag off
        return pad(prefix + digits, noZero, true);
    }
    return pad(prefix + digits, spec, true);
}

// NaN and infinity are spelled out, upper case for F, E and G, and never zero-padded; finite
// values are written by std::to_chars in the requested style.
QString formatReal(double value, const Spec& spec)
{
    const QChar c = spec.conversion;
    const int precision = spec.precision >= 0 ? spec.precision : 6;
    QString body;
    if (std::isnan(value)) {
        body = c.isUpper() ? "NAN" : "nan";
    } else if (std::isinf(value)) {
        body = c.isUpper() ? "INF" : "inf";
        if (value < 0)
            body.prepend('-');
    } else {
        // As printf in the C locale (ties of exact binary values round to even), whatever the
        // process locale says.
        const char format = char(c.toLower().unicode());
        const std::chars_format style = format == 'f' ? std::chars_format::fixed
            : format == 'e'                           ? std::chars_format::scientific
                                                      : std::chars_format::general;
        // Precision is capped at 1000 and the buffer sized 340 plus that, which covers fixed
        // notation of the largest double (309 integer digits) with its sign and point.
        const int digits = std::min(precision, 1000);
        std::string buffer(size_t(340 + digits), '\0');
        const auto result = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value, style, digits);
        body = QString::fromLatin1(buffer.data(), result.ptr - buffer.data());
        // With #, a result with no point and no exponent gets one, e.g. %#.0f of 3 gives "3.".
        if (spec.alternate && !body.contains('.') && !body.contains('e'))
            body += '.';
        if (c.isUpper())
            body = body.toUpper();
    }
    if (!body.startsWith('-')) {
        if (spec.plus)
            body.prepend('+');
        else if (spec.space)
            body.prepend(' ');
    }
    Spec s = spec;
    if (std::isnan(value) || std::isinf(value))
        s.zero = false;
    return pad(body, s, true);
}

// For %C: values outside 0 to 0x10FFFF become U+FFFD; above 0xFFFF the result is a surrogate pair,
// e.g. 0x1F600 gives two UTF-16 units.
QString codePoint(qint64 value)
{
    if (value < 0 || value > 0x10FFFF)
        return QString(QChar::ReplacementCharacter);
    if (value <= 0xFFFF)
        return QString(QChar(char16_t(value))); // a single UTF-16 unit, surrogate or not
    const char32_t cp = char32_t(value);
    return QString::fromUcs4(&cp, 1);
}

} // namespace

// next counts sequential arguments and advances for each * and each unpositioned conversion, while
// an n$ argument leaves it untouched.
QString StringFormat::format(const QString& format, const QVariantList& arguments)
{
    QString out;
    out.reserve(format.size() + 16);
    int next = 0; // next sequential argument
    const int n = int(format.size());

    auto take = [&](int index, const QString& placeholder, QVariant* v) {
        if (index < 0 || index >= arguments.size()) {
            qWarning().noquote() << "format" << format << ": no argument" << index + 1 << "for"
                                 << placeholder;
            return false;
        }
        *v = arguments.at(index);
        return true;
    };

    int i = 0;
    while (i < n) {
        const QChar ch = format[i];
        if (ch != '%') {
            out += ch;
            ++i;
            continue;
        }
        const int start = i++;
        if (i >= n) {
            qWarning().noquote() << "format" << format << ": lone % at the end";
            out += '%';
            break;
        }
        if (format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Spec spec;
        int position = -1;
        // Positional argument: digits then '$'.
        {
            int j = i;
            int number = 0;
            // The digits become a position only if followed by '$' and nonzero, so %1$s selects
            // the first argument, while in %10d the digits are left to be parsed as width.
            while (j < n && format[j].isDigit() && number < 10000)
                number = number * 10 + format[j++].digitValue();
            if (j > i && j < n && format[j] == '$' && number > 0) {
                position = number - 1;
                i = j + 1;
            }
        }
        for (; i < n; ++i) {
            const QChar f = format[i];
            if (f == '-')
                spec.left = true;
            else if (f == '+')
                spec.plus = true;
            else if (f == ' ')
                spec.space = true;
            else if (f == '0')
                spec.zero = true;
            else if (f == '#')
                spec.alternate = true;
            else if (f == '\'')
                continue; // grouping: not used, accepted
            else
                break;
        }
        bool widthFromArgument = false;
        if (i < n && format[i] == '*') {
            widthFromArgument = true;
            ++i;
        } else {
            // Width digits stop once the value reaches 100000, which keeps the multiplication
            // within int; std::max turns the initial -1 into 0 for the first digit.
            while (i < n && format[i].isDigit() && spec.width < 100000)
                spec.width = std::max(spec.width, 0) * 10 + format[i++].digitValue();
        }
        bool precisionFromArgument = false;
        if (i < n && format[i] == '.') {
            ++i;
            // A bare '.' means precision 0, as in printf: %.f prints no decimals.
            spec.precision = 0;
            if (i < n && format[i] == '*') {
                precisionFromArgument = true;
                ++i;
            } else {
                while (i < n && format[i].isDigit() && spec.precision < 100000)
                    spec.precision = spec.precision * 10 + format[i++].digitValue();
            }
        }
        while (i < n) {
            const QChar m = format[i];
            // Any l, q, z, j, t or L makes the conversion 64-bit; h is counted and capped at 2
            // below, so hhh acts as hh.
            if (m == 'l' || m == 'q' || m == 'z' || m == 'j' || m == 't' || m == 'L') {
                spec.wide = true;
                ++i;
            } else if (m == 'h') {
                ++spec.shortness;
                ++i;
            } else {
                break;
            }
        }
        spec.shortness = std::min(spec.shortness, 2);
        if (i >= n) {
            qWarning().noquote() << "format" << format << ": unfinished placeholder" << format.mid(start);
            out += format.mid(start);
            break;
        }
        spec.conversion = format[i++];
        const QString placeholder = format.mid(start, i - start);
        const QChar c = spec.conversion;
        static const QString known = "diDuUxXoOfFeEgG@sScC";
        if (!known.contains(c)) {
            qWarning().noquote() << "format" << format << ": unknown placeholder" << placeholder;
            out += placeholder;
            continue;
        }

        // A negative width from an argument means left-aligned, as in printf, e.g. -8 gives width
        // 8 with the '-' flag.
        if (widthFromArgument) {
            QVariant w;
            bool ok = false;
            if (take(next++, placeholder, &w)) {
                // Clamped before the sign is dropped: the most negative width has no positive twin.
                const qint64 width = std::clamp<qint64>(toInteger(w, &ok), -100000, 100000);
                spec.width = int(width < 0 ? -width : width);
                if (width < 0)
                    spec.left = true;
            }
        }
        if (precisionFromArgument) {
            QVariant p;
            bool ok = false;
            if (take(next++, placeholder, &p)) {
                const qint64 precision = toInteger(p, &ok);
                spec.precision = precision < 0 ? -1 : int(std::min<qint64>(precision, 100000));
            }
        }

        QVariant arg;
        // Width and precision arguments are taken first, so with "%*d" the width is argument 1 and
        // the value argument 2.
        const int index = position >= 0 ? position : next++;
        if (!take(index, placeholder, &arg))
            continue; // renders as nothing

        bool ok = true;
        if (QStringLiteral("diDuUxXoO").contains(c)) {
            const qint64 value = toInteger(arg, &ok);
            if (!ok)
                qWarning().noquote() << "format" << format << ": argument" << index + 1 << "of" << placeholder
                                     << "is not a number";
            out += formatInteger(value, spec);
        } else if (QStringLiteral("fFeEgG").contains(c)) {
            const double value = toReal(arg, &ok);
            if (!ok)
                qWarning().noquote() << "format" << format << ": argument" << index + 1 << "of" << placeholder
                                     << "is not a number";
            out += formatReal(value, spec);
        } else if (c == 'c' || c == 'C') {
            QString text;
            // A string gives its first character, or for %C a whole surrogate pair; numbers give
            // %c the character of their low byte (300 gives U+002C) and %C any code point.
            if (arg.typeId() == QMetaType::QString && arg.toString().size() >= 1) {
                text = arg.toString().left(c == 'C' && arg.toString().at(0).isHighSurrogate() ? 2 : 1);
            } else {
                const qint64 value = toInteger(arg, &ok);
                text = c == 'c' ? QString(QChar(char16_t(quint8(value)))) : codePoint(value);
            }
            Spec s = spec;
            s.zero = false;
            out += pad(text, s, false);
        } else { // @ s S
            // Precision cuts describe's text to that many UTF-16 units, e.g. %.3s of "abcdef"
            // gives "abc".
            QString text = describe(arg);
            if (spec.precision >= 0 && text.size() > spec.precision)
                text.truncate(spec.precision);
            Spec s = spec;
            s.zero = false;
            out += pad(text, s, false);
        }
    }
    return out;
}
