#pragma once
// The user guide's source (resources/art/guide/UserGuide.txt) read into pages of rich text.
//
// The format, line by line:
//   # Title            starts a page
//   - text             a bullet
//   > text             a tip, in a tinted box
//   ![Caption](file.jpg)            a picture across the text column, with its caption
//   ![Caption](file.jpg right 280)  a picture 280 points wide at the right of the text that
//                                   follows it, up to a line "---" (or the next picture or page)
//   @contents          the list of every page with its number
//   anything else      text; lines run on into a paragraph until an empty line
// Inside text, **bold** and *italic*. Pictures (PNG or JPEG) are files beside the source, kept at
// twice their size: without a width they show at half their pixel width, at most the column's.
#include <QDir>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>

struct GuideFigure {
    QString file; // the name the pages use
    QString path;
    QSize pixels;
};

struct GuidePage {
    QString title;
    QString html;
};

class GuideSource {
public:
    // Reads `fileName` below `folder`; errors() lists what could not be read (missing pictures).
    GuideSource(const QDir& folder, const QString& fileName, double columnWidth);

    const QList<GuidePage>& pages() const { return m_pages; }
    const QStringList& errors() const { return m_errors; }
    // Every picture the pages show, by file name (the resource names the HTML uses).
    const QList<GuideFigure>& figures() const { return m_figures; }

private:
    void parse(const QStringList& lines);
    void flushParagraph();
    void closeList();
    void closeSide();
    QString figureHtml(const QString& caption, const QString& spec);
    QString contentsHtml() const;
    static QString inlineHtml(const QString& text);

    QDir m_folder;
    double m_columnWidth;
    QList<GuidePage> m_pages;
    QList<GuideFigure> m_figures;
    QStringList m_errors;
    QStringList m_paragraph;
    bool m_inList = false;
    QString m_side; // the picture cell of the text now gathered beside it
    QString m_sideText;
    bool m_wantsContents = false;
    int m_contentsPage = -1;
};
