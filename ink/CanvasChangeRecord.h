#pragma once
// A change of a page's canvas other than a stroke (an undo or redo, the page or a region cleared,
// an image placed) as the ink engine made it: the rectangle it wrote, in GL pixels of a page of
// `pageSize`; the bytes it wrote there (premultiplied RGBA in GL row order), or none for a clear;
// and the writing positions after it. Replaying the record over the page as it was before writes
// the same bytes (InkSurface::replayCanvasChange). Records travel as bytes (the change journal);
// the pixels are compressed only then, on the journal's writer, not on the input path, straight
// from the image and only the rows between the first and last that hold anything (a page of ink
// has blank rows above and below; an undo that restores a blank page compresses nothing), in
// pieces of about a megabyte deflated at once on the writer and helper threads.
#include <QByteArray>
#include <QImage>
#include <QRect>
#include <QSize>
#include <optional>

class CanvasChangeRecord {
public:
    // The largest page a record is read for (pixels a side).
    static constexpr int kLargestPageSide = 4096;

    QSize pageSize;
    QRect rect;
    QImage pixels; // Format_RGBA8888_Premultiplied of rect's size; null for a clear
    float writingPosition = 800;
    float writingPositionLanscape = 64;
    float writingPositionLanscapeInverted = 64;

    QByteArray encoded() const;
    // Nothing when the bytes are not a whole record of this format (or of the first, whose pixels
    // were all compressed with qCompress), or one that does not fit its page: a rectangle outside
    // it, pixels of another size (known before they are inflated), a page larger than
    // kLargestPageSide. The pixels read are the bytes written, blank rows too.
    static std::optional<CanvasChangeRecord> decoded(const QByteArray& bytes);
};
