#include "platform/services/StringTable.h"

#include "platform/services/Paths.h"

#include <QDir>
#include <QFile>
#include <QStringDecoder>
#include <QtDebug>
#include <mutex>

namespace {

class Parser {
public:
    explicit Parser(const QString& text)
        : m_s(text)
    {
        if (m_s.startsWith(QChar(0xFEFF)))
            m_pos = 1;
    }

    StringTable::Parsed run()
    {
        StringTable::Parsed out;
        QHash<QString, int> lineOfKey;
        while (true) {
            skipSpaceAndComments();
            if (m_error.isEmpty() && atEnd())
                break;
            const int line = m_line;
            QString key;
            QString value;
            if (!m_error.isEmpty() || !entry(key, value)) {
                out.errors << QString("line %1: %2").arg(m_errorLine).arg(m_error);
                m_error.clear();
                // A missing ";" or "=" is only seen on a following line: carry on from there.
                if (m_line == m_errorLine)
                    skipPastLine();
                continue;
            }
            if (lineOfKey.contains(key))
                out.errors << QString("line %1: key \"%2\" already given on line %3; the later value counts")
                                  .arg(line)
                                  .arg(key)
                                  .arg(lineOfKey.value(key));
            lineOfKey.insert(key, line);
            out.entries.insert(key, value);
        }
        return out;
    }

private:
    bool atEnd() const { return m_pos >= m_s.size(); }
    QChar peek(int ahead = 0) const { return m_pos + ahead < m_s.size() ? m_s[m_pos + ahead] : QChar(); }

    void advance()
    {
        if (m_s[m_pos] == '\n')
            ++m_line;
        ++m_pos;
    }

    bool fail(const QString& message)
    {
        m_error = message;
        m_errorLine = m_line;
        return false;
    }

    void skipSpaceAndComments()
    {
        while (!atEnd()) {
            if (peek().isSpace()) {
                advance();
            } else if (peek() == '/' && peek(1) == '/') {
                while (!atEnd() && peek() != '\n')
                    advance();
            } else if (peek() == '/' && peek(1) == '*') {
                const int line = m_line;
                advance();
                advance();
                while (!atEnd() && !(peek() == '*' && peek(1) == '/'))
                    advance();
                if (atEnd()) {
                    m_error = "comment not closed";
                    m_errorLine = line;
                    return;
                }
                advance();
                advance();
            } else {
                return;
            }
        }
    }

    void skipPastLine()
    {
        while (!atEnd() && peek() != '\n')
            advance();
    }

    static bool isWordChar(QChar c)
    {
        return c.isLetterOrNumber() || c == '_' || c == '.' || c == '$' || c == ':' || c == '/' || c == '-';
    }

    bool string(QString& out)
    {
        out.clear();
        if (isWordChar(peek())) {
            while (!atEnd() && isWordChar(peek())) {
                out += peek();
                advance();
            }
            return true;
        }
        if (peek() != '"')
            return fail(atEnd() ? QString("unexpected end of file") : QString("expected a quoted string"));
        const int line = m_line;
        advance();
        while (true) {
            if (atEnd() || peek() == '\n') {
                m_errorLine = line;
                m_error = "string not closed on its line";
                return false;
            }
            const QChar c = peek();
            advance();
            if (c == '"')
                return true;
            if (c != '\\') {
                out += c;
                continue;
            }
            if (atEnd())
                return fail("string not closed");
            const QChar e = peek();
            advance();
            switch (e.unicode()) {
            case 'n':
                out += '\n';
                break;
            case 't':
                out += '\t';
                break;
            case 'r':
                out += '\r';
                break;
            case 'u':
            case 'U': {
                if (m_pos + 4 > m_s.size())
                    return fail("\\u needs four hexadecimal digits");
                bool ok = false;
                const uint unit = m_s.mid(m_pos, 4).toUInt(&ok, 16);
                if (!ok)
                    return fail("\\u needs four hexadecimal digits");
                for (int i = 0; i < 4; ++i)
                    advance();
                out += QChar(char16_t(unit));
                break;
            }
            default: // \" \\ \' and anything else: the character itself
                out += e;
                break;
            }
        }
    }

    bool failOnLine(int line, const QString& message)
    {
        fail(message);
        m_errorLine = line;
        return false;
    }

    bool entry(QString& key, QString& value)
    {
        if (!string(key))
            return false;
        const int keyLine = m_line;
        skipSpaceAndComments();
        if (!m_error.isEmpty())
            return false;
        if (peek() == ';') { // "Key"; stands for "Key" = "Key";
            advance();
            value = key;
            return true;
        }
        if (peek() != '=')
            return failOnLine(keyLine, QString("expected = after \"%1\"").arg(key));
        advance();
        skipSpaceAndComments();
        if (!m_error.isEmpty())
            return false;
        if (!string(value))
            return false;
        const int valueLine = m_line;
        skipSpaceAndComments();
        if (!m_error.isEmpty())
            return false;
        if (peek() != ';')
            return failOnLine(valueLine, QString("expected ; after the value of \"%1\"").arg(key));
        advance();
        return true;
    }

    QString m_s;
    int m_pos = 0;
    int m_line = 1;
    QString m_error;
    int m_errorLine = 0;
};

QString decode(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder decoder(QStringDecoder::Utf16);
        return decoder.decode(bytes);
    }
    return QString::fromUtf8(bytes);
}

std::mutex g_stringTableMutex;
QString g_loadedFrom;
bool g_loaded = false;
QHash<QString, QString> g_table;

} // namespace

StringTable::Parsed StringTable::parse(const QString& text)
{
    return Parser(text).run();
}

StringTable::Parsed StringTable::parseFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        Parsed failed;
        failed.errors << QString("cannot read %1: %2").arg(path, file.errorString());
        return failed;
    }
    return parse(decode(file.readAll()));
}

QString StringTable::localized(const QString& key)
{
    const QString dir = Paths::bundleDirectory();
    std::lock_guard lock(g_stringTableMutex);
    if (!g_loaded || g_loadedFrom != dir) {
        const QString path = QDir(dir).filePath(kFileName);
        Parsed parsed = parseFile(path);
        for (const QString& error : parsed.errors)
            qWarning().noquote() << kFileName << error;
        g_table = std::move(parsed.entries);
        g_loadedFrom = dir;
        g_loaded = true;
    }
    const auto it = g_table.constFind(key);
    return it != g_table.constEnd() ? *it : key;
}

void StringTable::reload()
{
    std::lock_guard lock(g_stringTableMutex);
    g_loaded = false;
    g_table.clear();
}
