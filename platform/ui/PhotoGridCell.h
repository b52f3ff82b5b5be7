#pragma once
// One cell of the image picker's grid: a picture's thumbnail (a placeholder until it has been
// read, a mark when it cannot be), or the entry that opens the desktop's file dialog. Sends
// touch-up-inside like any control; shows a spinner while its picture is being read.
#include "platform/ui/Control.h"

#include <QImage>
#include <memory>

class ActivityIndicatorView;

class PhotoGridCell : public Control {
    Q_OBJECT
public:
    enum class Kind { Picture, FileEntry };
    enum class ThumbnailState { Placeholder, Loading, Loaded, Failed };

    PhotoGridCell(const QRectF& frame, Kind kind, const QString& path = {});
    ~PhotoGridCell() override;

    Kind kind() const { return m_kind; }
    QString path() const { return m_path; }

    ThumbnailState thumbnailState() const { return m_state; }
    void setLoading();
    // Back to the placeholder, the thumbnail dropped (far out of sight).
    void resetThumbnail();
    // A null image marks the picture as unreadable.
    void setThumbnail(const QImage& image);
    QImage thumbnail() const { return m_thumbnail; }

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void stateDidChange() override;

private:
    void drawPicture(QPainter& painter, const QRectF& box) const;
    void drawPlaceholder(QPainter& painter, const QRectF& box) const;
    void drawFailed(QPainter& painter, const QRectF& box) const;
    void drawFileEntry(QPainter& painter, const QRectF& box) const;

    Kind m_kind;
    QString m_path;
    ThumbnailState m_state = ThumbnailState::Placeholder;
    QImage m_thumbnail;
    bool m_busy = false;
    std::shared_ptr<ActivityIndicatorView> m_spinner;
};
