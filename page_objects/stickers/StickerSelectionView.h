#pragma once
// The sticker panel of the desk's sticker mode: a dark panel hanging from the top edge that slides
// between collapsed (only the row of the 26 recent stickers and the More/Less button show), open
// (five category pages of stickers above the recent row) and hidden. A tapped sticker goes to the
// delegate, the panel hides and the sticker moves to the front of the recent list.
//
// The category pages are one pre-drawn sheet image under invisible buttons (tag: the code), built
// on the first opening. In landscape (the view wider than high, unless alwaysInPortrait) the
// recent rows run right to left and the pages hold 9 stickers to a row, turned a quarter.
#include "page_objects/stickers/StickerSelectionDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>
#include <vector>

class Button;
class Control;
class ImageView;
class Label;
class LabeledButton;
class PageControl;
class ScrollView;

class StickerSelectionView : public View, public ScrollViewDelegate {
    Q_OBJECT
public:
    enum PanelState { PanelCollapsed = 0, PanelOpen = 1, PanelHidden = 2 };

    static constexpr double kPanelWidth = 656, kPanelHeight = 495;
    static constexpr double kCollapsedY = -395, kOpenY = -10, kHiddenY = -500;
    static constexpr double kAnimationDuration = 0.3;
    static constexpr double kReloadDelay = 0.3;
    static constexpr int kRecentPerRow = 13;
    static constexpr double kRecentStep = 42, kStickerWidth = 40, kStickerHeight = 35;
    // A touch this close to the panel's left or right (top or bottom) edge hides it.
    static constexpr double kMarginX = 38, kMarginY = 18;

    explicit StickerSelectionView(const QRectF& frame);
    ~StickerSelectionView() override;

    StickerSelectionDelegate* delegate() const { return m_delegate; }
    void setDelegate(StickerSelectionDelegate* delegate) { m_delegate = delegate; }
    int panelState() const { return m_panelState; }
    bool alwaysInPortrait() const { return m_alwaysInPortrait; }
    void setAlwaysInPortrait(bool on);

    ImageView* stickersPanelView() const { return m_stickersPanelView.get(); }
    LabeledButton* moreLessButton() const { return m_moreLessButton.get(); }
    View* recentStickersView() const { return m_recentStickersView.get(); }
    const std::vector<std::shared_ptr<Button>>& recentButtonsArray() const { return m_recentButtonsArray; }
    ScrollView* stickersScrollView() const { return m_stickersScrollView.get(); }
    ImageView* stickerBackgroundImageView() const { return m_stickerBackgroundImageView.get(); }
    PageControl* pageControl() const { return m_pageControl.get(); }
    const std::vector<std::shared_ptr<Label>>& categoryLabels() const { return m_categoryLabels; }

    // 0 collapsed, 1 open (builds the category pages first), 2 hidden; one 0.3 s animation.
    void animateStickersView(int state);
    void loadRecentStickers();
    void addStickerToMostRecent(int code);
    void layoutSubviews() override;

    void moreLessButtonTapped(Control* sender);
    void stickerButtonTapped(Control* sender);
    void changeStickersPage();
    void scrollViewDidScroll(ScrollView* scrollView) override;
    void touchesBegan(const TouchSet& touches, Event* event) override;

    // The button of `code` on the category pages (null before they are built).
    Button* categoryButtonForCode(int code) const;
    static QImage getIconForHex(int code);

private:
    void loadStickersScrollView();
    std::shared_ptr<Button> makeStickerButton(const QRectF& frame, int code);
    // 1: portrait rows; 4: landscape rows, each button turned a quarter, running right to left.
    void reorientRecentStickerButtons(int orientation);
    void reorientAllStickerButtons(int orientation);
    QString moreKey() const;

    DelegatePointer<StickerSelectionDelegate> m_delegate;
    int m_panelState = PanelHidden;
    bool m_alwaysInPortrait = false;
    std::shared_ptr<ImageView> m_stickersPanelView;
    std::shared_ptr<LabeledButton> m_moreLessButton;
    std::shared_ptr<View> m_recentStickersView;
    std::vector<std::shared_ptr<Button>> m_recentButtonsArray;
    std::shared_ptr<ScrollView> m_stickersScrollView;
    std::shared_ptr<ImageView> m_stickerBackgroundImageView;
    std::shared_ptr<PageControl> m_pageControl;
    std::vector<std::shared_ptr<Label>> m_categoryLabels;
};
