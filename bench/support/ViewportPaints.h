#pragma once
// Counts the paints of a widget (the window's viewport), to time input until the repaint that
// shows it.
#include <QObject>

class QWidget;

class ViewportPaints : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override;
    // Runs Qt's events until a paint after the `before`th (at most 1000 rounds); whether one came.
    bool waitForPaintAfter(int before);

    int paints = 0;
};
