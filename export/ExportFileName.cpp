/*
 * Turns a notebook title into an export name that ExportManager::filenameProblem accepts.
 * Separators become "-", control and line or paragraph separators become blanks, the ends are
 * trimmed and leading dots dropped, and the name is cut to the byte limit. A name that is still
 * refused becomes the localised "Untitled".
 */
#include "export/ExportFileName.h"

#include "export/ExportManager.h"
#include "platform/services/StringTable.h"

QString ExportFileName::withoutSeparators(QString name)
{
    return name.replace(QLatin1Char('/'), QLatin1Char('-')).replace(QLatin1Char('\\'), QLatin1Char('-'));
}

QString ExportFileName::fromTitle(const QString& title)
{
    QString name;
    name.reserve(title.size());
    for (const QChar c : withoutSeparators(title)) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            name += u' ';
        else
            name += c;
    }
    name = name.trimmed();
    while (name.startsWith(u'.'))
        name.remove(0, 1);
    // Cut whole characters (a surrogate pair stays together) until the UTF-8 form fits.
    while (name.toUtf8().size() > ExportManager::kMaxFilenameBytes) {
        // Chopping two units when the last one is a low surrogate removes a whole pair, so an
        // emoji at the end goes in one step and leaves no half character.
        name.chop(name.size() >= 2 && name.back().isLowSurrogate() ? 2 : 1);
    }
    // Trimmed again because the cut can leave a blank at the end.
    name = name.trimmed();
    if (name.isEmpty() || !ExportManager::filenameProblem(name).isEmpty())
        return localized(QStringLiteral("Untitled"));
    return name;
}
