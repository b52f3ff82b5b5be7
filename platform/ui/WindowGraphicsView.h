#pragma once
// The widget that shows a Window's scene: scaled to fit with the aspect kept (a picture within a
// pixel of the widget's sides fills them), turned for the interface orientation, black around it.
// It turns the mouse, a tablet pen and touch screens into touches for the window, one run-loop
// turn per event. Ctrl+Left and Ctrl+Right turn the simulated device a quarter counter-clockwise
// and clockwise.
#include <QGraphicsView>
#include <QPointer>

class Window;

class WindowGraphicsView : public QGraphicsView {
    Q_OBJECT
public:
    WindowGraphicsView(Window* window, QGraphicsScene* scene);

    // The scene is shown turned by this many degrees (clockwise on screen).
    void setDisplayRotation(double degrees);
    double displayRotation() const { return m_rotation; }
    // A size for the widget that shows the window at a comfortable scale on the current monitor.
    QSize preferredSize() const;

    static constexpr int kMouseTouchId = -1;
    static constexpr int kPenTouchId = -2;
    static constexpr double kPointsPerWheelNotch = 40;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QPointF toWindow(const QPointF& viewportPoint) const;
    void send(int id, int phase, const QPointF& viewportPoint);
    bool handleTablet(QEvent* event);
    bool handleTouch(QEvent* event);
    void fit();

    QPointer<Window> m_window;
    double m_rotation = 0;
    bool m_mouseDown = false;
    bool m_penDown = false;
};
