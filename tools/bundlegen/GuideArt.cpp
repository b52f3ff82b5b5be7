// The user guide: its source (resources/art/guide) laid out into the bundle's PDF "UserGuide.pdf",
// and the page pictures and thumbnails the shelf and the reader's list show, rendered from that
// same PDF, so that all of them always read alike.
#include "ArtKit.h"
#include "ArtRegistry.h"
#include "GuideSource.h"

#include <QAbstractTextDocumentLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextDocument>
#include <QUrl>
#include <memory>
#include <mutex>
#include <poppler-qt6.h>

namespace {

// The drawing area of a page: the guide's pages fill it exactly.
constexpr double kGuidePageWidth = 736;
// The body runs from y 112 to 864 - 28 = 836, so a page's text may be 724 points high, in a column
// 736 - 96 = 640 points wide.
constexpr double kGuidePageHeight = 864;
constexpr double kGuideMargin = 48;
constexpr double kGuideBodyTop = 112;
constexpr double kGuideBodyBottom = 28;
constexpr double kGuideColumn = kGuidePageWidth - 2 * kGuideMargin;
// A quarter of the page each way (736 / 4 = 184, 864 / 4 = 216), so thumbnails keep the page's
// proportions.
const QSizeF kGuideThumbnail(184, 216);
// The reader turns exactly this many pages.
constexpr int kGuidePageCount = 17;
const QColor kGuideAccent(0xe0, 0x67, 0x2a);
const QColor kGuideInk(0x33, 0x33, 0x33);
const char* const kGuideFont = "Liberation Sans";

// Draws the header each page shares: the small spaced label at y 30 to 46, the title at 48 to 88
// and a 3-point accent rule at 92, all above the body's top at 112.
void paintGuideHeading(QPainter& p, const QString& title)
{
    QFont small(QString::fromLatin1(kGuideFont));
    small.setPixelSize(12);
    small.setBold(true);
    small.setLetterSpacing(QFont::AbsoluteSpacing, 1.2);
    p.setFont(small);
    p.setPen(kGuideAccent);
    p.drawText(QRectF(kGuideMargin, 30, kGuideColumn, 16), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("INKWARDEN USER GUIDE"));

    QFont heading(QString::fromLatin1(kGuideFont));
    heading.setPixelSize(30);
    heading.setBold(true);
    p.setFont(heading);
    p.setPen(kGuideInk);
    p.drawText(QRectF(kGuideMargin, 48, kGuideColumn, 40), Qt::AlignLeft | Qt::AlignVCenter, title);
    p.fillRect(QRectF(kGuideMargin, 92, kGuideColumn, 3), kGuideAccent);
}

// The body is laid out against the PDF writer, so line breaks and heights match what gets printed;
// each figure is registered under its file name, which lets the page's HTML refer to it by that
// name.
std::unique_ptr<QTextDocument> layOutBody(const GuideSource& source, const GuidePage& page, QPaintDevice* device)
{
    auto doc = std::make_unique<QTextDocument>();
    doc->documentLayout()->setPaintDevice(device);
    QFont font(QString::fromLatin1(kGuideFont));
    font.setPixelSize(15);
    doc->setDefaultFont(font);
    doc->setDocumentMargin(0);
    doc->setDefaultStyleSheet(QStringLiteral("body { color: #333333; } b { color: #222222; }"));
    for (const GuideFigure& figure : source.figures())
        doc->addResource(QTextDocument::ImageResource, QUrl(figure.file), QImage(figure.path));
    doc->setTextWidth(kGuideColumn);
    doc->setHtml(page.html);
    return doc;
}

bool writeGuidePdf(const ArtContext& context, const GuideSource& source, const QString& path)
{
    QPdfWriter writer(path);
    // At 72 dots per inch one device unit is one point, so the page size in points and the
    // painter's coordinates agree.
    writer.setResolution(72);
    writer.setPageSize(QPageSize(QSizeF(kGuidePageWidth, kGuidePageHeight), QPageSize::Point, QString(), QPageSize::ExactMatch));
    writer.setPageMargins(QMarginsF(0, 0, 0, 0));
    writer.setTitle(QStringLiteral("Inkwarden User Guide"));
    writer.setCreator(QStringLiteral("Inkwarden"));
    QPainter p(&writer);
    if (!p.isActive()) {
        context.fail(QStringLiteral("writing %1").arg(path));
        return false;
    }
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QList<GuidePage>& pages = source.pages();
    bool ok = true;
    for (int i = 0; i < pages.size(); ++i) {
        if (i > 0)
            writer.newPage();
        paintGuideHeading(p, pages[i].title);
        const std::unique_ptr<QTextDocument> body = layOutBody(source, pages[i], &writer);
        const double room = kGuidePageHeight - kGuideBodyTop - kGuideBodyBottom;
        // An overlong page is reported, a body 730.4 high being 7 points too long after rounding
        // up, yet still drawn and the loop goes on, so one run lists every overflow; the false
        // result keeps the pictures from being rendered.
        if (body->size().height() > room) {
            context.fail(QStringLiteral("the guide's page %1 (\"%2\"), %3 points too long,")
                             .arg(i + 1)
                             .arg(pages[i].title)
                             .arg(qCeil(body->size().height() - room)));
            ok = false;
        }
        // The translation puts the body's origin at the left margin under the heading; restoring
        // keeps the next page's heading in page coordinates.
        p.save();
        p.translate(kGuideMargin, kGuideBodyTop);
        body->drawContents(&p);
        p.restore();
    }
    return ok;
}

// Page i + 1 of the PDF at scale 2, over nothing (the paper shows through). One page at a
// time: the renderer sets up shared colour profiles on first use without a lock, and two pages
// starting together free one of them twice.
QImage renderGuidePage(const QString& pdf, int index)
{
    static std::mutex rendering;
    const std::lock_guard<std::mutex> lock(rendering);
    std::unique_ptr<Poppler::Document> doc = Poppler::Document::load(pdf);
    // A PDF that fails to load, a locked one or a missing page yields a null image, which the
    // caller's size check reports.
    if (!doc || doc->isLocked())
        return QImage();
    doc->setRenderHint(Poppler::Document::Antialiasing);
    doc->setRenderHint(Poppler::Document::TextAntialiasing);
    doc->setRenderHint(Poppler::Document::IgnorePaperColor);
    std::unique_ptr<Poppler::Page> page = doc->page(index);
    // 144 dpi over a page measured in 72-per-inch points gives scale 2: 1472 x 1728 pixels.
    return page ? page->renderToImage(144, 144) : QImage();
}

void writeGuidePictures(const ArtContext& context, const QString& pdf, int count)
{
    std::vector<std::function<void()>> jobs;
    for (int i = 0; i < count; ++i) {
        jobs.emplace_back([&context, pdf, i] {
            const QImage twice = renderGuidePage(pdf, i).convertToFormat(QImage::Format_ARGB32_Premultiplied);
            // Anything but exactly twice the page size, a null image included, fails that page
            // alone; the other jobs still run.
            if (twice.size() != QSize(int(kGuidePageWidth) * 2, int(kGuidePageHeight) * 2)) {
                context.fail(QStringLiteral("rendering the guide's page %1").arg(i + 1));
                return;
            }
            const QString page = QStringLiteral("user_guide4_page_%1").arg(i + 1);
            const QString thumb = QStringLiteral("user_guide4_thumb_%1").arg(i + 1);
            const QSize once { int(kGuidePageWidth), int(kGuidePageHeight) };
            // Four files per page: the render as is, halved to 736 x 864, and the thumbnail at 368
            // x 432 and 184 x 216; the ratios match the page's, so ignoring aspect distorts
            // nothing.
            context.writeImageOnce(page + QStringLiteral("@2x.png"), twice);
            context.writeImageOnce(page + QStringLiteral(".png"), twice.scaled(once, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            const QSize thumbTwice = (kGuideThumbnail * 2).toSize();
            context.writeImageOnce(thumb + QStringLiteral("@2x.png"),
                twice.scaled(thumbTwice, Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
            context.writeImageOnce(thumb + QStringLiteral(".png"),
                twice.scaled(kGuideThumbnail.toSize(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation));
        });
    }
    art::runInParallel(jobs);
}

const ArtRegistration guide("user-guide", [](const ArtContext& context) {
    const QDir folder(context.resourcesDir().filePath(QStringLiteral("art/guide")));
    const GuideSource source(folder, QStringLiteral("UserGuide.txt"), kGuideColumn);
    for (const QString& error : source.errors())
        context.fail(QStringLiteral("the user guide: %1").arg(error));
    // The loop above only reports source errors; a page count other than the reader's 17 returns
    // before any output is written.
    if (source.pages().size() != kGuidePageCount) {
        context.fail(QStringLiteral("the user guide: %1 pages instead of %2,").arg(source.pages().size()).arg(kGuidePageCount));
        return;
    }
    const QString pdf = context.outDir().filePath(QStringLiteral("UserGuide.pdf"));
    // The pictures come from the PDF just written, and only when it opened and every page fitted.
    if (writeGuidePdf(context, source, pdf))
        writeGuidePictures(context, pdf, int(source.pages().size()));
});

} // namespace
