/*
 * Writes a PDF file in one pass: every write goes straight to the device and advances a running
 * byte count, which beginObject records as that object's offset so finish can build the
 * cross-reference table from the recorded offsets. Object numbers come from allocate before the
 * objects are written, so an object can refer to one written later. finish must come last, after
 * every allocated object has been written. The compressor made in the constructor serves every
 * deflated stream.
 */
#include "export/PdfDocumentWriter.h"

#include <QIODevice>
#include <libdeflate.h>

PdfDocumentWriter::PdfDocumentWriter(QIODevice& out)
    : m_out(out)
    , m_compressor(libdeflate_alloc_compressor(6))
{
    // The binary comment marks the file as binary for transfer programs.
    write(QByteArray("%PDF-1.6\n%\xe2\xe3\xcf\xd3\n"));
}

PdfDocumentWriter::~PdfDocumentWriter()
{
    libdeflate_free_compressor(m_compressor);
}

void PdfDocumentWriter::write(const QByteArray& bytes)
{
    if (!m_ok)
        return;
    if (m_out.write(bytes) != bytes.size()) {
        m_ok = false;
        return;
    }
    m_position += bytes.size();
}

int PdfDocumentWriter::allocate()
{
    // Numbers start at 1, and object n's offset sits at index n - 1. The -1 marks an object not
    // written yet, which finish reports.
    m_offsets.push_back(-1);
    return int(m_offsets.size());
}

void PdfDocumentWriter::beginObject(int number)
{
    Q_ASSERT(number >= 1 && number <= int(m_offsets.size()));
    // The offset is taken before the "n 0 obj" header is written, so the table points at the
    // header.
    m_offsets[size_t(number - 1)] = m_position;
    write(QByteArray::number(number) + " 0 obj\n");
}

void PdfDocumentWriter::writeObject(int number, const QByteArray& body)
{
    beginObject(number);
    write(body);
    write("\nendobj\n");
}

void PdfDocumentWriter::writeStream(int number, const QByteArray& dictionary, const QByteArray& data)
{
    beginObject(number);
    write("<<" + dictionary + " /Length " + QByteArray::number(data.size()) + ">>\nstream\n");
    write(data);
    write("\nendstream\nendobj\n");
}

void PdfDocumentWriter::writeDeflatedStream(int number, const QByteArray& dictionary, const QByteArray& data)
{
    writeStream(number, dictionary + " /Filter /FlateDecode", deflate(data));
}

bool PdfDocumentWriter::finish(int catalog)
{
    const qint64 xref = m_position;
    // Entry 0 is the head of the free list, so the count is one more than the objects: three
    // objects give "0 4".
    QByteArray table = "xref\n0 " + QByteArray::number(qsizetype(m_offsets.size() + 1)) + "\n0000000000 65535 f \n";
    bool complete = true;
    for (qint64 offset : m_offsets) {
        complete = complete && offset >= 0;
        // An unwritten object still gets a line, with offset 0, so every entry keeps its fixed 20
        // bytes, but finish then returns false.
        table += QByteArray::number(std::max<qint64>(offset, 0)).rightJustified(10, '0') + " 00000 n \n";
    }
    table += "trailer\n<</Size " + QByteArray::number(qsizetype(m_offsets.size() + 1)) + " /Root "
        + QByteArray::number(catalog) + " 0 R>>\nstartxref\n" + QByteArray::number(xref) + "\n%%EOF\n";
    write(table);
    return m_ok && complete;
}

QByteArray PdfDocumentWriter::deflate(const QByteArray& data)
{
    if (!m_compressor)
        return {};
    // The buffer is sized to the compressor's worst case and then cut to what was written.
    QByteArray out(qsizetype(libdeflate_zlib_compress_bound(m_compressor, size_t(data.size()))), Qt::Uninitialized);
    const size_t size
        = libdeflate_zlib_compress(m_compressor, data.constData(), size_t(data.size()), out.data(), size_t(out.size()));
    out.truncate(qsizetype(size));
    return out;
}
