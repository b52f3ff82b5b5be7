#pragma once
// The bytes of a PDF file: numbered objects, streams, the cross-reference table and the trailer,
// written in one pass to a device. Every write is checked: once one fails, ok() stays false and
// nothing more is written.
#include <QByteArray>
#include <vector>

class QIODevice;
struct libdeflate_compressor;

class PdfDocumentWriter {
public:
    explicit PdfDocumentWriter(QIODevice& out);
    ~PdfDocumentWriter();
    PdfDocumentWriter(const PdfDocumentWriter&) = delete;
    PdfDocumentWriter& operator=(const PdfDocumentWriter&) = delete;

    bool ok() const { return m_ok; }
    // A new object number, to refer to before the object is written.
    int allocate();
    void writeObject(int number, const QByteArray& body);
    // `dictionary` without /Length; `data` already encoded as the dictionary says.
    void writeStream(int number, const QByteArray& dictionary, const QByteArray& data);
    // A stream of `data` deflated here.
    void writeDeflatedStream(int number, const QByteArray& dictionary, const QByteArray& data);
    // The cross-reference table and the trailer. False when any write failed or an allocated
    // object was never written.
    bool finish(int catalog);

private:
    // `data` as a zlib stream (a FlateDecode stream's bytes).
    QByteArray deflate(const QByteArray& data);
    void write(const QByteArray& bytes);
    void beginObject(int number);

    QIODevice& m_out;
    qint64 m_position = 0;
    std::vector<qint64> m_offsets; // by object number - 1; -1 until written
    bool m_ok = true;
    // One for every stream of the document: a page's content is a few kilobytes, and setting up
    // a compressor for each took twenty times as long as compressing it.
    libdeflate_compressor* m_compressor;
};
