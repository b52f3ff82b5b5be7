/*
 * Implements one finder thumbnail: a paper image with the page's ink and page number, overlay
 * marks for selection and export checking, edit buttons, and a spinner. Only the paper view is
 * built at construction. Everything else is created on first need, and the setters store their
 * flags so the parts pick them up when made. Touches go to a drag tracker whose handlers scale the
 * page up while dragged, move it with the finger, and animate it back to its home frame on
 * release. Each stage and each button is reported to the delegate.
 */
#include "finder/PageThumbnailView.h"

#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/DataServices.h"
#include "finder/FinderPageOperations.h"
#include "finder/PageThumbnailImages.h"
#include "platform/foundation/RunLoop.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"

#include <QLineF>

PageThumbnailView::PageThumbnailView(const QRectF& frame, Page* page, std::shared_ptr<PageThumbnailImages> images)
    : View(frame)
    , m_page(page)
    , m_images(std::move(images))
    , m_home(frame)
    , m_drag(this, dragHandlers())
{
    setBackgroundColor(Qt::transparent);
    // Clipping hides the parts as the delete animation shrinks the frame to nothing.
    setClipsToBounds(true);
    buildSubviews();
}

PageThumbnailView::~PageThumbnailView() = default;

std::shared_ptr<Button> PageThumbnailView::makeButton(
    const QRectF& frame, const char* image, void (PageThumbnailView::*action)())
{
    auto button = std::make_shared<Button>(frame);
    button->setImage(Bundle::imageNamed(QString::fromLatin1(image)), ControlStateNormal);
    button->addTarget(this, action, ControlEventTouchUpInside);
    addSubview(button);
    return button;
}

void PageThumbnailView::buildSubviews()
{
    m_background = std::make_shared<ImageView>(QRectF(15, 15, 194, 241));
    m_background->setUserInteractionEnabled(true);
    m_background->setExclusiveTouch(true);
    addSubview(m_background);
}

// The rest is made when the page first shows, or is first asked for: most thumbnails of a long
// notebook never scroll into view, and their views would only cost the opening.
void PageThumbnailView::ensureParts()
{
    if (m_contents)
        return;
    // The contents and page number sit inside the paper view, so their frames are relative to it;
    // the other parts are placed in this view's coordinates.
    m_contents = std::make_shared<ImageView>(QRectF(5, 2, 184, 216));
    m_background->addSubview(m_contents);
    m_pageNumber = std::make_shared<Label>(QRectF(0, 218, 194, 14));
    m_pageNumber->setFont(Font::boldSystemFontOfSize(11));
    m_pageNumber->setTextAlignment(TextAlignment::Center);
    m_pageNumber->setTextColor(Qt::gray);
    m_pageNumber->setBackgroundColor(Qt::transparent);
    m_background->addSubview(m_pageNumber);

    m_selection = std::make_shared<ImageView>(Bundle::imageNamed(QStringLiteral("select-page.png")));
    m_selection->setFrame(QRectF(9, 7, 206, 253));
    // Flags stored by the setters before the parts existed are applied here.
    m_selection->setHidden(!m_selected);
    addSubview(m_selection);

    m_checkmark = std::make_shared<Button>(QRectF(183, 226, 38, 38));
    m_checkmark->setImage(Bundle::imageNamed(QStringLiteral("icon-check-off.png")), ControlStateNormal);
    m_checkmark->setImage(Bundle::imageNamed(QStringLiteral("icon-check-on.png")), ControlStateSelected);
    m_checkmark->setHidden(!m_checkmarkVisible);
    m_checkmark->setSelected(m_checked);
    // The checkmark only shows state and takes no touches itself.
    m_checkmark->setUserInteractionEnabled(false);
    addSubview(m_checkmark);

    m_deleteButton = makeButton(kDeleteButtonFrame, "icon-check-del.png", &PageThumbnailView::deletePageButtonAction);
    m_addButton = makeButton(QRectF(55, 258, 30, 31), "icon-check-addnew.png", &PageThumbnailView::addPageButtonAction);
    m_duplicateButton = makeButton(
        QRectF(97, 258, 30, 31), "icon-check-duplicate.png", &PageThumbnailView::duplicatePageButtonAction);
    m_moveButton = makeButton(QRectF(143, 258, 30, 31), "icon-check-move.png", &PageThumbnailView::movePageButtonAction);
    // Applies the stored edit mode now that the buttons exist.
    setEditMode(m_editMode);

    m_spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
    // Centred on the bounds as they are when the parts are made.
    m_spinner->setCenter(QPointF(bounds().width() / 2, bounds().height() / 2));
    addSubview(m_spinner);
}

// Pictures.
void PageThumbnailView::loadPage()
{
    // A loaded thumbnail is not reloaded; unloadPage must come first for a refresh.
    if (m_loaded || !m_page)
        return;
    ensureParts();
    m_background->setImage(m_images->paperForPage(m_page));
    // An image still on the contents view is reused rather than read again.
    if (m_contents->image().isNull()) {
        const QImage handed = m_images->currentPageThumbnail();
        // The desk's handed-over picture is used only when this thumbnail is flagged to take it.
        if (m_loadThumbnailFromDelegate && !handed.isNull()) {
            m_contents->setImage(handed);
        } else {
            // The ink comes a moment later; a row scrolled away meanwhile drops it.
            const quint64 request = ++m_inkRequest;
            m_images->loadInkForPage(m_page, this, [this, request](const QImage& ink) {
                if (request == m_inkRequest && m_loaded)
                    m_contents->setImage(ink);
            });
        }
    }
    refreshPageNumber();
    m_loaded = true;
}

void PageThumbnailView::unloadPage()
{
    const bool wasLoaded = m_loaded;
    m_loaded = false;
    // Bumping the request number voids any decode still in flight.
    ++m_inkRequest;
    m_background->setImage(QImage());
    // Only a page whose ink is shown has pictures to let go of: the page's cached values go too.
    if (!wasLoaded || !m_contents || m_contents->image().isNull())
        return;
    m_contents->setImage(QImage());
    // Skipped for a deleted page or one without a context.
    if (m_page && !m_page->isDeleted() && m_page->managedObjectContext())
        m_page->managedObjectContext()->refreshObject(m_page, true);
}

void PageThumbnailView::refreshPageNumber()
{
    // Nothing is shown for a deleted page or one without a notebook.
    if (!m_page || m_page->isDeleted() || !m_page->shelfItem())
        return;
    ensureParts();
    StoreStack* store = DataServices::sharedDataServices().storeStack();
    // Counted through the store when there is one, otherwise from the notebook's page list.
    const int count = store ? FinderPageOperations::pageCountOf(*store, m_page->shelfItem())
                            : int(m_page->shelfItem()->pages().size());
    // The index is zero-based, e.g. index 2 of 10 pages shows 3 of 10, and a missing index shows
    // page 1.
    m_pageNumber->setText(StringFormat::format(localized("PageNofN"), m_page->pageIndex().value_or(0) + 1, count));
}

// Marks (kept until the views that show them are made).
void PageThumbnailView::setSelected(bool selected)
{
    m_selected = selected;
    if (m_selection)
        m_selection->setHidden(!selected);
}

void PageThumbnailView::setEditMode(bool on)
{
    m_editMode = on;
    // Before ensureParts the mode is only stored; the four buttons are made together.
    if (!m_deleteButton)
        return;
    for (Button* button : { m_deleteButton.get(), m_addButton.get(), m_duplicateButton.get(), m_moveButton.get() })
        button->setHidden(!on);
}

void PageThumbnailView::setCheckmarkVisible(bool visible)
{
    m_checkmarkVisible = visible;
    if (m_checkmark)
        m_checkmark->setHidden(!visible);
}

void PageThumbnailView::setChecked(bool checked)
{
    m_checked = checked;
    if (m_checkmark)
        m_checkmark->setSelected(checked);
}

void PageThumbnailView::startSpinner()
{
    ensureParts();
    m_spinner->setHidden(false);
    m_spinner->startAnimating();
}

void PageThumbnailView::stopSpinner()
{
    // A spinner never made has nothing to stop.
    if (!m_spinner)
        return;
    m_spinner->stopAnimating();
    m_spinner->setHidden(true);
}

// Buttons.
void PageThumbnailView::deletePageButtonAction()
{
    if (m_delegate)
        m_delegate->pageThumbnailDeleteButtonTapped(this);
}

void PageThumbnailView::addPageButtonAction()
{
    if (m_delegate)
        m_delegate->pageThumbnailAddButtonTapped(this);
}

void PageThumbnailView::duplicatePageButtonAction()
{
    startSpinner();
    // The spinner is drawn before the copy runs.
    RunLoop::main().performAfterDelay(this, 0, [this] {
        if (m_delegate)
            m_delegate->pageThumbnailDuplicateButtonTapped(this);
    });
}

void PageThumbnailView::movePageButtonAction()
{
    if (m_delegate)
        m_delegate->pageThumbnailMovePageButtonTapped(this);
}

// Touches.
DragTracker::Handlers PageThumbnailView::dragHandlers()
{
    return {
        .canDrag = [this] { return !m_delegate || m_delegate->pageThumbnailCanMove(this).value_or(true); },
        .began = [this] { if (m_delegate) m_delegate->pageThumbnailStartedTracking(this); },
        .dragStarted = [this] { makeBiggerSize(); },
        .dragMoved = [this](QPointF offset) { moveByOffset(offset); },
        .ended = [this](DragTracker::End) { endDrag(); },
        .tapped = [this] { if (m_delegate) m_delegate->pageThumbnailWasTapped(this); },
        .touchedForLong = [this] { if (m_delegate) m_delegate->pageThumbnailTouchedForLong(this); },
    };
}

void PageThumbnailView::touchesBegan(const TouchSet& touches, Event*)
{
    // All four touch phases are forwarded so the tracker sees each touch through to its end.
    m_drag.touchesBegan(touches);
}

void PageThumbnailView::touchesMoved(const TouchSet& touches, Event*)
{
    m_drag.touchesMoved(touches);
}

void PageThumbnailView::touchesEnded(const TouchSet& touches, Event*)
{
    m_drag.touchesEnded(touches);
}

void PageThumbnailView::touchesCancelled(const TouchSet& touches, Event*)
{
    m_drag.touchesCancelled(touches);
}

void PageThumbnailView::endDrag()
{
    // The return animation and the size reset are started before the delegate hears the drag
    // ended.
    goHome();
    backToNormalSize();
    if (m_delegate)
        m_delegate->pageThumbnailStoppedTracking(this);
}

// Movement and look.
void PageThumbnailView::moveByOffset(const QPointF& offset)
{
    // Each move shifts the frame by the finger's offset and reports it, so the delegate sees every
    // step of the drag.
    setFrame(frame().translated(offset));
    if (m_delegate)
        m_delegate->pageThumbnailMoved(this);
}

void PageThumbnailView::goHome()
{
    // The duration grows with distance: 0.05 s plus 1 ms per point, e.g. 200 points away takes
    // 0.25 s.
    const double distance = QLineF(frame().topLeft(), m_home.topLeft()).length();
    const QRectF home = m_home;
    ViewAnimation::animate(0.05 + 0.001 * distance, [this, home] { setFrame(home); }, {}, this);
}

void PageThumbnailView::setOverlayAlpha(double alpha)
{
    ensureParts();
    // Every part is made first, so each pointer in the list is set.
    for (View* v : { static_cast<View*>(m_moveButton.get()), static_cast<View*>(m_duplicateButton.get()),
             static_cast<View*>(m_addButton.get()), static_cast<View*>(m_deleteButton.get()),
             static_cast<View*>(m_checkmark.get()), static_cast<View*>(m_selection.get()) })
        v->setAlpha(alpha);
}

void PageThumbnailView::makeBiggerSize()
{
    // The overlays fade out before the paper is scaled up by 1.2; backToNormalSize undoes both in
    // the reverse order.
    ViewAnimation::animate(0.05, [this] { setOverlayAlpha(0); }, {}, this);
    ViewAnimation::animate(0.25, 0.05, AnimationCurve::EaseInOut,
        [this] { m_background->setTransform(QTransform::fromScale(1.2, 1.2)); }, {}, this);
}

void PageThumbnailView::backToNormalSize()
{
    ViewAnimation::animate(0.2, [this] { m_background->setTransform(QTransform()); }, {}, this);
    ViewAnimation::animate(0.4, 0.2, AnimationCurve::EaseInOut, [this] { setOverlayAlpha(1); }, {}, this);
}

void PageThumbnailView::startDeleteAnimation()
{
    // The frame collapses to zero size at its top-left corner, and the delegate is told once the
    // animation completes.
    const QRectF gone(frame().topLeft(), QSizeF(0, 0));
    ViewAnimation::animate(0.2, [this, gone] { setFrame(gone); }, [this](bool) {
        if (m_delegate)
            m_delegate->pageThumbnailDeleteAnimationComplete(this);
    }, this);
}
