#pragma once
// A PDF document of recorded pages (PdfPageRecorder), written as it grows: each page's content
// as it is added, each picture once however many pages show it (the same QImage, by cache key,
// is one image object), each picture's data whenever it has been encoded, the fonts at the end.
// Every page has the media box `pagePoints`; a recording of `contentPoints` is drawn into it
// scaled by `contentScale`, on its bottom edge.
#include "export/PdfDocumentWriter.h"
#include "export/PdfImageData.h"
#include "export/PdfPageItem.h"

#include <QImage>
#include <QSize>
#include <QSizeF>
#include <map>
#include <memory>
#include <vector>

class PdfFont;
class QIODevice;

class PdfDocument {
public:
    // A picture a page refers to whose data is still to be written (writeImage).
    struct ImageRequest {
        int object = 0;
        QImage image;
        QSize pixels; // the largest size the picture is shown at on the page, in export pixels
    };

    PdfDocument(QIODevice& out, const QSizeF& pagePoints, const QSizeF& contentPoints, double contentScale);
    ~PdfDocument();

    bool ok() const { return m_writer.ok(); }
    // Adds a page drawn in `items` (device pixels of a recording at `recordingScale` pixels a
    // point). Returns the pictures it shows that are new to the document.
    std::vector<ImageRequest> addPage(const std::vector<PdfPageItem>& items, double recordingScale);
    // The encoded data of a requested picture. An invalid one becomes a transparent pixel.
    void writeImage(int object, const PdfImageData& data);
    // Writes the fonts, the page tree and the trailer. False when any write failed.
    bool finish();

    int pageCount() const { return int(m_pages.size()); }

private:
    QByteArray imageOperators(const PdfPageItem& item, std::vector<ImageRequest>& requests, QByteArray& resources);
    QByteArray glyphOperators(const PdfPageItem& item, QByteArray& resources);
    QByteArray fillOperators(const PdfPageItem& item, QByteArray& resources);
    QByteArray alphaState(double alpha, QByteArray& resources);

    PdfDocumentWriter m_writer;
    QSizeF m_pagePoints;
    QSizeF m_contentPoints;
    double m_contentScale;
    int m_catalog;
    int m_pageTree;
    std::vector<int> m_pages;
    std::map<qint64, int> m_images; // cache key -> object
    std::map<QByteArray, std::pair<std::unique_ptr<PdfFont>, int>> m_fonts; // key -> font, object
    std::map<int, int> m_alphaStates; // alpha in thousandths -> object
};
