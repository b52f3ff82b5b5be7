/*
 * Turns the guide's marked-up text into pages of Qt rich-text HTML, and collects the pictures they
 * use and any read errors. The constructor reads the file and passes its lines to parse, which
 * walks them once. Between lines, parse keeps the paragraph being gathered, whether a bullet list
 * is open, and a right-hand picture waiting for the text beside it. flushParagraph, closeList and
 * closeSide close that state, and they must run before anything that starts a new block or page.
 * The contents table is filled in only after parsing, once every title is known.
 */
#include "GuideSource.h"

#include <QFile>
#include <QImageReader>
#include <QRegularExpression>
#include <algorithm>

namespace {
const QString kContentsMark = QStringLiteral("<!--contents-->");
const QRegularExpression kFigure(QStringLiteral("^!\\[(.*)\\]\\((.+)\\)$"));
} // namespace

GuideSource::GuideSource(const QDir& folder, const QString& fileName, double columnWidth)
    : m_folder(folder)
    , m_columnWidth(columnWidth)
{
    // If the file cannot be opened, the object has no pages and a single error naming the file.
    QFile file(folder.filePath(fileName));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_errors << QStringLiteral("cannot read %1").arg(file.fileName());
        return;
    }
    // Text mode turns CRLF endings into LF before the split, and parse trims each line as well.
    parse(QString::fromUtf8(file.readAll()).split(QLatin1Char('\n')));
    // The substitution waits until every page exists, because the table lists titles from later
    // pages too. Only the page that held the last @contents is searched for the mark.
    if (m_contentsPage >= 0)
        m_pages[m_contentsPage].html.replace(kContentsMark, contentsHtml());
}

void GuideSource::parse(const QStringList& lines)
{
    for (const QString& raw : lines) {
        const QString line = raw.trimmed();
        if (line.startsWith(QLatin1String("# "))) {
            flushParagraph();
            closeList();
            closeSide();
            // A heading closes whatever is open on the previous page, so no paragraph, list or
            // side table spans two pages.
            m_pages.append(GuidePage { line.mid(2).trimmed(), QString() });
            continue;
        }
        if (m_pages.isEmpty())
            continue; // text before the first page is a comment
        // While a right-hand picture is pending, bullets, tips and the contents mark go into
        // m_sideText rather than the page. Headings and pictures still close the side block first.
        QString& html = m_side.isEmpty() ? m_pages.last().html : m_sideText;
        // A "---" line ends the side block without starting a new page.
        if (line == QLatin1String("---")) {
            flushParagraph();
            closeList();
            closeSide();
        } else if (line.isEmpty()) {
            flushParagraph();
            closeList();
        } else if (line.startsWith(QLatin1String("- "))) {
            flushParagraph();
            if (!m_inList)
                html += QStringLiteral("<ul style=\"margin-top:0px; margin-bottom:10px; -qt-list-indent:1;\">");
            m_inList = true;
            html += QStringLiteral("<li style=\"margin-bottom:4px;\">%1</li>").arg(inlineHtml(line.mid(2)));
        } else if (line.startsWith(QLatin1String("> "))) {
            flushParagraph();
            closeList();
            html += QStringLiteral("<table width=\"100%\" cellpadding=\"10\" style=\"margin-bottom:12px; background-color:#fdf0e6;\">"
                                   "<tr><td style=\"color:#7a2e0e;\">%1</td></tr></table>")
                        .arg(inlineHtml(line.mid(2)));
        } else if (const QRegularExpressionMatch m = kFigure.match(line); m.hasMatch()) {
            flushParagraph();
            closeList();
            closeSide();
            const QString figure = figureHtml(m.captured(1), m.captured(2));
            // A right-hand picture waits in m_side until closeSide. If it could not be read,
            // figureHtml returns an empty string, m_side stays empty, and the text after it lands
            // directly on the page.
            if (m.captured(2).contains(QLatin1String(" right")))
                m_side = figure;
            else
                m_pages.last().html += figure;
        } else if (line == QLatin1String("@contents")) {
            flushParagraph();
            closeList();
            html += kContentsMark;
            // Records which page holds the mark; a later @contents line replaces the earlier
            // index.
            m_contentsPage = int(m_pages.size()) - 1;
        } else {
            // A plain text line also ends any open list; consecutive text lines are joined with
            // spaces in flushParagraph.
            closeList();
            m_paragraph << line;
        }
    }
    // The end of the input closes every block still open.
    flushParagraph();
    closeList();
    closeSide();
}

// The text gathered beside a picture: one row, the text at the left, the picture at the right.
void GuideSource::closeSide()
{
    if (m_side.isEmpty() || m_pages.isEmpty())
        return;
    m_pages.last().html += QStringLiteral("<table width=\"100%\" cellspacing=\"0\" cellpadding=\"0\" style=\"margin-bottom:6px;\"><tr>"
                                          "<td valign=\"top\" style=\"padding-right:18px;\">%1</td>%2</tr></table>")
                               .arg(m_sideText, m_side);
    m_side.clear();
    m_sideText.clear();
}

void GuideSource::flushParagraph()
{
    if (m_paragraph.isEmpty() || m_pages.isEmpty())
        return;
    (m_side.isEmpty() ? m_pages.last().html : m_sideText) += QStringLiteral("<p style=\"margin-top:0px; margin-bottom:10px; line-height:128%;\">%1</p>")
                               .arg(inlineHtml(m_paragraph.join(QLatin1Char(' '))));
    m_paragraph.clear();
}

void GuideSource::closeList()
{
    if (m_inList && !m_pages.isEmpty())
        (m_side.isEmpty() ? m_pages.last().html : m_sideText) += QStringLiteral("</ul>");
    m_inList = false;
}

QString GuideSource::figureHtml(const QString& caption, const QString& spec)
{
    // The spec is "file" or "file right width"; SkipEmptyParts tolerates repeated spaces.
    const QStringList parts = spec.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    const QString name = parts.value(0);
    const bool right = parts.value(1) == QLatin1String("right");
    QImageReader reader(m_folder.filePath(name));
    const QSize pixels = reader.size();
    if (!pixels.isValid()) {
        m_errors << QStringLiteral("cannot read the picture %1").arg(name);
        return QString();
    }
    // A picture used several times is listed once, keyed by its file name.
    if (std::none_of(m_figures.begin(), m_figures.end(), [&](const GuideFigure& f) { return f.file == name; }))
        m_figures.append(GuideFigure { name, m_folder.filePath(name), pixels });
    // Example: an 800 x 600 picture in a 500-point column without a width shows at 400 x 300. With
    // "right 280" the limit becomes 250, so it shows at 250 x 188, since 187.5 rounds up.
    const double column = right ? m_columnWidth * 0.5 : m_columnWidth;
    double width = right ? parts.value(2).toDouble() : pixels.width() / 2.0;
    // A missing or non-numeric width reads as 0 and falls back to half the pixel width.
    if (width <= 0)
        width = pixels.width() / 2.0;
    width = std::min(width, column);
    const int height = qRound(width * pixels.height() / pixels.width());
    const QString image = QStringLiteral("<img src=\"%1\" width=\"%2\" height=\"%3\">").arg(name).arg(qRound(width)).arg(height);
    const QString captionHtml
        = QStringLiteral("<br><span style=\"font-size:12px; color:#6b6b6b;\">%1</span>").arg(inlineHtml(caption));
    if (right)
        return QStringLiteral("<td valign=\"top\" align=\"center\" width=\"%1\">%2%3</td>").arg(qRound(width)).arg(image, captionHtml);
    return QStringLiteral("<p align=\"center\" style=\"margin-top:4px; margin-bottom:12px;\">%1%2</p>").arg(image, captionHtml);
}

QString GuideSource::contentsHtml() const
{
    QString rows;
    // Numbers are 1-based page positions, and the contents page itself is skipped. With pages
    // Intro, Contents, Drawing, the table lists Intro 1 and Drawing 3.
    for (int i = 0; i < m_pages.size(); ++i) {
        if (i == m_contentsPage)
            continue;
        rows += QStringLiteral("<tr><td style=\"padding:3px 0px;\">%1</td><td align=\"right\" style=\"padding:3px 0px; color:#e0672a;\"><b>%2</b></td></tr>")
                    .arg(inlineHtml(m_pages[i].title))
                    .arg(i + 1);
    }
    return QStringLiteral("<table width=\"100%\" cellspacing=\"0\" style=\"margin-bottom:12px;\">%1</table>").arg(rows);
}

QString GuideSource::inlineHtml(const QString& text)
{
    // Escaping comes first, so angle brackets in the source show as text. Asterisks are untouched
    // by escaping, so the patterns still see them.
    QString html = text.toHtmlEscaped();
    static const QRegularExpression bold(QStringLiteral("\\*\\*(.+?)\\*\\*"));
    // Bold is replaced before italic so that double asterisks are consumed before the
    // single-asterisk pattern can split them.
    static const QRegularExpression italic(QStringLiteral("\\*(.+?)\\*"));
    html.replace(bold, QStringLiteral("<b>\\1</b>"));
    html.replace(italic, QStringLiteral("<i>\\1</i>"));
    return html;
}
