#pragma once
// One step of a page's undo history: the canvas pixels a change overwrote (a patch in GL row
// order, bottom row first, exact premultiplied bytes) with its place, and the writing positions
// of that moment. Undo and redo swap the patch with the canvas, so one step serves both ways.
// The patch may be spilled to a file and read back by the history's worker; the main thread
// waits for those transfers (waitForTransfers) before it touches the patch.
#include <QImage>
#include <QPointF>
#include <QString>
#include <condition_variable>
#include <cstdint>
#include <mutex>

class UndoCache {
public:
    UndoCache() = default;
    UndoCache(const UndoCache&) = delete;
    UndoCache& operator=(const UndoCache&) = delete;

    // The patch (Format_RGBA8888_Premultiplied, GL row order) or none while it is in its file.
    QImage undoImage() const;
    void setUndoImage(const QImage& image);
    QPointF undoRectOrigin() const { return m_origin; }
    void setUndoRectOrigin(QPointF origin) { m_origin = origin; }
    int32_t undoSerial() const { return m_serial; }
    void setUndoSerial(int32_t serial) { m_serial = serial; }

    float writingPosition() const { return m_writingPosition; }
    void setWritingPosition(float v) { m_writingPosition = v; }
    float writingPositionLansdcape() const { return m_writingPositionLandscape; }
    void setWritingPositionLansdcape(float v) { m_writingPositionLandscape = v; }
    float writingPositionLansdcapeInverted() const { return m_writingPositionLandscapeInverted; }
    void setWritingPositionLansdcapeInverted(float v) { m_writingPositionLandscapeInverted = v; }

    // True when the patch is held in memory now.
    bool hasImageInMemory() const;
    // Blocks until no spill or reload of this step is pending.
    void waitForTransfers();

    // The transfers themselves, run on the history's worker. A spill writes the patch to `file`
    // (atomically) and then drops it from memory; a patch that cannot be written stays in memory.
    // A reload brings a spilled patch back; one that cannot be read is lost (and logged).
    void spillTo(const QString& file);
    void reloadFrom(const QString& file);

    // PNG files that hold the patch bytes exactly (premultiplied values stored as they are).
    static bool writePatch(const QImage& patch, const QString& file);
    static QImage readPatch(const QString& file);

private:
    friend class UndoManager;
    void transferRequested();
    void transferDone();

    mutable std::mutex m_mutex;
    std::condition_variable m_idle;
    int m_pendingTransfers = 0;
    QImage m_image;
    bool m_spilled = false; // the patch lives in its file, not in memory
    QPointF m_origin;
    int32_t m_serial = 0;
    float m_writingPosition = 0;
    float m_writingPositionLandscape = 0;
    float m_writingPositionLandscapeInverted = 0;
};
