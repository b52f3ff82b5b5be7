#pragma once
// What the edit menu looks like: its item titles side by side in a dark rounded bubble, with an
// arrow toward the target. A tap on an item chooses it.
#include "platform/ui/View.h"

#include <QStringList>

class MenuController;

class MenuView : public View {
    Q_OBJECT
public:
    static constexpr double kBodyHeight = 38;
    static constexpr double kArrowHeight = 10;
    static constexpr double kArrowWidth = 20;

    MenuView(MenuController* controller, const QStringList& titles);

    // Width of the bubble, and its height with the arrow.
    static QSizeF sizeForTitles(const QStringList& titles);
    // The arrow's tip along the top edge (pointsUp: the menu lies below its target) or the bottom.
    void setArrow(double tipX, bool pointsUp);
    QRectF itemRect(int index) const;

    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    QRectF body() const;
    int itemAt(const QPointF& point) const;

    MenuController* m_controller;
    QStringList m_titles;
    QList<double> m_widths;
    double m_arrowX = 0;
    bool m_arrowUp = false;
    int m_pressed = -1;
};
