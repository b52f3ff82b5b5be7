#pragma once
// The 20-point status strip the window draws above everything: black, with the time in the middle.
// It is laid out in interface coordinates of the current orientation, so it reads upright on screen.
#include <QGraphicsItem>

class Window;

class StatusStrip : public QGraphicsItem {
public:
    explicit StatusStrip(Window* window);

    void setOrientation(int orientation);
    QRectF boundingRect() const override;
    void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

private:
    Window* m_window;
    int m_orientation = 1;
};
