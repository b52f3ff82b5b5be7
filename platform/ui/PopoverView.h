#pragma once
// The visible popover: a dark rounded frame around the content area, with an arrow on one side
// pointing at the anchor (or none). The bounds hold the frame and the arrow; the content view
// sits in contentView(), which clips to the content area. Touches on the frame go nowhere.
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/View.h"

#include <memory>

class PopoverView : public View {
    Q_OBJECT
public:
    static constexpr double kBorder = 8; // frame width around the content
    static constexpr double kCornerRadius = 10;
    static constexpr double kArrowHeight = 20; // how far the arrow sticks out of the frame
    static constexpr double kArrowBase = 38;
    static constexpr double kShadowOffset = 3; // the shadow lies this far below the outline

    PopoverView();
    ~PopoverView() override;

    // The outer size for a content size and an arrow direction (Unknown: no arrow).
    static QSizeF sizeForContentSize(const QSizeF& contentSize, PopoverArrowDirection arrow);

    // Lays the popover out for a content size: the arrow on the given side with its tip at
    // `arrowPosition` along that side (x for up and down, y for left and right, in bounds
    // coordinates). Sets the bounds size; the caller places the view.
    void setLayout(const QSizeF& contentSize, PopoverArrowDirection arrow, double arrowPosition);

    PopoverArrowDirection arrowDirection() const { return m_arrow; }
    // The arrow's tip in bounds coordinates (the bounds' center without an arrow).
    QPointF arrowTip() const;
    // The frame (without the arrow) and the content area, in bounds coordinates.
    QRectF frameRect() const;
    QRectF contentRect() const;
    // Holds the content, clipped to the content area.
    View* contentView() const { return m_content.get(); }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;
    bool pointInside(const QPointF& point, Event* event) const override;
    // The bounds and what is painted past them (the shadow below, the outline's outer half), so
    // that a popover that shrinks or moves leaves nothing behind.
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    QPainterPath outline(const QRectF& bounds) const;

    std::shared_ptr<View> m_content;
    QSizeF m_contentSize;
    PopoverArrowDirection m_arrow = PopoverArrowDirectionUnknown;
    double m_arrowPosition = 0;
};
