#pragma once
// A view whose subtree is drawn once into one picture while it moves: an image view shows the
// picture instead of its image, another view shows it as its layer's contents, and the subviews
// are hidden meanwhile. Drawing one picture through a 3-D transform each frame costs a fraction
// of drawing every page, label and edge of the subtree through it (text under perspective is
// drawn as outlines). The view is put back as it was when this goes.
//
// The pictures' memory is kept for the next flattening (at most two screen-sized pictures):
// fresh memory of that size costs more to touch the first time than drawing into it.
#include <QImage>
#include <vector>

class View;

class FlattenedView {
public:
    FlattenedView(View* view, double scale);
    ~FlattenedView();
    FlattenedView(const FlattenedView&) = delete;
    FlattenedView& operator=(const FlattenedView&) = delete;

private:
    static QImage takeBuffer(const QSize& pixels);
    static void keepBuffer(QImage buffer);

    View* m_view;
    QImage m_picture;
    QImage m_image; // an image view's own image
    QImage m_contents; // another view's layer contents
    double m_contentsScale = 1;
    std::vector<View*> m_hidden;
};
