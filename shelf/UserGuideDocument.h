#pragma once
// The user guide's PDF, read through Poppler: opened once and kept, its pages drawn at the
// screen's scale. A missing, damaged or locked file leaves the document unreadable; it then
// draws nothing.
#include <QImage>
#include <QSizeF>
#include <QString>
#include <memory>

namespace Poppler {
class Document;
}

class UserGuideDocument {
public:
    explicit UserGuideDocument(const QString& path);
    ~UserGuideDocument();

    bool isReadable() const { return m_document != nullptr; }
    int numberOfPages() const;
    // Page `index` (from 0) over nothing, `size` points at `scale`, at one PDF unit per point with
    // the PDF page's bottom-left corner at the image's bottom-left corner. A page the document
    // lacks is a blank image of that size; an unreadable document gives a null image.
    QImage renderPage(int index, const QSizeF& size, double scale) const;

private:
    std::unique_ptr<Poppler::Document> m_document;
};
