/*
 * Draws one grid cell according to its kind and thumbnail state. The file entry gets a folder and
 * a label. A picture cell gets its thumbnail cropped to fill, a placeholder landscape until one
 * arrives, or a warning mark once reading has failed. The state goes from Placeholder to Loading
 * (setLoading), then to Loaded or Failed (setThumbnail), and back to Placeholder (resetThumbnail).
 * A busy cell is darkened and shows a spinner, which is created the first time it is needed and
 * afterwards only shown and hidden.
 */
#include "platform/ui/PhotoGridCell.h"

#include "platform/services/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Font.h"
#include "platform/ui/StringDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace {

const QColor kWell(232, 233, 237);
const QColor kGlyph(190, 193, 201);

} // namespace

PhotoGridCell::PhotoGridCell(const QRectF& frame, Kind kind, const QString& path)
    : Control(frame)
    , m_kind(kind)
    , m_path(path)
{
    // Clipping keeps the oversized, centred picture of drawPicture inside the cell.
    setClipsToBounds(true);
    setNeedsDisplay();
}

PhotoGridCell::~PhotoGridCell() = default;

void PhotoGridCell::setLoading()
{
    // Only a placeholder becomes Loading, so a loaded or failed cell is never marked as waiting
    // again. No repaint is needed, because Loading draws as the placeholder.
    if (m_state == ThumbnailState::Placeholder)
        m_state = ThumbnailState::Loading;
}

void PhotoGridCell::resetThumbnail()
{
    m_thumbnail = QImage();
    m_state = ThumbnailState::Placeholder;
    setNeedsDisplay();
}

void PhotoGridCell::setThumbnail(const QImage& image)
{
    m_thumbnail = image;
    // A null image means the read failed, so the cell shows the failure mark instead of a picture.
    m_state = image.isNull() ? ThumbnailState::Failed : ThumbnailState::Loaded;
    setNeedsDisplay();
}

void PhotoGridCell::setBusy(bool busy)
{
    // When the value is unchanged, the spinner is neither created nor restarted.
    if (busy == m_busy)
        return;
    m_busy = busy;
    if (busy && !m_spinner) {
        m_spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::White);
        // The spinner is placed at the centre of the bounds as they are when it is first needed.
        m_spinner->setCenter(QPointF(bounds().width() / 2, bounds().height() / 2));
        addSubview(m_spinner);
    }
    if (m_spinner) {
        // Once the spinner exists it is kept; when the cell stops being busy it is only hidden and
        // stopped.
        m_spinner->setHidden(!busy);
        busy ? m_spinner->startAnimating() : m_spinner->stopAnimating();
    }
    setNeedsDisplay();
}

void PhotoGridCell::stateDidChange()
{
    // The highlight overlay is painted in drawRect, so a change of control state needs a repaint.
    setNeedsDisplay();
}

void PhotoGridCell::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF box = bounds();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    // The file entry ignores the thumbnail state; Placeholder and Loading both draw the
    // placeholder.
    if (m_kind == Kind::FileEntry)
        drawFileEntry(painter, box);
    else if (m_state == ThumbnailState::Loaded)
        drawPicture(painter, box);
    else if (m_state == ThumbnailState::Failed)
        drawFailed(painter, box);
    else
        drawPlaceholder(painter, box);
    // The overlays go over whatever was drawn, and busy (darker) takes precedence over
    // highlighted.
    if (m_busy)
        painter.fillRect(box, QColor(0, 0, 0, 110));
    else if (isHighlighted())
        painter.fillRect(box, QColor(0, 0, 0, 70));
}

void PhotoGridCell::drawPicture(QPainter& painter, const QRectF& box) const
{
    // Filled and cropped to a square, as photo grids show pictures.
    const QSizeF size = m_thumbnail.size();
    // The larger of the two factors makes the picture cover the box. A 400 x 300 picture in a 75
    // square scales by max(0.1875, 0.25) = 0.25 to 100 x 75, centred, so 12.5 is clipped on each
    // side.
    const double s = std::max(box.width() / size.width(), box.height() / size.height());
    const QSizeF shown = size * s;
    const QRectF target(box.center().x() - shown.width() / 2, box.center().y() - shown.height() / 2,
        shown.width(), shown.height());
    painter.drawImage(target, m_thumbnail);
    painter.setPen(QPen(QColor(0, 0, 0, 40), 1));
    // The half-unit inset keeps the 1-wide outline inside the cell's edges.
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
}

void PhotoGridCell::drawPlaceholder(QPainter& painter, const QRectF& box) const
{
    painter.fillRect(box, kWell);
    // A small landscape: a sun over two hills.
    const QPointF c = box.center();
    painter.setPen(Qt::NoPen);
    painter.setBrush(kGlyph);
    painter.drawEllipse(QPointF(c.x() + 9, c.y() - 8), 4.5, 4.5);
    QPainterPath hills;
    hills.moveTo(c.x() - 18, c.y() + 12);
    hills.lineTo(c.x() - 6, c.y() - 3);
    hills.lineTo(c.x() + 2, c.y() + 6);
    hills.lineTo(c.x() + 8, c.y() + 1);
    hills.lineTo(c.x() + 18, c.y() + 12);
    hills.closeSubpath();
    painter.drawPath(hills);
}

void PhotoGridCell::drawFailed(QPainter& painter, const QRectF& box) const
{
    painter.fillRect(box, kWell);
    const QPointF c = box.center();
    painter.setPen(QPen(QColor(170, 120, 110), 2));
    painter.setBrush(Qt::NoBrush);
    // The mark is a ring with a short stroke and a filled dot beneath it, all in one colour.
    painter.drawEllipse(c, 12, 12);
    painter.drawLine(QPointF(c.x(), c.y() - 6), QPointF(c.x(), c.y() + 2));
    painter.setBrush(QColor(170, 120, 110));
    painter.drawEllipse(QPointF(c.x(), c.y() + 6.5), 1.3, 1.3);
}

void PhotoGridCell::drawFileEntry(QPainter& painter, const QRectF& box) const
{
    painter.fillRect(box, QColor(244, 245, 248));
    painter.setPen(QPen(QColor(200, 203, 210), 1));
    painter.drawRect(box.adjusted(0.5, 0.5, -0.5, -0.5));
    // A folder.
    const QPointF c(box.center().x(), box.top() + box.height() * 0.38);
    QPainterPath folder;
    folder.addRoundedRect(QRectF(c.x() - 16, c.y() - 9, 32, 22), 3, 3);
    QPainterPath tab;
    tab.addRoundedRect(QRectF(c.x() - 16, c.y() - 13, 13, 7), 2, 2);
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(92, 134, 196));
    painter.drawPath(tab);
    painter.drawPath(folder);
    painter.setBrush(QColor(120, 160, 216));
    // The lighter front panel ends where the body does but starts 4 higher, so a 4-high strip of
    // the darker body shows above it as the back.
    painter.drawRoundedRect(QRectF(c.x() - 16, c.y() - 5, 32, 18), 3, 3);
    painter.setPen(QColor(60, 66, 80));
    // The label has a 2-unit margin on each side and takes the lower 36% of the cell, word-wrapped
    // and centred.
    const QRectF text(box.left() + 2, box.top() + box.height() * 0.62, box.width() - 4, box.height() * 0.36);
    StringDrawing::drawInRect(painter, localized("ChooseFile"), text, Font::boldSystemFontOfSize(11),
        LineBreakMode::WordWrap, Qt::AlignHCenter);
}
