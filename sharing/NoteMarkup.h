#pragma once
// The body of a note made from an exported file: the note markup's declaration and document
// type, one media element with the file's type and MD5, and the "published by" line. Every
// text placed in it is escaped for XML.
#include <QByteArray>
#include <QString>

class NoteMarkup {
public:
    static QString noteBody(
        const QString& mimeType, const QByteArray& md5Digest, const QString& documentTypeAddress, const QString& publishedBy);
    static QString escaped(const QString& text);
};
