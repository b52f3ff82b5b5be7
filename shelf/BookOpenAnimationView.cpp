/*
 * Animates a notebook between its shelf tile and the full-screen desk using two image views, a
 * cover and a page, moved by 3-D layer transforms. Opening places both on the tile through
 * startOpening and flattens them. It then animates the cover to its opened transform and the page
 * to identity while the background darkens, and the did-stop handler slides the toolbar in and
 * tells the delegate. Closing first rebuilds the opened book through a preparation, then animates
 * the transforms back to the tile and removes the view. m_isOpening decides whether the page ink
 * comes from the store or from the image the desk hands over.
 */
#include "shelf/BookOpenAnimationView.h"

#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/PageInkReader.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/AdjustableLabel.h"
#include "core/ui_common/ImageAdditions.h"
#include "page_objects/PagePictureView.h"
#include "page_objects/text/OffscreenTextLayerView.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "shelf/FlattenedView.h"
#include "platform/ui/ViewAnimation.h"

#include <cmath>

namespace {

// A factor of a tile size over the book's; never 0 (nor NaN), so the transform keeps an inverse.
double scaleOf(double tile, double book)
{
    // A zero or negative book size would give an infinite or negative factor, so such books get 0,
    // which the minimum then lifts. Example: a 150-wide tile over a 750-wide book gives 0.2, while
    // a 0-wide tile gives kMinimumScale. A NaN also fails the comparison and gets kMinimumScale.
    const double scale = book > 0 ? tile / book : 0;
    return scale >= BookOpenAnimationView::kMinimumScale ? scale : BookOpenAnimationView::kMinimumScale;
}

QRectF moved(const QRectF& rect, double dx, double dy)
{
    return rect.translated(dx, dy);
}

QTransform turnedBy(double radians)
{
    return QTransform().rotateRadians(radians);
}

bool isLandscape(int orientation)
{
    // Orientations 3 and 4 take the landscape branches everywhere in this file; 1, 2 and any other
    // value take the portrait ones.
    return orientation == 3 || orientation == 4;
}

} // namespace

// The shared catalogue's current cover theme is switched to the item's before the cover image and
// title colour are read, so those reads follow this notebook; a null item passes empty theme ids.
// The title label sits on the cover image, which is not added as a subview here; only the
// container and the toolbar are.
BookOpenAnimationView::BookOpenAnimationView(const QRectF& frame, ShelfItem* item)
    : View(frame)
    , m_item(item)
{
    setBackgroundColor(Qt::transparent);
    setClipsToBounds(false);
    const QString coverGUID = item ? item->coverTheme() : QString();
    const QString paperGUID = item ? item->paperTheme() : QString();
    CoverThemes& covers = CoverThemes::sharedCoverThemes();
    covers.setCurrentCoverTheme(coverGUID);

    m_animationContainerView = std::make_shared<View>(bounds());
    m_animationContainerView->setClipsToBounds(false);
    addSubview(m_animationContainerView);
    m_bookCoverImage = std::make_shared<ImageView>(bounds());
    m_bookCoverImage->setImage(covers.coverFullImage());
    m_bookInsideImage = covers.generateBackCover(paperGUID);
    buildTitleLabel();
    m_toolbarImageView = std::make_shared<ImageView>(QRectF());
    m_toolbarImageView->setImage(ShelfThemes::sharedShelfThemes().deskToolbarImage());
    addSubview(m_toolbarImageView);
}

BookOpenAnimationView::~BookOpenAnimationView()
{
    // Releases any flattened pictures still held if the view is destroyed mid-animation.
    unflattenBook();
}

void BookOpenAnimationView::flattenBook()
{
    // Clearing first keeps repeated calls from stacking a second pair of flattened pictures on the
    // first.
    unflattenBook();
    const double scale = Screen::mainScale();
    m_flattened.push_back(std::make_unique<FlattenedView>(m_bookCoverImage.get(), scale));
    m_flattened.push_back(std::make_unique<FlattenedView>(m_bookInsideImage.get(), scale));
}

void BookOpenAnimationView::unflattenBook()
{
    m_flattened.clear();
}

void BookOpenAnimationView::buildTitleLabel()
{
    CoverThemes& covers = CoverThemes::sharedCoverThemes();
    const QRectF large = covers.largeTitleLabelFrame();
    const double iconWidth = covers.iconTitleLabelFrame().width();
    // The title scales by how much wider the large title frame is than the icon one, and an icon
    // width of 0 falls back to 1. Example: 240 over 80 gives 3, so the bold font is 36 points and
    // may shrink to 24.
    const double ratio = iconWidth > 0 ? large.width() / iconWidth : 1;
    m_titleLabel = std::make_shared<AdjustableLabel>(large);
    m_titleLabel->setTextColor(covers.coverTitleTextColor());
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setDefaultFontSize(float(ratio * 12));
    m_titleLabel->setMinimumFontSize(ratio * 8);
    m_titleLabel->setFont(Font::boldSystemFontOfSize(ratio * 12));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setBackgroundColor(Qt::transparent);
    m_titleLabel->setText(m_item ? m_item->title() : QString());
    m_bookCoverImage->addSubview(m_titleLabel);
}

Transform3D BookOpenAnimationView::coverStartTransform(const QRectF& tileFrame, const QRectF& ending)
{
    const QPointF centre = tileFrame.center();
    // Both views keep the ending frame as their real frame. This shift is the tile centre less
    // half the ending size, with the cover at z 1000 and the page at z 0. Example: a tile centred
    // at (200, 300) with an ending of 768 by 1024 gives (-184, -212).
    Transform3D t = Transform3D::Translate(Transform3D::Identity(), centre.x() - ending.width() / 2,
        centre.y() - ending.height() / 2, 1000);
    return Transform3D::Scale(
        t, scaleOf(tileFrame.width(), ending.width()), scaleOf(tileFrame.height(), ending.height()), 1);
}

Transform3D BookOpenAnimationView::insideStartTransform(const QRectF& tileFrame, const QRectF& ending)
{
    const QPointF centre = tileFrame.center();
    Transform3D t = Transform3D::Translate(
        Transform3D::Identity(), centre.x() - ending.width() / 2, centre.y() - ending.height() / 2, 0);
    // The page uses 0.8 of the tile's width and height about the same centre. Example: a 150-wide
    // tile over a 750-wide ending gives 0.16.
    return Transform3D::Scale(t, scaleOf(0.8 * tileFrame.width(), ending.width()),
        scaleOf(0.8 * tileFrame.height(), ending.height()), 1);
}

Transform3D BookOpenAnimationView::coverOpenedTransform(double ty)
{
    // The translation is applied first and the quarter turn about y second. The perspective term
    // is written after the rotation so m34 holds exactly kPerspective; ty is 10 for a landscape
    // opening and 0 elsewhere.
    Transform3D t = Transform3D::Translate(Transform3D::MakeScale(1, 1, 1), -390, ty, 1000);
    t = Transform3D::Rotate(t, M_PI / 2, 0, 1, 0);
    t.m34 = kPerspective;
    return t;
}

QColor BookOpenAnimationView::darkColor()
{
    return QColor::fromRgbF(kDarkComponent, kDarkComponent, kDarkComponent, 1);
}

int BookOpenAnimationView::orientation()
{
    // With no delegate, the book is treated as orientation 1, a portrait case.
    return m_delegate ? m_delegate->bookOpenAnimationGetCurrentOrientation() : 1;
}

bool BookOpenAnimationView::opensAsBook() const
{
    // A null item gives -1 and never opens as a book, while a missing type reads as 0 and does.
    // turnContainerForOpening, toolbarSlide and the landscape part of prepareForBookClosing
    // dereference m_item only after this has returned true.
    const int type = m_item ? m_item->type().value_or(0) : -1;
    return type == 0 || type == 1;
}

// Open steps 1-3: the cover on the tile, the page behind it at four fifths, nothing animated.
void BookOpenAnimationView::startOpening(const QRectF& tileFrame, View* holder)
{
    // This must be set before the page view is built, because fillNotebookPage reads it to take
    // the ink from the store.
    m_isOpening = true;
    m_startingFrame = tileFrame;
    // Giving both views the ending frame and drawing them on the tile through transforms means
    // that animating the transforms alone carries them to full size.
    m_bookCoverImage->setFrame(m_endingFrame);
    m_bookInsideImage->setFrame(m_endingFrame);
    holder->addSubview(m_bookCoverImage);
    m_bookCoverImage->layer()->setTransform(coverStartTransform(tileFrame, m_endingFrame));
    m_bookInsideImage->addSubview(getPageViewForCurrentPage());
    holder->addSubview(m_bookInsideImage);
    m_bookInsideImage->layer()->setTransform(insideStartTransform(tileFrame, m_endingFrame));
}

void BookOpenAnimationView::bookOpenAnimationFromFrame(const QRectF& tileFrame)
{
    // Notebooks flagged always-in-portrait take the block-animated path with no container turning;
    // a missing flag counts as false.
    if (m_item && m_item->alwaysInPortrait().value_or(false)) {
        alwaysInPortraitBookOpenAnimation(tileFrame);
        return;
    }
    startOpening(tileFrame, m_animationContainerView.get());
    flattenBook();
    ViewAnimation::beginAnimations(QStringLiteral("bookOpen"));
    ViewAnimation::setAnimationDuration(kDuration);
    ViewAnimation::setAnimationDidStop(this, [this](const QString&, bool, const QVariant&) { bookOpenAnimationDidStop(); });
    const int o = orientation();
    // Other item types animate only the darkening background: the book keeps its tile transforms
    // and the container is not turned.
    if (opensAsBook()) {
        m_bookCoverImage->layer()->setTransform(coverOpenedTransform(isLandscape(o) ? 10 : 0));
        m_bookInsideImage->layer()->setTransform(Transform3D::Identity());
        turnContainerForOpening(o);
    }
    setBackgroundColor(darkColor());
    ViewAnimation::commitAnimations();
}

void BookOpenAnimationView::turnContainerForOpening(int o)
{
    const bool locked = m_item->orientationLock().value_or(false);
    const int lockedTo = m_item->lockedOrientation().value_or(0);
    const bool inverted = m_item->isInverted().value_or(false);
    View* container = m_animationContainerView.get();
    View* inside = m_bookInsideImage.get();
    const QRectF e = m_endingFrame;
    // In portrait, a half turn is applied only to a portrait-locked book whose inversion does not
    // fit the orientation: orientation 1 when not inverted, or 2 when inverted. Locked books shift
    // the page instead of moving the container. Unlocked ones only move the container down 44
    // points.
    if (!isLandscape(o)) {
        if (locked && lockedTo == 1 && o == 1) {
            if (!inverted)
                container->setTransform(turnedBy(-M_PI));
            inside->setFrame(inverted ? moved(e, 0, 34) : moved(e, 20, 10));
        } else if (locked && lockedTo == 1 && o == 2) {
            if (inverted)
                container->setTransform(turnedBy(-M_PI));
            inside->setFrame(inverted ? moved(e, 0, 54) : moved(e, 20, -10));
        } else {
            container->setFrame(QRectF(0, 44, 768, 1024));
        }
        return;
    }
    // In landscape, the container always gets a quarter turn and a 1024 by 748 frame. A landscape
    // lock fixes the turn's direction by orientation, with 4 turning +90° and 3 turning -90°;
    // otherwise inversion picks the direction.
    if (locked && lockedTo == 0 && o == 4) {
        container->setTransform(turnedBy(M_PI / 2));
        inside->setFrame(moved(e, -20, 64));
    } else if (locked && lockedTo == 0 && o == 3) {
        container->setTransform(turnedBy(-M_PI / 2));
        inside->setFrame(moved(e, 0, 64));
    } else {
        container->setTransform(turnedBy(inverted ? -M_PI / 2 : M_PI / 2));
        inside->setFrame(inverted ? moved(e, 0, 54) : moved(e, 0, 10));
    }
    container->setFrame(QRectF(0, 0, 1024, 748));
}

BookOpenAnimationView::ToolbarSlide BookOpenAnimationView::toolbarSlide(int o) const
{
    const bool locked = m_item->orientationLock().value_or(false);
    const int lockedTo = m_item->lockedOrientation().value_or(0);
    // Each case gives a rotation, an off-screen start and an on-screen end. The locked cases are
    // tested first so a lock wins over the plain landscape and portrait ones. Example: an unlocked
    // portrait book slides a 768 by 60 bar from y -60 to y 0.
    if (locked && lockedTo == 1 && o == 1)
        return { 0, QRectF(0, -80, 768, 60), QRectF(0, -20, 768, 60) };
    if (locked && lockedTo == 1 && o == 2)
        return { M_PI, QRectF(0, 1024, 768, 60), QRectF(0, 944, 768, 60) };
    if (locked && lockedTo == 0 && o == 4)
        return { M_PI / 2, QRectF(1024, 0, 60, 768), QRectF(944, 0, 60, 768) };
    if (locked && lockedTo == 0 && o == 3)
        return { -M_PI / 2, QRectF(-60, -20, 60, 768), QRectF(20, -20, 60, 768) };
    if (isLandscape(o))
        return { -M_PI / 2, QRectF(-60, 0, 60, 768), QRectF(0, 0, 60, 768) };
    return { 0, QRectF(0, -60, 768, 60), QRectF(0, 0, 768, 60) };
}

void BookOpenAnimationView::bookOpenAnimationDidStop()
{
    // The book transforms are finished, so the flattened pictures are released before the toolbar
    // moves.
    unflattenBook();
    const int o = orientation();
    const bool slides = opensAsBook();
    ToolbarSlide slide {};
    if (slides) {
        slide = toolbarSlide(o);
        // The toolbar is placed at its start without animation, so only the move to slide.end is
        // animated.
        m_toolbarImageView->setTransform(turnedBy(slide.angle));
        m_toolbarImageView->setFrame(slide.start);
    }
    // Even when nothing slides, the delegate hears completion after kToolbarSlideDuration through
    // the same completion block.
    ViewAnimation::animate(
        kToolbarSlideDuration,
        [this, slides, slide] {
            if (slides)
                m_toolbarImageView->setFrame(slide.end);
        },
        [this](bool) {
            if (m_delegate)
                m_delegate->bookOpenAnimationComplete();
        },
        this);
}

void BookOpenAnimationView::alwaysInPortraitBookOpenAnimation(const QRectF& tileFrame)
{
    // The book is placed straight in this view, not in the container, and the completion block
    // does the did-stop work: unflattening and telling the delegate.
    startOpening(tileFrame, this);
    flattenBook();
    ViewAnimation::animate(
        kDuration,
        [this] {
            m_bookCoverImage->layer()->setTransform(coverOpenedTransform(0));
            m_bookInsideImage->layer()->setTransform(Transform3D::Identity());
            setBackgroundColor(darkColor());
        },
        [this](bool) {
            unflattenBook();
            if (m_delegate)
                m_delegate->bookOpenAnimationComplete();
        },
        this);
}

// The common part of both preparations: the opened book, with no animation.
void BookOpenAnimationView::prepareClosing(View* holder)
{
    // Cleared before the page view is built, so fillNotebookPage uses the image handed over by the
    // desk.
    m_isOpening = false;
    m_bookCoverImage->setFrame(m_endingFrame);
    m_bookInsideImage->setFrame(m_endingFrame);
    // The cover is set open at once with no animation, so the close starts from the opened book.
    m_bookCoverImage->layer()->setTransform(coverOpenedTransform(0));
    m_bookInsideImage->addSubview(getPageViewForCurrentPage());
    // The item is refreshed only when a store, its context and an item all exist; any missing one
    // skips the refresh.
    if (StoreStack* store = DataServices::sharedDataServices().storeStack())
        if (ManagedObjectContext* context = store->managedObjectContext(); context && m_item)
            context->refreshObject(m_item, false);
    setBackgroundColor(darkColor());
    holder->addSubview(m_bookCoverImage);
    holder->addSubview(m_bookInsideImage);
}

void BookOpenAnimationView::prepareForBookClosingClassic()
{
    prepareClosing(this);
}

void BookOpenAnimationView::prepareForBookClosing()
{
    prepareClosing(m_animationContainerView.get());
    if (!opensAsBook())
        return;
    const int o = orientation();
    View* container = m_animationContainerView.get();
    if (!isLandscape(o)) {
        // In portrait, the container only moves down 44 points, at a height of 980.
        container->setFrame(QRectF(0, 44, 768, 980));
        return;
    }
    // In landscape, this view takes the landscape size and the container gets the quarter turn
    // that inversion picks, with a frame offset to match.
    setFrame(QRectF(0, 0, 1024, 748));
    const bool inverted = m_item->isInverted().value_or(false);
    container->setTransform(turnedBy(inverted ? -M_PI / 2 : M_PI / 2));
    container->setFrame(inverted ? QRectF(54, 0, 1024, 748) : QRectF(-10, 0, 1024, 748));
}

void BookOpenAnimationView::bookCloseAnimationToFrame(const QRectF& tileFrame)
{
    closeAnimation(tileFrame, true);
}

void BookOpenAnimationView::bookCloseAnimationToFrameClassic(const QRectF& tileFrame)
{
    closeAnimation(tileFrame, false);
}

void BookOpenAnimationView::closeAnimation(const QRectF& tileFrame, bool regular)
{
    m_startingFrame = tileFrame;
    flattenBook();
    ViewAnimation::beginAnimations(QStringLiteral("bookClose"));
    ViewAnimation::setAnimationDuration(kDuration);
    ViewAnimation::setAnimationDidStop(this, [this](const QString&, bool, const QVariant&) { bookCloseAnimationDidStop(); });
    m_bookCoverImage->layer()->setTransform(coverStartTransform(tileFrame, m_endingFrame));
    m_bookInsideImage->layer()->setTransform(insideStartTransform(tileFrame, m_endingFrame));
    // The regular close undoes a landscape book's container turn inside the animation, so the book
    // turns back while shrinking. It also animates the container to the ending frame. The classic
    // close leaves the container alone because its book sits in this view.
    if (regular) {
        const int o = orientation();
        if (opensAsBook() && isLandscape(o))
            m_animationContainerView->setTransform(QTransform());
        m_animationContainerView->setFrame(m_endingFrame);
    }
    // Fully transparent, so the dark background fades out over the same duration as the shrink.
    setBackgroundColor(QColor(0, 0, 0, 0));
    ViewAnimation::commitAnimations();
}

void BookOpenAnimationView::bookCloseAnimationDidStop()
{
    unflattenBook();
    // The delegate is told before the view takes itself off screen.
    if (m_delegate)
        m_delegate->bookCloseAnimationComplete();
    removeFromSuperview();
}

std::shared_ptr<PagePictureView> BookOpenAnimationView::getPageViewForCurrentPage()
{
    // Each call makes a new view with a fixed 736 by 924 frame at y 18; with no item, it is
    // returned with no content set.
    auto pageView = std::make_shared<PagePictureView>(QRectF(0, 18, 736, 924));
    if (!m_item)
        return pageView;
    const int type = m_item->type().value_or(0);
    const int index = m_item->currentPageIndex().value_or(0);
    PageContent content;
    // Type 1 reads one image file per page: index 0 loads "user_guide4_page_1.png" and formats its
    // number with 1 and kUserGuidePageCount. Types other than 0 and 1 get only the title.
    if (type == 1) {
        content.paperGUID = QString::fromLatin1(kUserGuidePaper);
        content.ink = ImageAdditions::imageFromFile(
            StringFormat::format(QStringLiteral("user_guide4_page_%d.png"), index + 1));
        content.pageNumber = StringFormat::format(localized("NofN"), index + 1, int(kUserGuidePageCount));
    } else if (type == 0) {
        fillNotebookPage(content);
    }
    content.notebookTitle = m_item->title();
    pageView->setContent(content);
    return pageView;
}

void BookOpenAnimationView::fillNotebookPage(PageContent& content)
{
    const int index = m_item->currentPageIndex().value_or(0);
    DataServices& services = DataServices::sharedDataServices();
    if (Page* page = getPageManagedObject(index)) {
        // A page with no paper theme of its own uses the notebook's.
        const QString paper = page->paperTheme();
        content.paperGUID = paper.isEmpty() ? m_item->paperTheme() : paper;
        const QImage handedOver = m_takeClosingImage ? m_takeClosingImage() : QImage();
        // When opening, the ink is read from the stored page. When closing, it comes from the
        // source set with setPageImageForBookClosingSource, or is an empty image when no source is
        // set.
        content.ink = m_isOpening ? PageInkReader(services).readForHandOver(page) : handedOver;
        content.date = services.formatDateForShelfItem(page->creationDate().value_or(0));
        content.text = OffscreenTextLayerView::layerForPage(page);
    } else {
        // With no single matching page, the notebook's paper and the current time are used.
        content.paperGUID = m_item->paperTheme();
        content.date = services.formatDateForShelfItem(RunLoop::main().now());
    }
    // The total is the item's page count plus one. Example: index 2 in a notebook with 5 pages
    // formats with 3 and 6.
    content.pageNumber = StringFormat::format(localized("NofN"), index + 1, int(m_item->pages().size()) + 1);
}

Page* BookOpenAnimationView::getPageManagedObject(int pageIndex)
{
    StoreStack* store = DataServices::sharedDataServices().storeStack();
    if (!store || !m_item)
        return nullptr;
    FetchRequest request(QStringLiteral("Page"));
    request.setPredicate(
        Predicate::key(Page::Keys::shelfItem) == m_item && Predicate::key(Page::Keys::pageIndex) == pageIndex);
    const QList<Page*> pages = store->fetchObjects<Page>(request);
    // No match and a duplicate match both return null, so a page stored twice under one index is
    // handled like a missing one.
    return pages.size() == 1 ? pages.first() : nullptr;
}
