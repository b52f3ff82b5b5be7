#pragma once
// The 3-D animation that carries a notebook from its shelf tile to the desk and back. Opening:
// the cover starts on the tile, swings open about its left edge in perspective while the current
// page grows to full size behind it and the background darkens; then the desk's toolbar slides
// in and the delegate hears bookOpenAnimationComplete. Closing: the book is put on screen opened,
// with the page image the desk left, then shrinks back into the tile while the background
// clears; the delegate hears bookCloseAnimationComplete and the view removes itself.
//
// The regular operations turn the book to the interface orientation and the notebook's
// orientation lock (the container is rotated and moved); the portrait-only ones ("Classic") are
// for notebooks always shown in portrait and the user guide. The view reads the store and the
// theme catalogues and writes nothing. Main thread only.
#include "shelf/BookOpenAnimationViewDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/Transform3D.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QPointer>
#include <functional>
#include <memory>
#include <vector>

class AdjustableLabel;
class FlattenedView;
class ImageView;
class Page;
class PageContent;
class PagePictureView;
class ShelfItem;

class BookOpenAnimationView : public View {
    Q_OBJECT
public:
    static constexpr double kDuration = 0.5;
    static constexpr double kToolbarSlideDuration = 0.2;
    static constexpr double kPerspective = -1.0 / 1500;
    static constexpr double kDarkComponent = 43.0 / 255;
    // A tile frame with no size still leaves the book this scale, so its transform stays
    // invertible (a scale of 0 has no inverse to hit-test or interpolate through).
    static constexpr double kMinimumScale = 1e-3;
    static constexpr const char* kUserGuidePaper = "48781aaf-a45c-4b89-bd1b-b4c0a0c269de";
    static constexpr int kUserGuidePageCount = 17;

    BookOpenAnimationView(const QRectF& frame, ShelfItem* item);
    ~BookOpenAnimationView() override;

    // The operations; call one open, or one preparation and then its close.
    void bookOpenAnimationFromFrame(const QRectF& tileFrame);
    void alwaysInPortraitBookOpenAnimation(const QRectF& tileFrame);
    void prepareForBookClosing();
    void prepareForBookClosingClassic();
    void bookCloseAnimationToFrame(const QRectF& tileFrame);
    void bookCloseAnimationToFrameClassic(const QRectF& tileFrame);

    // A new view showing the item's current page, drawn by the page renderer.
    std::shared_ptr<PagePictureView> getPageViewForCurrentPage();
    // The item's page with that index, when exactly one matches.
    Page* getPageManagedObject(int pageIndex);

    // Where the page image the desk left for the closing animation comes from: the call hands it
    // over and forgets it (the application delegate's pageImageForBookClosing). Unset: none.
    void setPageImageForBookClosingSource(std::function<QImage()> take) { m_takeClosingImage = std::move(take); }

    // The two start transforms of a book on the tile `tileFrame` for the ending frame `ending`.
    static Transform3D coverStartTransform(const QRectF& tileFrame, const QRectF& ending);
    static Transform3D insideStartTransform(const QRectF& tileFrame, const QRectF& ending);
    // The opened cover: turned a quarter about the vertical axis, moved aside, with perspective.
    static Transform3D coverOpenedTransform(double ty);
    static QColor darkColor();

    // Properties.
    ShelfItem* shelfItemManagedObject() const { return m_item; }
    void setShelfItemManagedObject(ShelfItem* item) { m_item = item; }
    QRectF startingFrame() const { return m_startingFrame; }
    void setStartingFrame(const QRectF& frame) { m_startingFrame = frame; }
    QRectF endingFrame() const { return m_endingFrame; }
    void setEndingFrame(const QRectF& frame) { m_endingFrame = frame; }
    BookOpenAnimationViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(BookOpenAnimationViewDelegate* delegate) { m_delegate = delegate; }
    bool isOpening() const { return m_isOpening; }
    void setIsOpening(bool opening) { m_isOpening = opening; }
    bool isInverted() const { return m_isInverted; }
    void setIsInverted(bool inverted) { m_isInverted = inverted; }
    View* animationContainerView() const { return m_animationContainerView.get(); }
    ImageView* bookCoverImage() const { return m_bookCoverImage.get(); }
    View* bookInsideImage() const { return m_bookInsideImage.get(); }
    ImageView* toolbarImageView() const { return m_toolbarImageView.get(); }
    AdjustableLabel* titleLabel() const { return m_titleLabel.get(); }

    // Touches that end on the view go no further.
    void touchesEnded(const TouchSet& touches, Event* event) override { }

private:
    struct ToolbarSlide {
        double angle;
        QRectF start;
        QRectF end;
    };

    void buildTitleLabel();
    int orientation();
    bool opensAsBook() const;
    void startOpening(const QRectF& tileFrame, View* holder);
    void turnContainerForOpening(int o);
    ToolbarSlide toolbarSlide(int o) const;
    void bookOpenAnimationDidStop();
    void prepareClosing(View* holder);
    void closeAnimation(const QRectF& tileFrame, bool regular);
    void bookCloseAnimationDidStop();
    void fillNotebookPage(PageContent& content);
    // The cover and the inside move as single pictures while the book opens or closes.
    void flattenBook();
    void unflattenBook();

    ShelfItem* m_item = nullptr;
    QRectF m_startingFrame;
    QRectF m_endingFrame;
    DelegatePointer<BookOpenAnimationViewDelegate> m_delegate;
    bool m_isOpening = false;
    bool m_isInverted = false;
    std::shared_ptr<View> m_animationContainerView;
    std::shared_ptr<ImageView> m_bookCoverImage;
    std::shared_ptr<View> m_bookInsideImage;
    std::shared_ptr<ImageView> m_toolbarImageView;
    std::shared_ptr<AdjustableLabel> m_titleLabel;
    std::function<QImage()> m_takeClosingImage;
    std::vector<std::unique_ptr<FlattenedView>> m_flattened; // goes before the views it flattens
};
