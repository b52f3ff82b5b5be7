#pragma once
// A row of dots, one per page, the current page's bright. A tap on the left half steps back one
// page, on the right half forward one (in the control's own coordinates, so a turned control steps
// along its own axis); value changed is sent when the page changes. currentPage from code sends
// nothing.
#include "platform/ui/Control.h"

class PageControl : public Control {
    Q_OBJECT
public:
    static constexpr double kDotDiameter = 7;
    static constexpr double kDotSpacing = 9; // between neighbouring dots
    static constexpr double kHeight = 36;

    explicit PageControl(const QRectF& frame = QRectF());
    ~PageControl() override;

    int numberOfPages() const { return m_pages; }
    void setNumberOfPages(int pages);
    // Clamped to 0 .. numberOfPages - 1.
    int currentPage() const { return m_current; }
    void setCurrentPage(int page);
    bool hidesForSinglePage() const { return m_hidesForSinglePage; }
    void setHidesForSinglePage(bool hides);

    // The size the dots of `pages` pages need.
    static QSizeF sizeForNumberOfPages(int pages);
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    void endTrackingWithTouch(Touch* touch, Event* event) override;
    void paintContent(QPainter& painter, bool presentation) override;

private:
    int m_pages = 0;
    int m_current = 0;
    bool m_hidesForSinglePage = false;
};
