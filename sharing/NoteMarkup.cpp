/*
 * Builds a note's markup body from a file's type, its MD5 digest (written as lowercase hex), a
 * document type address and a closing line, escaping each text.
 */
#include "sharing/NoteMarkup.h"

QString NoteMarkup::escaped(const QString& text)
{
    QString out = text.toHtmlEscaped(); // & < > "
    // The apostrophe is escaped on top, so a text fits inside either kind of attribute quotes.
    out.replace(QLatin1Char('\''), QStringLiteral("&apos;"));
    return out;
}

QString NoteMarkup::noteBody(
    const QString& mimeType, const QByteArray& md5Digest, const QString& documentTypeAddress, const QString& publishedBy)
{
    return QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>") + QStringLiteral("<!DOCTYPE en-note SYSTEM \"")
        + escaped(documentTypeAddress) + QStringLiteral("\">") + QStringLiteral("\t\t\t<en-note>")
        + QStringLiteral("<en-media type=\"") + escaped(mimeType) + QStringLiteral("\" hash=\"")
        + QString::fromLatin1(md5Digest.toHex()) + QStringLiteral("\"/>") + QStringLiteral("<br/>")
        + escaped(publishedBy) + QStringLiteral("</en-note>");
}
