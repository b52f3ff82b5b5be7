/*
 * Reads and writes XML property lists as QVariant trees. Reader walks a QXmlStreamReader
 * recursively, one method per element kind; the first error sets m_failed with its message and
 * position, after which every level returns an empty QVariant until run() reports it. Writer maps
 * QVariant types to plist elements, sorting hashes by key and refusing unsigned values beyond the
 * signed 64-bit range and any type with no element. read and readFile refuse input larger than
 * kMaxBytes before parsing, and writeFile replaces the file through QSaveFile.
 */
#include "platform/services/PropertyList.h"

#include <QDateTime>
#include <QFile>
#include <QSaveFile>
#include <QTimeZone>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>
#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

class Reader {
public:
    explicit Reader(const QByteArray& xml)
        : m_xml(xml)
    {
    }

    QVariant run(QString* error)
    {
        QVariant result;
        bool seenPlist = false;
        bool seenRoot = false;
        // Loops until the first error or the document's end; value() consumes each root element
        // together with all its children.
        while (!m_failed && !m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::StartElement) {
                // Only the first <plist> is taken as the wrapper; a later one counts as an object
                // and fails as a second root or an unknown element. A document without the wrapper
                // is accepted, its first element being the root.
                if (!seenPlist && m_xml.name() == u"plist") {
                    seenPlist = true;
                    continue;
                }
                if (seenRoot)
                    return fail("more than one root object", error);
                seenRoot = true;
                result = value(0);
            } else if (token == QXmlStreamReader::Characters) {
                // Whitespace between top-level elements is allowed; any other text fails.
                if (!m_xml.isWhitespace())
                    return fail("text outside of any element", error);
            } else if (token == QXmlStreamReader::EndElement) {
                // </plist>
            }
        }
        // Errors raised inside value() are reported with the position stored when they first
        // occurred.
        if (m_failed)
            return fail(m_message, error);
        // XML that is not well formed, e.g. an unclosed tag, is reported with the stream reader's
        // own message.
        if (m_xml.hasError())
            return fail(m_xml.errorString(), error);
        if (!seenRoot)
            return fail("no object in the property list", error);
        // On success the caller's error string is emptied, so a message from an earlier call does
        // not linger.
        if (error)
            error->clear();
        return result;
    }

private:
    QVariant fail(const QString& message, QString* error)
    {
        // Uses the position stored by error() when there is one; m_line is 0 for errors found at
        // the top level, which take the reader's current position.
        if (error)
            *error = QString("property list, line %1, column %2: %3")
                         .arg(m_line ? m_line : m_xml.lineNumber())
                         .arg(m_line ? m_column : m_xml.columnNumber())
                         .arg(message);
        return {};
    }

    QVariant error(const QString& message)
    {
        // Only the first error is kept; later calls made while the recursion unwinds leave its
        // message and position.
        if (!m_failed) {
            m_failed = true;
            m_message = message;
            m_line = m_xml.lineNumber();
            m_column = m_xml.columnNumber();
        }
        return {};
    }

    // The reader stands on a start element; reads it to its end element.
    QVariant value(int depth)
    {
        // The root is depth 0 and each container adds one, so a value deeper than kMaxDepth fails
        // instead of recursing further.
        if (depth > PropertyList::kMaxDepth)
            return error("nesting too deep");
        const QString name = m_xml.name().toString();
        if (name == "dict")
            return dict(depth);
        if (name == "array")
            return array(depth);
        if (name == "true" || name == "false") {
            // <true/> and <false/> may hold only whitespace or comments; anything else fails.
            if (!emptyElement())
                return {};
            return name == "true";
        }
        if (name == "string")
            return text();
        if (name == "integer")
            return integer();
        if (name == "real")
            return real();
        if (name == "date")
            return date();
        if (name == "data")
            return data();
        return error(QString("unknown element <%1>").arg(name));
    }

    bool emptyElement()
    {
        const QString element = m_xml.name().toString();
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            if (token == QXmlStreamReader::EndElement)
                return true;
            if (token == QXmlStreamReader::Characters && m_xml.isWhitespace())
                continue;
            if (token == QXmlStreamReader::Comment)
                continue;
            error(QString("<%1> must be empty").arg(element));
            return false;
        }
        // The stream ended before the element closed.
        error("unexpected end of document");
        return false;
    }

    // Text content of a scalar element; no child elements allowed.
    std::optional<QString> scalarText()
    {
        const QString element = m_xml.name().toString();
        QString text;
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            // Text that arrives in several pieces, as characters or entity references, is
            // concatenated.
            if (token == QXmlStreamReader::Characters || token == QXmlStreamReader::EntityReference) {
                text += m_xml.text();
            } else if (token == QXmlStreamReader::EndElement) {
                return text;
            } else if (token == QXmlStreamReader::Comment) {
                continue;
            } else if (token == QXmlStreamReader::StartElement) {
                error(QString("element inside <%1>").arg(element));
                return std::nullopt;
            } else if (token == QXmlStreamReader::Invalid) {
                // A malformed document ends the read without setting m_failed; run() then reports
                // the stream reader's error.
                return std::nullopt;
            }
        }
        return std::nullopt;
    }

    QVariant text()
    {
        const auto s = scalarText();
        return s ? QVariant(*s) : QVariant();
    }

    QVariant integer()
    {
        const auto s = scalarText();
        if (!s)
            return {};
        const QString t = s->trimmed();
        bool ok = false;
        qint64 v = 0;
        // Hex is accepted with an optional minus sign: "-0x1F" is read as 0x1F = 31 and then
        // negated to -31.
        if (t.startsWith("0x") || t.startsWith("0X") || t.startsWith("-0x") || t.startsWith("-0X")) {
            const bool negative = t.startsWith('-');
            v = t.mid(negative ? 3 : 2).toLongLong(&ok, 16);
            if (negative)
                v = -v;
        } else {
            // Decimal otherwise; toLongLong fails on overflow or stray characters, e.g. "12a".
            v = t.toLongLong(&ok, 10);
        }
        if (!ok)
            return error(QString("<integer> \"%1\" is not a 64-bit integer").arg(t));
        return v;
    }

    QVariant real()
    {
        const auto s = scalarText();
        if (!s)
            return {};
        const QString t = s->trimmed();
        const QString lower = t.toLower();
        // The special values are matched without regard to case, in the spellings Writer::realText
        // produces and a few others.
        if (lower == "nan")
            return std::numeric_limits<double>::quiet_NaN();
        if (lower == "inf" || lower == "+inf" || lower == "infinity" || lower == "+infinity")
            return std::numeric_limits<double>::infinity();
        if (lower == "-inf" || lower == "-infinity")
            return -std::numeric_limits<double>::infinity();
        bool ok = false;
        const double v = t.toDouble(&ok);
        if (!ok)
            return error(QString("<real> \"%1\" is not a number").arg(t));
        return v;
    }

    QVariant date()
    {
        const auto s = scalarText();
        if (!s)
            return {};
        const QString t = s->trimmed();
        QDateTime d = QDateTime::fromString(t, Qt::ISODate);
        // Only UTC dates ending in Z are accepted; one with an offset such as +02:00 fails even
        // though Qt can parse it.
        if (!d.isValid() || !t.endsWith('Z'))
            return error(QString("<date> \"%1\" is not of the form YYYY-MM-DDTHH:MM:SSZ").arg(t));
        return d.toUTC();
    }

    QVariant data()
    {
        const auto s = scalarText();
        if (!s)
            return {};
        QByteArray compact;
        for (QChar c : *s) {
            // Whitespace, line breaks included, is dropped before decoding; a non-ASCII character
            // becomes '!', which makes decoding fail rather than turning it into some other byte.
            if (!c.isSpace())
                compact.append(char(c.unicode() < 128 ? c.unicode() : '!'));
        }
        // Anything outside the base64 alphabet aborts the decoding instead of being skipped.
        const auto decoded = QByteArray::fromBase64Encoding(compact, QByteArray::AbortOnBase64DecodingErrors);
        if (!decoded)
            return error("<data> is not base64");
        return *decoded;
    }

    // Moves to the next child element; false at the container's end element (or on error).
    bool nextChild(const char* container)
    {
        while (!m_xml.atEnd()) {
            const auto token = m_xml.readNext();
            switch (token) {
            case QXmlStreamReader::StartElement:
                return true;
            // The container's end element; the reader now stands on it, so the caller's level
            // continues after the container.
            case QXmlStreamReader::EndElement:
                return false;
            case QXmlStreamReader::Characters:
                if (!m_xml.isWhitespace()) {
                    error(QString("text inside <%1>").arg(container));
                    return false;
                }
                break;
            // Malformed XML ends the container without setting m_failed; run() reports the stream
            // error afterwards.
            case QXmlStreamReader::Invalid:
                return false;
            // Comments and processing instructions are skipped.
            default:
                break;
            }
        }
        return false;
    }

    QVariant dict(int depth)
    {
        QVariantMap map;
        while (!m_failed && nextChild("dict")) {
            // Children alternate key and value, so any other element where a key belongs fails.
            if (m_xml.name() != u"key")
                return error(QString("<%1> where a <key> belongs").arg(m_xml.name().toString()));
            const auto key = scalarText();
            if (!key)
                return {};
            // Reaching </dict> straight after a key means the key was the last child and has no
            // value.
            if (!nextChild("dict"))
                return m_failed ? QVariant() : error(QString("key \"%1\" has no value").arg(*key));
            // Two keys in a row also mean the first one has no value.
            if (m_xml.name() == u"key")
                return error(QString("key \"%1\" has no value").arg(*key));
            // A repeated key fails rather than letting the later value replace the earlier one.
            if (map.contains(*key))
                return error(QString("duplicate key \"%1\"").arg(*key));
            QVariant v = value(depth + 1);
            if (m_failed)
                return {};
            map.insert(*key, v);
        }
        // Any failure below yields an empty QVariant, so a partial map never reaches the caller.
        return m_failed ? QVariant() : QVariant(map);
    }

    QVariant array(int depth)
    {
        QVariantList list;
        while (!m_failed && nextChild("array")) {
            QVariant v = value(depth + 1);
            if (m_failed)
                return {};
            list.append(v);
        }
        // As in dict(), a failure below discards the partial list.
        return m_failed ? QVariant() : QVariant(list);
    }

    QXmlStreamReader m_xml;
    bool m_failed = false;
    QString m_message;
    qint64 m_line = 0;
    qint64 m_column = 0;
};

class Writer {
public:
    explicit Writer(QByteArray* out)
        : m_xml(out)
    {
        // Each element on a line of its own, indented with tabs.
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(-1); // tabs
    }

    bool run(const QVariant& value)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement("plist");
        m_xml.writeAttribute("version", "1.0");
        // On failure the output is left unfinished; PropertyList::write discards it.
        if (!write(value, 0))
            return false;
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
        return true;
    }

    QString error;

private:
    bool fail(const QString& message)
    {
        // Keeps the innermost failure, reported first; outer levels returning false do not
        // overwrite it.
        if (error.isEmpty())
            error = message;
        return false;
    }

    bool write(const QVariant& v, int depth)
    {
        if (depth > PropertyList::kMaxDepth)
            return fail("nesting too deep");
        switch (v.typeId()) {
        case QMetaType::QVariantMap: {
            const QVariantMap map = v.toMap();
            m_xml.writeStartElement("dict");
            for (auto it = map.cbegin(); it != map.cend(); ++it) {
                // QVariantMap iterates in key order, so keys are written sorted and the output is
                // the same on every run.
                m_xml.writeTextElement("key", it.key());
                if (!write(it.value(), depth + 1))
                    return false;
            }
            m_xml.writeEndElement();
            return true;
        }
        case QMetaType::QVariantHash: {
            const QVariantHash hash = v.toHash();
            // Copied into a QVariantMap so hash entries are written sorted like a map's; the depth
            // stays the same because no element is added.
            QVariantMap sorted;
            for (auto it = hash.cbegin(); it != hash.cend(); ++it)
                sorted.insert(it.key(), it.value());
            return write(sorted, depth);
        }
        case QMetaType::QVariantList:
        // A QStringList converts to a list of string variants and is written as an array of
        // <string> elements.
        case QMetaType::QStringList: {
            const QVariantList list = v.toList();
            m_xml.writeStartElement("array");
            for (const QVariant& item : list) {
                if (!write(item, depth + 1))
                    return false;
            }
            m_xml.writeEndElement();
            return true;
        }
        case QMetaType::QString:
            m_xml.writeTextElement("string", v.toString());
            return true;
        case QMetaType::Bool:
            m_xml.writeEmptyElement(v.toBool() ? "true" : "false");
            return true;
        case QMetaType::Int:
        case QMetaType::LongLong:
        case QMetaType::Short:
        case QMetaType::Long:
        case QMetaType::SChar:
            // Every signed type is widened to 64 bits before being written in decimal.
            m_xml.writeTextElement("integer", QString::number(v.toLongLong()));
            return true;
        case QMetaType::UInt:
        case QMetaType::ULongLong:
        case QMetaType::UShort:
        case QMetaType::ULong:
        case QMetaType::UChar: {
            const quint64 u = v.toULongLong();
            // Values above 2^63 − 1, the largest a reader's <integer> accepts, are refused, e.g.
            // 18446744073709551615.
            if (u > quint64(std::numeric_limits<qint64>::max()))
                return fail(QString("integer %1 does not fit in 64 signed bits").arg(u));
            m_xml.writeTextElement("integer", QString::number(u));
            return true;
        }
        case QMetaType::Double:
        case QMetaType::Float:
            m_xml.writeTextElement("real", realText(v.toDouble()));
            return true;
        case QMetaType::QDateTime: {
            const QDateTime d = v.toDateTime();
            if (!d.isValid())
                return fail("invalid date");
            // Converted to UTC and written without fractional seconds, so milliseconds are
            // dropped; the reader accepts exactly this form.
            m_xml.writeTextElement("date", d.toUTC().toString("yyyy-MM-dd'T'HH:mm:ss'Z'"));
            return true;
        }
        case QMetaType::QByteArray:
            // Written as one base64 line; the reader also accepts the text broken up by
            // whitespace.
            m_xml.writeTextElement("data", QString::fromLatin1(v.toByteArray().toBase64()));
            return true;
        default:
            return fail(QString("a %1 cannot be written to a property list")
                            .arg(v.isValid() ? QString::fromLatin1(v.typeName()) : QString("null value")));
        }
    }

    static QString realText(double d)
    {
        // NaN and the infinities have no numeric text; these spellings are among the ones the
        // reader maps back.
        if (std::isnan(d))
            return "nan";
        if (std::isinf(d))
            return d > 0 ? "+infinity" : "-infinity";
        // The shortest text that reads back as the same double, e.g. 0.1 gives "0.1" rather than
        // seventeen digits.
        return QString::number(d, 'g', QLocale::FloatingPointShortest);
    }

    QXmlStreamWriter m_xml;
};

} // namespace

QVariant PropertyList::read(const QByteArray& xml, QString* error)
{
    // Oversized input is refused before any parsing starts.
    if (xml.size() > kMaxBytes) {
        if (error)
            *error = tooLarge(xml.size());
        return {};
    }
    Reader reader(xml);
    return reader.run(error);
}

QVariant PropertyList::readFile(const QString& path, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (error)
            *error = QString("cannot read %1: %2").arg(path, file.errorString());
        return {};
    }
    // One byte more than may be read tells a file that is too large (also one whose size the file
    // system does not know) without reading it all.
    const QByteArray bytes = file.read(kMaxBytes + 1);
    QString message;
    // Bytes beyond kMaxBytes are never parsed; only the size message is made for them.
    const QVariant value = bytes.size() > kMaxBytes ? QVariant() : read(bytes, &message);
    if (bytes.size() > kMaxBytes)
        message = tooLarge(std::max(file.size(), qint64(bytes.size())));
    // The message goes through a local and is prefixed with the path, so the caller's error is set
    // only when no value came back.
    if (!value.isValid() && error)
        *error = path + ": " + message;
    return value;
}

QString PropertyList::tooLarge(qint64 size)
{
    return QString("%1 bytes, more than the %2 a property list may have; not read").arg(size).arg(kMaxBytes);
}

QByteArray PropertyList::write(const QVariant& value, QString* error)
{
    QByteArray out;
    Writer writer(&out);
    if (!writer.run(value)) {
        if (error)
            *error = writer.error;
        // A failed write yields an empty array, never partial XML.
        return {};
    }
    if (error)
        error->clear();
    return out;
}

bool PropertyList::writeFile(const QString& path, const QVariant& value, QString* error)
{
    const QByteArray bytes = write(value, error);
    // Success always yields at least the <plist> element, so an empty result means failure, and
    // error already holds the reason.
    if (bytes.isEmpty())
        return false;
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and renames it over path only on commit, so a failed
    // write leaves the old file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) {
        if (error)
            *error = QString("cannot write %1: %2").arg(path, file.errorString());
        return false;
    }
    return true;
}
