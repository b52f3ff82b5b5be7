/*
 * Opens the user guide PDF once with Poppler and keeps it. Any failure leaves m_document null,
 * which isReadable and the other methods check. renderPage draws one page into a transparent image
 * sized to the requested points at the given scale.
 */
#include "shelf/UserGuideDocument.h"

#include <QDebug>
#include <QPainter>
#include <cmath>
#include <poppler-qt6.h>

UserGuideDocument::UserGuideDocument(const QString& path)
{
    if (path.isEmpty()) {
        qWarning("UserGuideDocument: the bundle has no user guide");
        return;
    }
    std::unique_ptr<Poppler::Document> document = Poppler::Document::load(path);
    if (!document || document->isLocked() || document->numPages() < 1) {
        qWarning().noquote() << "UserGuideDocument: cannot read" << path;
        return;
    }
    // These hints smooth shapes and text and leave the paper unpainted, so the transparent fill
    // shows through.
    document->setRenderHint(Poppler::Document::Antialiasing);
    document->setRenderHint(Poppler::Document::TextAntialiasing);
    document->setRenderHint(Poppler::Document::IgnorePaperColor);
    m_document = std::move(document);
}

UserGuideDocument::~UserGuideDocument() = default;

int UserGuideDocument::numberOfPages() const
{
    return m_document ? m_document->numPages() : 0;
}

QImage UserGuideDocument::renderPage(int index, const QSizeF& size, double scale) const
{
    if (!m_document)
        return QImage();
    QImage image(qCeil(size.width() * scale), qCeil(size.height() * scale), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    image.setDevicePixelRatio(scale);
    const std::unique_ptr<Poppler::Page> page = index >= 0 ? m_document->page(index) : nullptr;
    if (!page)
        return image;
    // At 72 × scale dpi, one PDF unit maps to one point. For size 100×200 at scale 2, the image is
    // 200×400 pixels. A drawn page 360 pixels high is 180 points, so it is placed at y = 200 − 180
    // = 20 and its bottom meets the image's bottom.
    QImage drawn = page->renderToImage(72.0 * scale, 72.0 * scale);
    if (drawn.isNull())
        return image;
    drawn.setDevicePixelRatio(scale);
    QPainter painter(&image);
    const double pageHeight = drawn.height() / scale;
    painter.drawImage(QPointF(0, size.height() - pageHeight), drawn);
    return image;
}
