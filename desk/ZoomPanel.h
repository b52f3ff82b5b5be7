#pragma once
// The zoom writing panel along the bottom of the desk: the magnified writing view (ZoomGLView)
// with the borders view over it, a row of keys (undo, redo, three pen colours, highlighter,
// eraser, previous page, page number, next page, settings, close), a small help key left of the
// page keys, a column of pan keys (left,
// right, new line) at its right or left end, a drag handle that resizes the panel upward and a
// pointer that sets the autoscroll zone's width. It decides nothing: every key and drag goes to
// its delegate, the desk. It opens the zoom settings popover and relays what that changes.
// Main thread only.
#include "desk/ZoomSettingsViewControllerDelegate.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "platform/ui/View.h"

#include <cstdint>
#include <memory>

class Button;
class DataServices;
class ImageView;
class Label;
class PopoverController;
class ShelfItem;
class ViewController;
class ZoomBordersView;
class ZoomGLView;
class ZoomPanelViewDelegate;

class ZoomPanel : public View, public PopoverControllerDelegate, public ZoomSettingsViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr double kKeyRowHeight = 40;
    static constexpr double kBottomStrip = 10;
    static constexpr double kMinHeight = 200;
    static constexpr double kMaxHeight = 450;
    static constexpr int kMinAutoscrollWidth = 10;
    static constexpr int kMaxAutoscrollWidth = 300;
    static constexpr int kPageButtonTag = 333;

    ZoomPanel(const QRectF& frame, DataServices& services);
    ~ZoomPanel() override;

    ZoomPanelViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZoomPanelViewDelegate* delegate) { m_delegate = delegate; }
    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    DataServices& dataServices() const { return m_services; }

    const std::shared_ptr<ZoomGLView>& zoomGLView() const { return m_zoomGLView; }
    ZoomBordersView* zoomBordersView() const { return m_zoomBordersView.get(); }
    Label* pageNumberLabel() const { return m_pageNumberLabel.get(); }
    Button* undoButton() const { return m_undoButton.get(); }
    Button* redoButton() const { return m_redoButton.get(); }
    Button* penColorButton(int key) const;
    View* penColorSwatch(int key) const;
    Button* erasorButton() const { return m_erasorButton.get(); }
    Button* highlighterButton() const { return m_highlighterButton.get(); }
    ImageView* heightChangerImageView() const { return m_heightChangerImageView.get(); }
    View* zoomButtonsView() const { return m_zoomButtonsView.get(); }
    Button* backButton() const { return m_backButton.get(); }
    Button* forwardButton() const { return m_forwardButton.get(); }
    Button* enterButton() const { return m_enterButton.get(); }
    Button* prevPageKey() const { return m_prevPageKey.get(); }
    Button* nextPageKey() const { return m_nextPageKey.get(); }
    Button* pagesPopoverButton() const { return m_pagesPopoverButton.get(); }
    Button* settingsButton() const { return m_settingsButton.get(); }
    Button* closeButton() const { return m_closeButton.get(); }
    Button* helpButton() const { return m_helpButton.get(); }
    View* wristBlockerView() const { return m_wristBlockerView.get(); }
    ImageView* autoscrollSlider() const { return m_autoscrollSlider.get(); }
    PopoverController* zoomSettingsPopover() const { return m_zoomSettingsPopover.get(); }

    int32_t penWaitingForColor() const { return m_penWaitingForColor; }
    void setPenWaitingForColor(int32_t key) { m_penWaitingForColor = key; }
    bool buttonsToLeft() const { return m_buttonsToLeft; }
    bool isResizing() const { return m_isResizing; }
    bool isAdjustingAutoscrollWidth() const { return m_isAdjustingAutoscrollWidth; }

    void setWristProtection(bool on);
    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // The settings popover: opened from the settings key unless it shows already.
    void settingsButtonAction();
    void showZoomSettingsPopover();
    void dismissZoomSettingsPopover();
    void popoverControllerDidDismissPopover(PopoverController* popover) override;
    // ZoomSettingsViewControllerDelegate
    void zoomSettingsZoomFactorChanged() override;
    void zoomSettingsLineHeightChanged() override;
    void zoomSettingsButtonsPositionChangedAction() override;

private:
    void buildKeyRow();
    void buildPanKeys();
    void buildPageKeys();
    std::shared_ptr<Button> makeKey(const QRectF& frame, const char* image, const char* selectedImage);
    std::shared_ptr<ViewController> makeSettingsContent();
    QRectF writingViewFrame() const;
    QRectF wristBlockerFrame() const;
    void endTouch();
    bool readButtonsToLeft() const;

    DataServices& m_services;
    ShelfItem* m_shelfItem = nullptr;
    ZoomPanelViewDelegate* m_delegate = nullptr;
    std::shared_ptr<ImageView> m_heightChangerImageView;
    std::shared_ptr<ZoomGLView> m_zoomGLView;
    std::shared_ptr<ZoomBordersView> m_zoomBordersView;
    std::shared_ptr<Button> m_undoButton, m_redoButton;
    std::shared_ptr<View> m_penColorSwatch[3];
    std::shared_ptr<Button> m_penColorButton[3];
    std::shared_ptr<Button> m_erasorButton, m_highlighterButton;
    std::shared_ptr<View> m_zoomButtonsView;
    std::shared_ptr<Button> m_backButton, m_forwardButton, m_enterButton;
    std::shared_ptr<Button> m_prevPageKey, m_nextPageKey;
    std::shared_ptr<Label> m_pageNumberLabel;
    std::shared_ptr<Button> m_pagesPopoverButton, m_settingsButton, m_closeButton;
    std::shared_ptr<Button> m_helpButton;
    std::shared_ptr<View> m_wristBlockerView;
    std::shared_ptr<ImageView> m_autoscrollSlider;
    std::shared_ptr<PopoverController> m_zoomSettingsPopover;
    int32_t m_penWaitingForColor = -1;
    bool m_isAdjustingAutoscrollWidth = false;
    bool m_isResizing = false;
    bool m_buttonsToLeft = false;
};
