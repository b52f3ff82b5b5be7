/*
 * Builds and drives the sticker panel. The constructor places the panel image just above the
 * view's top edge, adding the More/Less button and the recent row. The category pages are built
 * only when animateStickersView first opens the panel. animateStickersView moves the panel's top
 * to one of three y positions and switches the caption, and moreLessButtonTapped reads that
 * caption to decide which way to go. layoutSubviews recentres the panel and reorients the recent
 * row, plus the pages once built, choosing portrait or landscape from the view's frame. Tapping a
 * sticker reports its image, hides the panel and schedules a rebuild of the recent row.
 */
#include "page_objects/stickers/StickerSelectionView.h"

#include "core/ui_common/LabeledButton.h"
#include "page_objects/stickers/RecentStickerList.h"
#include "page_objects/stickers/StickerCatalogue.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/StretchableImage.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/PageControl.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"

#include <QTransform>
#include <cmath>

namespace {

// Frames here are in the panel's coordinates, since the button and the recent row are subviews of
// the panel.
const QRectF kMoreLessFrame(582, 427, 51, 31);
const QRectF kRecentFrame(24, 406, 546, 70);
// A portrait page holds 15 columns of 40-point buttons (600 points), a landscape page holds 9 (360
// points).
constexpr double kPortraitPageWidth = 600, kLandscapePageWidth = 360;
constexpr int kPortraitPerRow = 15, kLandscapePerRow = 9;
constexpr double kPagesTop = 25, kPortraitPagesHeight = 350, kLandscapePagesHeight = 360;
constexpr double kPageControlHeight = 15;
constexpr double kStickersTop = 35;

// A quarter turn clockwise on screen.
QTransform quarterTurn()
{
    QTransform t;
    t.rotate(90);
    return t;
}

} // namespace

StickerSelectionView::StickerSelectionView(const QRectF& frame)
    : View(frame)
{
    const double w = bounds().width();
    m_stickersPanelView = std::make_shared<ImageView>(
        Geometry::integral(QRectF(w / 2 - kPanelWidth / 2, -kPanelHeight, kPanelWidth, kPanelHeight)));
    m_stickersPanelView->setImage(Bundle::imageNamed(QStringLiteral("icon-panel.png")));
    m_stickersPanelView->setUserInteractionEnabled(true);
    addSubview(m_stickersPanelView);

    m_moreLessButton = std::make_shared<LabeledButton>(kMoreLessFrame);
    m_moreLessButton->captionLabel()->setText(localized(moreKey()));
    m_moreLessButton->captionLabel()->setFont(Font::boldSystemFontOfSize(12));
    m_moreLessButton->setBackgroundImage(
        StretchableImage(Bundle::imageNamed(QStringLiteral("create-button.png")), QMarginsF(20, 0, 20, 0)),
        ControlStateNormal);
    m_moreLessButton->setAutoresizesSubviews(false);
    m_moreLessButton->addTarget(this, &StickerSelectionView::moreLessButtonTapped, ControlEventTouchUpInside);
    m_stickersPanelView->addSubview(m_moreLessButton);

    loadRecentStickers();
}

StickerSelectionView::~StickerSelectionView()
{
    // Cancels the pending delayed loadRecentStickers so it cannot run on a destroyed view, and
    // detaches the scroll view's delegate, since the scroll view is shared-owned and could outlive
    // this view.
    RunLoop::main().cancelPerforms(this);
    if (m_stickersScrollView)
        m_stickersScrollView->setDelegate(nullptr);
}

QString StickerSelectionView::moreKey() const
{
    return QStringLiteral("More");
}

void StickerSelectionView::setAlwaysInPortrait(bool on)
{
    m_alwaysInPortrait = on;
    setNeedsLayout();
}

QImage StickerSelectionView::getIconForHex(int code)
{
    return StickerCatalogue::getIconForHex(code);
}

std::shared_ptr<Button> StickerSelectionView::makeStickerButton(const QRectF& frame, int code)
{
    auto button = std::make_shared<Button>(frame);
    button->setTag(code);
    button->setShowsTouchWhenHighlighted(true);
    button->addTarget(this, &StickerSelectionView::stickerButtonTapped, ControlEventTouchUpInside);
    return button;
}

// ---------------------------------------------------------------------------------------------
// The recent row

void StickerSelectionView::loadRecentStickers()
{
    // The row is rebuilt from scratch: the old row view is removed and the button list cleared, so
    // repeated reloads do not stack rows or keep stale buttons.
    if (m_recentStickersView)
        m_recentStickersView->removeFromSuperview();
    m_recentButtonsArray.clear();
    m_recentStickersView = std::make_shared<View>(kRecentFrame);
    m_stickersPanelView->addSubview(m_recentStickersView);
    const QList<int> codes = RecentStickerList::recentCodes();
    for (int k = 0; k < codes.size(); ++k) {
        // Indexes 0 to 12 fill the first row at 42-point steps; from index 13 on, buttons go into
        // the second row, one sticker height (35) lower. For example, index 15 goes to (84, 35).
        const QPointF at = k < kRecentPerRow ? QPointF(kRecentStep * k, 0)
                                             : QPointF(kRecentStep * (k - kRecentPerRow), kStickerHeight);
        auto button = makeStickerButton(QRectF(at, QSizeF(kStickerWidth, kStickerHeight)), codes[k]);
        button->setImage(getIconForHex(codes[k]), ControlStateNormal);
        m_recentStickersView->addSubview(button);
        m_recentButtonsArray.push_back(button);
    }
    // The buttons are placed in portrait positions; the layout pass that follows mirrors and turns
    // them if the view is in landscape.
    setNeedsLayout();
}

void StickerSelectionView::addStickerToMostRecent(int code)
{
    RecentStickerList::addStickerToMostRecent(code);
    // The stored order changes at once, but the row is rebuilt only after kReloadDelay (0.3 s, as
    // long as the panel animation). The destructor cancels this pending call.
    RunLoop::main().performAfterDelay(this, kReloadDelay, [this] { loadRecentStickers(); },
        QStringLiteral("loadRecentStickers"));
}

// ---------------------------------------------------------------------------------------------
// The category pages

void StickerSelectionView::loadStickersScrollView()
{
    const double p = m_stickersPanelView->bounds().width();
    // The pages are built in portrait geometry, centred in the panel; reorientAllStickerButtons
    // later resizes them for landscape.
    const QRectF frame(p / 2 - kPortraitPageWidth / 2, kPagesTop, kPortraitPageWidth, kPortraitPagesHeight);
    m_stickersScrollView = std::make_shared<ScrollView>(frame);
    m_stickersScrollView->setPagingEnabled(true);
    m_stickersScrollView->setShowsHorizontalScrollIndicator(false);
    m_stickersScrollView->setShowsVerticalScrollIndicator(false);
    m_stickersScrollView->setScrollsToTop(false);
    m_stickersScrollView->setDelegate(this);
    // One page per category sits side by side, and paging stops on page boundaries.
    m_stickersScrollView->setContentSize(QSizeF(frame.width() * StickerCatalogue::kCategoryCount, frame.height()));
    m_stickersPanelView->addSubview(m_stickersScrollView);

    m_stickerBackgroundImageView = std::make_shared<ImageView>(
        QRectF(0, 0, frame.width() * StickerCatalogue::kCategoryCount, frame.height()));
    m_stickersScrollView->addSubview(m_stickerBackgroundImageView);

    m_pageControl = std::make_shared<PageControl>(
        QRectF(p / 2 - kPortraitPageWidth / 2, 375, kPortraitPageWidth, kPageControlHeight));
    m_pageControl->setNumberOfPages(StickerCatalogue::kCategoryCount);
    m_pageControl->setCurrentPage(0);
    m_pageControl->addTarget(this, &StickerSelectionView::changeStickersPage, ControlEventValueChanged);
    m_stickersPanelView->addSubview(m_pageControl);

    for (int j = 0; j < StickerCatalogue::kCategoryCount; ++j) {
        // Each page title starts 10 points into its page. Labels are kept in m_categoryLabels in
        // category order, so reorientation can find them by index.
        auto label = std::make_shared<Label>(QRectF(kPortraitPageWidth * j + 10, 8, 300, 20));
        label->setText(localized(StickerCatalogue::categoryTitleKey(j)));
        label->setTextColor(Qt::white);
        label->setBackgroundColor(Qt::transparent);
        label->setFont(Font::boldSystemFontOfSize(14));
        m_stickersScrollView->addSubview(label);
        m_categoryLabels.push_back(label);
        const QList<int> codes = StickerCatalogue::codesInCategory(j);
        for (int i = 0; i < codes.size(); ++i) {
            // Cell i of page j sits in column i % 15 and row i / 15. For example, i = 17 on page 1
            // is at x 600 + 40 * 2 = 680, y 35 + 35 * 1 = 70.
            const QRectF cell(kPortraitPageWidth * j + kStickerWidth * (i % kPortraitPerRow),
                kStickersTop + kStickerHeight * (i / kPortraitPerRow), kStickerWidth, kStickerHeight);
            // The buttons get no image: the sheet image beneath them shows the stickers, and each
            // button's tag carries its code.
            m_stickersScrollView->addSubview(makeStickerButton(cell, codes[i]));
        }
    }
    setNeedsLayout();
}

Button* StickerSelectionView::categoryButtonForCode(int code) const
{
    if (!m_stickersScrollView)
        return nullptr;
    // A linear search of all the scroll view's subviews by tag; the first match wins, and a match
    // that is not a Button gives null from the cast.
    for (const std::shared_ptr<View>& view : m_stickersScrollView->subviews()) {
        if (view->tag() == code)
            return qobject_cast<Button*>(view.get());
    }
    return nullptr;
}

// ---------------------------------------------------------------------------------------------
// Layout

void StickerSelectionView::layoutSubviews()
{
    // The panel keeps its current y, which animateStickersView owns, and is only recentred
    // horizontally.
    const double y = m_stickersPanelView->frame().y();
    m_stickersPanelView->setFrame(
        Geometry::integral(QRectF(bounds().width() / 2 - kPanelWidth / 2, y, kPanelWidth, kPanelHeight)));
    const QRectF f = frame();
    // Only orientations 1 (portrait) and 4 (landscape) are produced here. A square frame counts as
    // landscape unless alwaysInPortrait is set.
    const int orientation = f.width() < f.height() || m_alwaysInPortrait ? 1 : 4;
    // The pages exist only after the panel has been opened once.
    if (m_stickersScrollView)
        reorientAllStickerButtons(orientation);
    reorientRecentStickerButtons(orientation);
}

void StickerSelectionView::reorientRecentStickerButtons(int orientation)
{
    const bool landscape = orientation == 4;
    const QTransform turn = landscape ? quarterTurn() : QTransform();
    m_moreLessButton->setTransform(turn);
    m_moreLessButton->setFrame(kMoreLessFrame);
    for (int k = 0; k < int(m_recentButtonsArray.size()); ++k) {
        const bool firstRow = k < kRecentPerRow;
        const int column = firstRow ? k : k - kRecentPerRow;
        // Landscape mirrors the columns: with 13 per row, column 0 goes to x 42 * 12 = 504 and
        // column 12 to x 0.
        const double x = kRecentStep * (landscape ? kRecentPerRow - 1 - column : column);
        Button* button = m_recentButtonsArray[size_t(k)].get();
        button->setTransform(turn);
        button->setFrame(QRectF(x, firstRow ? 0 : kStickerHeight, kStickerWidth, kStickerHeight));
    }
}

void StickerSelectionView::reorientAllStickerButtons(int orientation)
{
    const bool landscape = orientation == 4;
    const double p = m_stickersPanelView->bounds().width();
    const double pageWidth = landscape ? kLandscapePageWidth : kPortraitPageWidth;
    const int perRow = landscape ? kLandscapePerRow : kPortraitPerRow;
    ScrollView* scroll = m_stickersScrollView.get();
    const QTransform turn = landscape ? quarterTurn() : QTransform();
    scroll->setTransform(turn);
    m_pageControl->setTransform(turn);
    if (landscape) {
        // Turned: 360 wide and 600 high in its own coordinates.
        scroll->setBounds(QRectF(scroll->bounds().topLeft(), QSizeF(kLandscapePageWidth, kPortraitPageWidth)));
        // Centre (325, 205) puts the turned view's on-screen box, 600 wide and 360 high, 25 points
        // from the panel's left and top edges.
        scroll->setCenter(QPointF(25 + kPortraitPageWidth / 2, 25 + kLandscapePagesHeight / 2));
        m_pageControl->setFrame(QRectF(20, 25, kPageControlHeight, kLandscapePagesHeight));
    } else {
        scroll->setFrame(QRectF(p / 2 - kPortraitPageWidth / 2, kPagesTop, kPortraitPageWidth, kPortraitPagesHeight));
        m_pageControl->setFrame(QRectF(p / 2 - kPortraitPageWidth / 2, 380, kPortraitPageWidth, kPageControlHeight));
    }
    m_stickerBackgroundImageView->setImage(
        Bundle::imageNamed(landscape ? QStringLiteral("stickers-sheet-land.png") : QStringLiteral("stickers-sheet-port.png")));
    // Taken from the bounds just set: 360 x 600 in landscape, 600 x 350 in portrait. The sheet
    // image is sized to the same page height.
    const QSizeF size = scroll->bounds().size();
    m_stickerBackgroundImageView->setFrame(
        QRectF(0, 0, size.width() * StickerCatalogue::kCategoryCount, size.height()));
    for (int j = 0; j < StickerCatalogue::kCategoryCount; ++j) {
        m_categoryLabels[size_t(j)]->setFrame(QRectF(pageWidth * j + 10, 8, 300, 20));
        const QList<int> codes = StickerCatalogue::codesInCategory(j);
        for (int i = 0; i < codes.size(); ++i) {
            if (Button* button = categoryButtonForCode(codes[i])) {
                button->setFrame(QRectF(pageWidth * j + kStickerWidth * (i % perRow),
                    kStickersTop + kStickerHeight * (i / perRow), kStickerWidth, kStickerHeight));
            }
        }
    }
    // The content is exactly one page high, so the pages scroll only sideways.
    scroll->setContentSize(QSizeF(pageWidth * StickerCatalogue::kCategoryCount, size.height()));
    // Keeps the current page at the new page width: page 2 lands at offset 720 in landscape or
    // 1200 in portrait.
    scroll->setContentOffset(QPointF(pageWidth * m_pageControl->currentPage(), 0));
}

// ---------------------------------------------------------------------------------------------
// States and touches

void StickerSelectionView::animateStickersView(int state)
{
    // Any state other than collapsed or open falls through to the hidden position.
    double y = kHiddenY;
    if (state == PanelCollapsed) {
        y = kCollapsedY;
        m_moreLessButton->captionLabel()->setText(localized(moreKey()));
    } else if (state == PanelOpen) {
        if (!m_stickersScrollView) {
            loadStickersScrollView();
            // Laying out at once orients the new pages before the slide starts, rather than during
            // it.
            layoutIfNeeded();
        }
        y = kOpenY;
        m_moreLessButton->captionLabel()->setText(localized(QStringLiteral("Less")));
    }
    // While hidden, this view takes no touches.
    setUserInteractionEnabled(state != PanelHidden);
    m_panelState = state;
    ImageView* panel = m_stickersPanelView.get();
    // Only the top edge is animated; the x that layoutSubviews set stays.
    ViewAnimation::animate(kAnimationDuration, [panel, y] {
        QRectF frame = panel->frame();
        frame.moveTop(y);
        panel->setFrame(frame);
    });
}

void StickerSelectionView::moreLessButtonTapped(Control*)
{
    // The caption serves as the state flag: More means collapsed, so the tap opens the panel, and
    // any other caption collapses it.
    if (m_moreLessButton->captionLabel()->text() == localized(moreKey()))
        animateStickersView(PanelOpen);
    else
        animateStickersView(PanelCollapsed);
}

void StickerSelectionView::stickerButtonTapped(Control* sender)
{
    const int code = sender->tag();
    // The delegate gets the catalogue image for the tag, not the button's image, because category
    // buttons have none.
    if (StickerSelectionDelegate* d = m_delegate)
        d->stickerSelected(getIconForHex(code));
    animateStickersView(PanelHidden);
    // The recent list changes now; the visible row follows after the delay in
    // addStickerToMostRecent.
    addStickerToMostRecent(code);
}

void StickerSelectionView::changeStickersPage()
{
    ScrollView* scroll = m_stickersScrollView.get();
    const QSizeF size = scroll->bounds().size();
    // Scrolls with animation to page n at x = width * n; scrollViewDidScroll then keeps the page
    // control in step as the offset moves.
    scroll->scrollRectToVisible(QRectF(size.width() * m_pageControl->currentPage(), 0, size.width(), size.height()), true);
}

void StickerSelectionView::scrollViewDidScroll(ScrollView* scrollView)
{
    // The scroll view's delegate is set before the page control is made, so early scroll callbacks
    // can find it null.
    if (!m_pageControl)
        return;
    const double w = scrollView->bounds().width();
    // Rounds the offset to the nearest page. With width 600, offset 299 gives floor(-1 / 600) + 1
    // = 0, and offset 300 gives floor(0) + 1 = 1.
    m_pageControl->setCurrentPage(int(std::floor((scrollView->contentOffset().x() - w / 2) / w)) + 1);
}

void StickerSelectionView::touchesBegan(const TouchSet& touches, Event*)
{
    // m_panelState, not the panel's position, decides whether touches are handled.
    if (touches.isEmpty() || m_panelState == PanelHidden)
        return;
    const QPointF at = touches.first()->locationInView(this);
    // For example, with the panel at x 0, a touch at x 30 lies outside the inner rectangle and
    // hides the panel, even though it is on the panel.
    const QRectF inner = m_stickersPanelView->frame().adjusted(kMarginX, kMarginY, -kMarginX, -kMarginY);
    if (!Geometry::contains(inner, at))
        animateStickersView(PanelHidden);
}
