#pragma once
// One page of the finder's grid, 224 x 284 points: the page's paper and ink thumbnail with its
// number, a highlight for the current page, a checkmark while pages are picked for export, the
// delete, add, duplicate and move buttons, and a spinner. Its DragTracker turns touches into
// taps, long touches and drags, which it tells its delegate. Its pictures are held only between
// loadPage() and unloadPage().
#include "finder/PageThumbnailDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/DragTracker.h"
#include "platform/ui/View.h"

#include <QImage>
#include <memory>

class ActivityIndicatorView;
class Button;
class ImageView;
class Label;
class Page;
class PageThumbnailImages;

class PageThumbnailView : public View {
    Q_OBJECT
public:
    static inline const QRectF kDeleteButtonFrame { 186, 0, 38, 38 };

    PageThumbnailView(const QRectF& frame, Page* page, std::shared_ptr<PageThumbnailImages> images);
    ~PageThumbnailView() override;

    Page* pageManagedObject() const { return m_page; }
    PageThumbnailDelegate* delegate() const { return m_delegate; }
    void setDelegate(PageThumbnailDelegate* delegate) { m_delegate = delegate; }
    QRectF home() const { return m_home; }
    void setHome(const QRectF& home) { m_home = home; }
    QPointF touchLocation() const { return m_drag.touchLocation(); }
    bool isDragging() const { return m_drag.isDragging(); }
    bool draggingDisabled() const { return m_drag.draggingDisabled(); }
    bool loadThumbnailFromDelegate() const { return m_loadThumbnailFromDelegate; }
    void setLoadThumbnailFromDelegate(bool value) { m_loadThumbnailFromDelegate = value; }
    bool isLoaded() const { return m_loaded; }

    void loadPage();
    void unloadPage();
    void refreshPageNumber();

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    bool editMode() const { return m_editMode; }
    void setEditMode(bool on);
    bool checkmarkVisible() const { return m_checkmarkVisible; }
    void setCheckmarkVisible(bool visible);
    bool isChecked() const { return m_checked; }
    void setChecked(bool checked);

    void goHome();
    void moveByOffset(const QPointF& offset);
    void makeBiggerSize();
    void backToNormalSize();
    void startDeleteAnimation();
    void startSpinner();
    void stopSpinner();

    // The parts below the paper are made on first use (see ensureParts).
    ImageView* pageBackgroundImageView() const { return m_background.get(); }
    ImageView* pageContentsImageView() { return ensureParts(), m_contents.get(); }
    Label* pageNumberLabel() { return ensureParts(), m_pageNumber.get(); }
    Button* deletePageButton() { return ensureParts(), m_deleteButton.get(); }
    Button* addPageButton() { return ensureParts(), m_addButton.get(); }
    Button* duplicatePageButton() { return ensureParts(), m_duplicateButton.get(); }
    Button* movePageButton() { return ensureParts(), m_moveButton.get(); }
    ActivityIndicatorView* spinner() { return ensureParts(), m_spinner.get(); }

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    void buildSubviews();
    void ensureParts();
    std::shared_ptr<Button> makeButton(const QRectF& frame, const char* image, void (PageThumbnailView::*action)());
    void deletePageButtonAction();
    void addPageButtonAction();
    void duplicatePageButtonAction();
    void movePageButtonAction();
    DragTracker::Handlers dragHandlers();
    void endDrag();
    void setOverlayAlpha(double alpha);

    Page* m_page;
    std::shared_ptr<PageThumbnailImages> m_images;
    DelegatePointer<PageThumbnailDelegate> m_delegate;
    QRectF m_home;
    bool m_loadThumbnailFromDelegate = false;
    bool m_loaded = false;
    quint64 m_inkRequest = 0; // the ink decode whose answer is still wanted
    bool m_selected = false;
    bool m_editMode = true;
    bool m_checkmarkVisible = false;
    bool m_checked = false;
    std::shared_ptr<ImageView> m_background;
    std::shared_ptr<ImageView> m_contents;
    std::shared_ptr<Label> m_pageNumber;
    std::shared_ptr<ImageView> m_selection;
    std::shared_ptr<Button> m_checkmark;
    std::shared_ptr<Button> m_deleteButton;
    std::shared_ptr<Button> m_addButton;
    std::shared_ptr<Button> m_duplicateButton;
    std::shared_ptr<Button> m_moveButton;
    std::shared_ptr<ActivityIndicatorView> m_spinner;
    DragTracker m_drag;
};
