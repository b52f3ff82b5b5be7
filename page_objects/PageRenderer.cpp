/*
 * Builds one footer on a page-sized transparent view once, then draws each page by mapping its 736
 * x 924 points onto the target and layering paper, ink over the writing area above the footer, the
 * footer and text boxes, restoring the painter afterwards; renderToImage wraps render in a fresh
 * transparent image.
 */
#include "page_objects/PageRenderer.h"

#include "core/themes/PaperThemes.h"
#include "page_objects/PageContent.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/View.h"

#include <QPainter>
#include <cmath>

PageRenderer::PageRenderer()
    : m_footer(QSizeF(kWidth, kHeight))
    , m_footerView(std::make_shared<View>(QRectF(0, 0, kWidth, kHeight)))
{
    m_footerView->setBackgroundColor(Qt::transparent);
    m_footerView->addSubview(m_footer.pageNumberLabel);
    m_footerView->addSubview(m_footer.notebookTitleLabel);
    m_footerView->addSubview(m_footer.dateLabel);
    m_footerView->addSubview(m_footer.smartPenIndicator);
}

QImage PageRenderer::paperImage(const QString& paperGUID)
{
    QImage paper = PaperThemes::sharedPaperThemes().paperFullImageForTheme(paperGUID);
    if (!paper.isNull())
        return paper;
    const double scale = Screen::mainScale();
    // The white fallback is sized in screen pixels and given that device pixel ratio, so it still
    // measures 736 x 924 points.
    paper = QImage(int(kWidth * scale), int(kHeight * scale), QImage::Format_ARGB32_Premultiplied);
    paper.setDevicePixelRatio(scale);
    paper.fill(Qt::white);
    return paper;
}

void PageRenderer::render(QPainter& painter, const QRectF& target, const PageContent& content)
{
    if (target.isEmpty())
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / kWidth, target.height() / kHeight);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    if (content.paper)
        Image::drawImage(painter, paperImage(content.paperGUID), QRectF(0, 0, kWidth, kHeight));
    if (!content.ink.isNull())
        Image::drawImage(painter, content.ink, QRectF(0, 0, kWidth, kWritingHeight));
    // Every render shares the footer's labels, so each call refills them from this page before
    // drawing.
    m_footer.show(content);
    m_footerView->renderInContext(painter);
    if (content.text)
        content.text->renderInContext(painter);
    painter.restore();
}

QImage PageRenderer::renderToImage(const PageContent& content, const QSizeF& size, double scale)
{
    // Pixels round up, less a hair so that float error adds no pixel: 736 points at scale 2 give
    // exactly 1472, and 100.3 points at 1.5 give 151.
    const QSize pixels(int(std::ceil(size.width() * scale - 1e-9)), int(std::ceil(size.height() * scale - 1e-9)));
    QImage image(pixels.expandedTo(QSize(1, 1)), QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(scale);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    render(painter, QRectF(QPointF(), size), content);
    return image;
}
