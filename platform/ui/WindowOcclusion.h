#pragma once
// Which of a window's subviews lie wholly under an opaque view in front of them: the screen
// below a full-screen modal, a screen below the one that replaced it. Those are left out of the
// scene's painting (their hidden flag untouched) and painted again as soon as anything of them
// would show. Judged on what is shown (presentation values), so that a modal sliding in or out,
// or turning with the interface, still shows what lies below it.
//
// A cover is a window subview, or a view up to two levels below one, that is shown at full
// opacity, paints an opaque background over its whole shown bounds without rounded corners,
// lies upright or a quarter turned, and holds the whole area of the window that can show (the
// window less its status strip), with no clipping ancestor cutting it.
#include <QPointer>
#include <QRectF>

class QGraphicsItem;
class View;
class Window;

class WindowOcclusion {
public:
    explicit WindowOcclusion(Window* window);

    // Looks again: covers what lies below the frontmost cover of `area`, uncovers the rest.
    void update(const QRectF& area);
    // Whether a cover holds `area` (as of the last update).
    bool isAreaCovered() const { return m_areaCovered; }
    // Before a subview leaves the window: when it is the cover, everything shows again.
    void subviewWillLeave(View* view);

private:
    bool covers(QGraphicsItem* item, const QRectF& area, int levels) const;
    void uncoverAll();

    Window* m_window;
    QPointer<View> m_cover; // the window subview that holds the cover
    bool m_areaCovered = false;
};
