#pragma once
// What the zoom target overlay reports to the desk; each change is already applied to the overlay.
class ZoomManagerViewDelegate {
public:
    virtual ~ZoomManagerViewDelegate() = default;
    virtual void zoomManagerRectMoved() = 0;
    virtual void zoomManagerRectSized() = 0;
    virtual void zoomManagerMarginAdjusted() = 0;
    // A touch that began outside the target, grip and margin moved by dy (previous y - y).
    virtual void zoomManagerRequestsScroll(float dy) = 0;
};
