#pragma once
// A row of segments, each showing a title or an image, at most one selected (-1: none). A touch
// down on a segment selects it and sends value changed, unless it was selected already. A
// momentary control selects the touched segment only while the touch lasts (value changed is sent
// at the touch down). Setting the selection from code sends nothing.
//
// Segments share the width equally, except those given a width of their own.
#include "platform/ui/Control.h"

#include <QImage>
#include <QList>
#include <QString>
#include <QVariant>

class SegmentedControl : public Control {
    Q_OBJECT
public:
    // The platform's numbers. Plain and bordered: white segments, the selected one blue; bar and
    // bezeled: dark segments for bars, the selected one darker.
    enum class Style { Plain = 0, Bordered = 1, Bar = 2, Bezeled = 3 };
    static constexpr int kNoSegment = -1;

    // Items are QStrings (titles) or QImages; anything else makes an empty segment.
    explicit SegmentedControl(const QList<QVariant>& items = {});
    explicit SegmentedControl(const QRectF& frame, const QList<QVariant>& items = {});
    ~SegmentedControl() override;

    Style segmentedControlStyle() const { return m_style; }
    void setSegmentedControlStyle(Style style);
    bool isMomentary() const { return m_momentary; }
    void setMomentary(bool momentary);

    int numberOfSegments() const { return int(m_segments.size()); }
    // Index clamped to 0 .. numberOfSegments(). `animated` is accepted for callers written against
    // the platform; segments appear and go at once.
    void insertSegmentWithTitle(const QString& title, int index, bool animated = false);
    void insertSegmentWithImage(const QImage& image, int index, bool animated = false);
    void removeSegmentAtIndex(int index, bool animated = false);
    void removeAllSegments();

    // Out-of-range indexes are ignored (answer an empty title / null image / 0 / false).
    void setTitle(const QString& title, int segment);
    QString titleForSegmentAtIndex(int segment) const;
    void setImage(const QImage& image, int segment);
    QImage imageForSegmentAtIndex(int segment) const;
    // 0: an equal share of what the fixed widths leave.
    void setWidth(double width, int segment);
    double widthForSegmentAtIndex(int segment) const;
    void setEnabledForSegment(bool enabled, int segment);
    bool isEnabledForSegmentAtIndex(int segment) const;

    int selectedSegmentIndex() const { return m_selected; }
    // -1 or a valid index; other values are ignored.
    void setSelectedSegmentIndex(int index);

    // Each segment's rectangle in the bounds.
    QRectF rectForSegmentAtIndex(int segment) const;
    int segmentAtPoint(const QPointF& point) const;
    // Titles and images at their natural widths (with padding), 30 high for the bar style, 44 else.
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    bool beginTrackingWithTouch(Touch* touch, Event* event) override;
    void endTrackingWithTouch(Touch* touch, Event* event) override;
    void cancelTrackingWithEvent(Event* event) override;
    void stateDidChange() override;
    void paintContent(QPainter& painter, bool presentation) override;

private:
    struct Segment {
        QString title;
        QImage image;
        double width = 0;
        bool enabled = true;
    };
    void insertSegment(Segment segment, int index);
    QList<QRectF> segmentRects(const QRectF& bounds) const;
    double naturalWidth(const Segment& segment) const;
    void endMomentary();

    QList<Segment> m_segments;
    int m_selected = kNoSegment;
    Style m_style = Style::Plain;
    bool m_momentary = false;
    bool m_momentaryShown = false;
};
