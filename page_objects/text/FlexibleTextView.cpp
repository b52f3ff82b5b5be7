/*
 * Implements the text box. The constructor stacks a hidden outline, a text area that ignores
 * touches, and a hidden close button, and layoutTextView places them inside the box's own bounds.
 * Touches select, move or resize the box. A double tap starts editing or, when the box's
 * orientation differs from the page's, first offers a rotate sheet. Typing grows the frame through
 * resizeTextViewAsNeeded and arms one debounce timer whose storeDue calls saveToDatabase.
 * saveTextEntryAttributes copies the view state into the TextEntry and commits its context.
 * liveTextEntry guards each write; a record found gone marks the box deleted, which stops later
 * edits and saves.
 */
#include "page_objects/text/FlexibleTextView.h"

#include "core/store/StoreFailure.h"
#include "core/store/TextEntry.h"
#include "core/ui_common/ColorAdditions.h"
#include "page_objects/text/TextBoxFont.h"
#include "page_objects/text/TextBoxOutlineView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/Predicate.h"
#include "platform/objectstore/PersistentStoreCoordinator.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/Button.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Timer.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>

namespace {

// Seconds from the start of editing to the first scroll to the caret; scrolls after a change use a
// zero delay instead.
constexpr double kCaretVisibleDelay = 0.4;

} // namespace

// The text area starts with interaction off, so touches reach this box's touch handlers until
// setEditMode turns editing on. Its delegate is this box, which gets the begin, change and end
// editing calls. The outline and close button stay hidden until setSelected shows them.
FlexibleTextView::FlexibleTextView(const QRectF& frame)
    : View(frame)
{
    setBackgroundColor(Qt::transparent);
    setExclusiveTouch(true);

    m_outline = std::make_shared<TextBoxOutlineView>();
    m_outline->setHidden(true);
    addSubview(m_outline);

    m_textView = std::make_shared<TextViewInternal>();
    m_textView->setScrollEnabled(false);
    m_textView->setBackgroundColor(Qt::transparent);
    m_textView->setClipsToBounds(false);
    m_textView->setDelegate(this);
    m_textView->setContentInset(QMarginsF());
    m_textView->setUserInteractionEnabled(false);
    m_textView->setAutocorrectionType(TextAutocorrectionType::No);
    addSubview(m_textView);

    m_closeButton = std::make_shared<Button>();
    m_closeButton->setImage(Bundle::imageNamed(QStringLiteral("box-delete.png")), ControlStateNormal);
    m_closeButton->addTarget(this, &FlexibleTextView::closeButtonAction, ControlEventTouchUpInside);
    m_closeButton->setHidden(true);
    addSubview(m_closeButton);

    layoutTextView();
}

// Stops a pending save and detaches from the text area and any open sheet, so neither can call
// back into this box. The sheet is dismissed without animation at its cancel index, with no
// delegate left to receive it.
FlexibleTextView::~FlexibleTextView()
{
    if (m_storeTimer)
        m_storeTimer->invalidate();
    m_textView->setDelegate(nullptr);
    if (m_sheet) {
        m_sheet->setDelegate(nullptr);
        m_sheet->dismissWithClickedButtonIndex(m_sheet->cancelButtonIndex(), false);
    }
}

// Example: landscape gives -pi/2, or +pi/2 when inverted; in portrait the inverted flag is
// ignored.
double FlexibleTextView::rotationFor(bool isLandscape, bool isInverted)
{
    if (!isLandscape)
        return 0;
    return isInverted ? M_PI / 2 : -M_PI / 2;
}

// The record's x and y are the text area's corner, so the frame grows by kMargin on each side;
// missing values count as 0. For a landscape record 200 wide and 50 high at (100, 300), the frame
// is first built 240 x 90 at (80, 280). Once the rotation is set it is given as 90 wide and 240
// high at the same origin, as the header describes a turned box. layoutTextView then places the
// children for that frame.
std::shared_ptr<FlexibleTextView> FlexibleTextView::rebuiltFromTextEntry(TextEntry* entry)
{
    const double x = entry->x().value_or(0);
    const double y = entry->y().value_or(0);
    const double width = entry->width().value_or(0);
    const double height = entry->height().value_or(0);
    auto box = std::make_shared<FlexibleTextView>(
        QRectF(x - kMargin, y - kMargin, width + 2 * kMargin, height + 2 * kMargin));
    box->setFont(TextBoxFont::fontNamed(entry->font(), entry->pointSize().value_or(0)));
    box->setTextAlignment(entry->textAlignment().value_or(0));
    box->setFontColor(ColorAdditions::colorWithHexValue(entry->textColor().value_or(0)));
    box->textView()->setText(entry->text());
    box->setIsLandscape(entry->isLandscape().value_or(false));
    box->setIsInverted(entry->isInverted().value_or(false));
    if (box->isLandscape()) {
        box->setTransform(Geometry::makeRotation(rotationFor(true, box->isInverted())));
        box->setFrame(QRectF(x - kMargin, y - kMargin, height + 2 * kMargin, width + 2 * kMargin));
        box->layoutTextView();
    }
    return box;
}

// ---------------------------------------------------------------------------------------------
// Text attributes

void FlexibleTextView::setFont(const Font& font)
{
    // The box grows to the content size in the new font, and then the unchanged text is assigned
    // again, as setTextAlignment also does.
    m_textView->setFont(font);
    resizeTextViewAsNeeded();
    m_textView->setText(m_textView->text());
}

void FlexibleTextView::setFontColor(const QColor& color)
{
    m_textView->setTextColor(color);
}

void FlexibleTextView::setTextAlignment(int alignment)
{
    m_textView->setTextAlignment(alignment);
    m_textView->setText(m_textView->text());
}

// ---------------------------------------------------------------------------------------------
// Layout and appearance

void FlexibleTextView::layoutTextView()
{
    // The text area is the bounds inset by kMargin on each side, clamped at zero, so a box under
    // 40 points on a side gets an empty area instead of a negative one. Example: a 240 x 90 box
    // gives a 200 x 50 area at (20, 20). The values come from bounds, so they are in the box's own
    // axes even when it is turned.
    const QSizeF size = bounds().size();
    const QRectF area(kMargin, kMargin, std::max(0.0, size.width() - 2 * kMargin),
        std::max(0.0, size.height() - 2 * kMargin));
    // Rounded to whole points.
    m_textView->setFrame(Geometry::integral(area));
    m_outline->setFrame(QRectF(QPointF(), size));
    m_closeButton->setFrame(
        QRectF(size.width() - kCloseButtonSize, 0, kCloseButtonSize, kCloseButtonSize));
}

void FlexibleTextView::layoutSubviews()
{
    layoutTextView();
}

void FlexibleTextView::setSelected(bool selected)
{
    // Selection only shows or hides the outline and the close button. Editing is tracked apart
    // from it, by the text area's interaction flag.
    m_closeButton->setHidden(!selected);
    m_outline->setHidden(!selected);
    m_selected = selected;
}

// ---------------------------------------------------------------------------------------------
// Growth

void FlexibleTextView::resizeTextViewAsNeeded()
{
    // Lays out first, so the content size is read with the text area at the current bounds. The
    // box never shrinks here: each side becomes the larger of the bounds and the content plus both
    // margins.
    layoutTextView();
    const QSizeF content = m_textView->contentSize();
    const QSizeF own = bounds().size();
    const double w = std::max(own.width(), content.width() + 2 * kMargin);
    const double h = std::max(own.height(), content.height() + 2 * kMargin);
    // Width and height are in the box's own axes, so landscape swaps them in the layer frame. An
    // inverted landscape box keeps its right edge fixed. Example: frame x 100 and width 90 with a
    // needed h of 130 becomes x 60 and width 130.
    if (w != own.width() || h != own.height()) {
        const QRectF outer = frame();
        if (!m_isLandscape)
            setFrame(QRectF(outer.x(), outer.y(), w, h));
        else if (!m_isInverted)
            setFrame(QRectF(outer.x(), outer.y(), h, w));
        else
            setFrame(QRectF(outer.x() + outer.width() - h, outer.y(), h, w));
        layoutTextView();
    }
}

// ---------------------------------------------------------------------------------------------
// Editing

bool FlexibleTextView::editMode() const
{
    // Edit mode has no flag of its own; it is whether the text area takes touches.
    return m_textView->isUserInteractionEnabled();
}

void FlexibleTextView::setEditMode(bool editing)
{
    // A deleted box neither enters nor leaves editing, and this return also skips the resign
    // below.
    if (m_markedDeleted)
        return;
    if (editing) {
        m_textView->setUserInteractionEnabled(true);
        m_textView->setAutocorrectionType(TextAutocorrectionType::Yes);
        m_textView->becomeFirstResponder();
        m_textView->refreshKeyboardAcessoryView();
        // Entering editing also selects the box.
        setSelected(true);
        return;
    }
    m_textView->setAutocorrectionType(TextAutocorrectionType::No);
    m_textView->resignFirstResponder();
    m_textView->setUserInteractionEnabled(false);
    const QString text = m_textView->text();
    if (!text.isEmpty())
        m_textView->setText(text);
}

void FlexibleTextView::textViewDidBeginEditing(TextView* textView)
{
    Q_UNUSED(textView);
    // scrollToEditingPoint itself returns unless the text area is still first responder and an
    // owner exists when the delay ends.
    RunLoop::main().performAfterDelay(Guard(this), kCaretVisibleDelay, [this] { scrollToEditingPoint(); });
}

void FlexibleTextView::textViewDidChange(TextView* textView)
{
    Q_UNUSED(textView);
    // Grows first, so the later scroll measures the new frame. The scroll is posted to the run
    // loop and not run inline, and the save is debounced.
    resizeTextViewAsNeeded();
    RunLoop::main().performAfterDelay(Guard(this), 0, [this] { scrollToEditingPoint(); });
    scheduleStore();
}

void FlexibleTextView::scheduleStore()
{
    // Each key only records its time while a single timer stays armed. Example with kStoreDelay
    // 0.5: keys at 0.0 and 0.3 arm one timer at 0.0. It fires at 0.5, finds 0.2 s of quiet and
    // rearms for 0.3 s, so the save runs at 0.8, half a second after the last key.
    m_lastKey = RunLoop::main().now();
    if (m_storeTimer && m_storeTimer->isValid())
        return; // it looks at the time of the last key when it fires
    m_storeTimer = Timer::scheduled(Guard(this), kStoreDelay, false, [this](Timer&) { storeDue(); });
}

void FlexibleTextView::storeDue()
{
    // Cleared first, so a rearm below or a later key starts with no timer.
    m_storeTimer.reset();
    const double quiet = RunLoop::main().now() - m_lastKey;
    if (quiet < kStoreDelay) {
        // Keys came meanwhile: wait for the rest of the quiet time.
        m_storeTimer = Timer::scheduled(Guard(this), kStoreDelay - quiet, false, [this](Timer&) { storeDue(); });
        return;
    }
    // Saves only while an owner exists and the box is still in edit mode; otherwise the text waits
    // for the save in textViewDidEndEditing.
    if (m_delegate && editMode())
        saveToDatabase();
}

void FlexibleTextView::textViewDidEndEditing(TextView* textView)
{
    Q_UNUSED(textView);
    // Every end of editing saves, with or without an owner; saveToDatabase also cancels any
    // pending timer.
    saveToDatabase();
}

QRectF FlexibleTextView::editingPointRect() const
{
    // Measures the text before the caret, wrapped to the text area's width less its horizontal
    // padding. An empty prefix, or one ending in a newline, gets a trailing H so the height
    // includes the caret's own line.
    QString before = m_textView->text().left(m_textView->selectedRange().location);
    if (before.isEmpty() || before.endsWith(QLatin1Char('\n')))
        before += QLatin1Char('H');
    const Font font = m_textView->font();
    const QSizeF area = m_textView->bounds().size();
    const QSizeF constraint(area.width() - 2 * TextView::kTextPaddingX, area.height());
    const QSizeF text = StringDrawing::sizeWithFont(before, font, constraint, LineBreakMode::WordWrap);
    const QSizeF line
        = StringDrawing::sizeWithFont(QStringLiteral("H"), font, constraint, LineBreakMode::WordWrap);
    const QRectF outer = frame();
    double top = outer.y();
    // For a landscape box the layer x stands in for the top. When inverted it is measured from the
    // layer's right edge, kLayerWidth.
    if (m_isLandscape)
        top = m_isInverted ? kLayerWidth - outer.x() - bounds().height() : outer.x();
    // Example: line height 20, prefix height 60, box top 100: the rect starts at 100 + 20 + 60 -
    // 20 = 160 and is 40 high.
    return QRectF(0, top + kMargin + text.height() - line.height(), 10, line.height() + 20);
}

void FlexibleTextView::scrollToEditingPoint()
{
    if (!m_textView->isFirstResponder() || !m_delegate)
        return;
    m_delegate->flexibleTextViewRequestsRectToVisibile(this, editingPointRect());
}

// ---------------------------------------------------------------------------------------------
// The record

TextEntry* FlexibleTextView::liveTextEntry()
{
    // A record with no context, or one flagged deleted, is gone at once. A saved record that is
    // not newly inserted is counted by a fetch in its own context, and a count of 0 means it went
    // elsewhere; a fetch with no result counts as present. Once gone, the pointer is cleared and
    // the box hidden and marked, so later saves, attribute writes and setEditMode return early.
    if (!m_textEntry)
        return nullptr;
    ManagedObjectContext* context = m_textEntry->managedObjectContext();
    bool gone = !context || m_textEntry->isDeleted();
    if (!gone && !m_textEntry->isInserted()) {
        // The row may have gone through another context (a page cleared or copied elsewhere).
        FetchRequest request(TextEntry::kEntityName);
        request.setPredicate(Predicate::self() == m_textEntry);
        request.setResultType(FetchRequest::CountResultType);
        const std::optional<FetchResult> found = context->executeFetchRequest(request);
        gone = found && found->count == 0;
    }
    if (!gone)
        return m_textEntry;
    qWarning("a text box's record was deleted elsewhere; the box no longer writes");
    m_textEntry = nullptr;
    m_markedDeleted = true;
    setHidden(true);
    return nullptr;
}

void FlexibleTextView::commit(ManagedObjectContext* context)
{
    // A failed save is reported with the store's path, or an empty path without a coordinator;
    // nothing is retried.
    if (!context)
        return;
    StoreError error;
    if (!context->save(&error)) {
        PersistentStoreCoordinator* coordinator = context->persistentStoreCoordinator();
        StoreFailure::report(
            StoreFailure(error, coordinator ? coordinator->storePath() : QString(), StoreFailure::Save));
    }
}

void FlexibleTextView::didChange()
{
    if (m_delegate)
        m_delegate->flexibleTextViewDidChange(this);
}

void FlexibleTextView::saveToDatabase()
{
    // The timer is cancelled first, so the save it would do is not repeated when it fires.
    if (m_storeTimer) {
        m_storeTimer->invalidate();
        m_storeTimer.reset();
    }
    if (m_markedDeleted)
        return;
    const QString trimmed = m_textView->text().trimmed();
    // Whitespace-only text counts as blank: a live record is deleted and committed, and the owner
    // is told even if there never was a record. If a record existed but was found gone, the box is
    // already hidden and marked, and the owner is not told.
    if (trimmed.isEmpty()) {
        const bool hadRecord = m_textEntry != nullptr;
        if (TextEntry* entry = liveTextEntry()) {
            ManagedObjectContext* context = entry->managedObjectContext();
            context->deleteObject(entry);
            commit(context);
            m_textEntry = nullptr;
        } else if (hadRecord) {
            return; // deleted elsewhere: nothing left to delete
        }
        didChange();
        return;
    }
    if (!m_textEntry) {
        // By the owner's contract this sets the box's record before returning. Without an owner no
        // record appears, and saveTextEntryAttributes writes nothing.
        if (m_delegate)
            m_delegate->flexibleTextViewCreateManagedObject(this);
    } else if (!liveTextEntry()) {
        return;
    }
    saveTextEntryAttributes();
}

void FlexibleTextView::saveTextEntryAttributes()
{
    // Rewrites every field from the view and commits each time; it also runs at the end of every
    // touch. The point size is truncated, so 17.5 is stored as 17.
    TextEntry* entry = liveTextEntry();
    if (!entry)
        return;
    const Font font = m_textView->font();
    entry->setFont(font.fontName());
    entry->setPointSize(std::trunc(font.pointSize()));
    entry->setTextColor(ColorAdditions::hexValue(m_textView->textColor()));
    entry->setTextAlignment(m_textView->textAlignment());
    // The frame inset by kMargin is the text area's corner in the layer. Example: frame (80, 280,
    // 90, 240) stores x 100 and y 300.
    const QRectF area = Geometry::integral(frame().adjusted(kMargin, kMargin, -kMargin, -kMargin));
    entry->setX(float(area.x()));
    entry->setY(float(area.y()));
    // Rounded up: a box rebuilt at a truncated width could wrap a line that fitted.
    layoutTextView();
    // Size is the content size in the box's own axes; for example a width of 199.2 is stored as
    // 200.
    const QSizeF content = m_textView->contentSize();
    entry->setWidth(float(std::ceil(content.width())));
    entry->setHeight(float(std::ceil(content.height())));
    entry->setIsLandscape(m_isLandscape);
    entry->setIsInverted(m_isInverted);
    entry->setText(m_textView->text());
    commit(entry->managedObjectContext());
    didChange();
}

// ---------------------------------------------------------------------------------------------
// Touches

bool FlexibleTextView::mismatchesPage() const
{
    // Without an owner there is never a mismatch. The inverted flags are compared only when both
    // are landscape, so a portrait box's inverted flag is ignored.
    if (!m_delegate)
        return false;
    const bool pageLandscape = m_delegate->isPageLandscape();
    if (pageLandscape != m_isLandscape)
        return true;
    return pageLandscape && m_delegate->isPageInverted() != m_isInverted;
}

void FlexibleTextView::touchesBegan(const TouchSet& touches, Event* event)
{
    Q_UNUSED(event);
    // Only the first touch counts. A single tap on an unselected box selects it and tells the
    // owner. On a selected box it starts a resize inside the 50-point grip starting 40 points in
    // from the bottom-right corner, or else a move. Example: for a 240 x 90 box the grip spans x
    // 200 to 250 and y 50 to 100. A second tap in a row goes to editing, or to the rotate sheet
    // when orientations differ.
    Touch* touch = touches.first();
    const QPointF point = touch->locationInView(this);
    if (touch->tapCount() < 2) {
        if (m_selected) {
            const QSizeF size = bounds().size();
            const QRectF grip(size.width() - 40, size.height() - 40, 50, 50);
            m_isScaling = Geometry::contains(grip, point);
            m_isMoving = !m_isScaling;
        } else {
            setSelected(true);
            if (m_delegate)
                m_delegate->flexibleTextViewBecameActive(this);
        }
        return;
    }
    if (mismatchesPage())
        showOrientationSheet(point);
    else
        setEditMode(true);
}

void FlexibleTextView::touchesMoved(const TouchSet& touches, Event* event)
{
    Q_UNUSED(event);
    if (!m_isMoving && !m_isScaling)
        return;
    Touch* touch = touches.first();
    // The step since the previous location, in the box's own axes.
    dragBy(touch->locationInView(this) - touch->previousLocationInView(this));
}

void FlexibleTextView::dragBy(const QPointF& delta)
{
    // The delta is in the box's turned axes and is mapped to layer axes. In a non-inverted
    // landscape box, +10 along its own x moves the frame 10 up and +10 along its own y moves it 10
    // right. A move caps the origin at kMaxOriginX and kMaxOriginY, with no lower bound.
    const double dx = delta.x();
    const double dy = delta.y();
    const QRectF outer = frame();
    double x = outer.x();
    double y = outer.y();
    double w = outer.width();
    double h = outer.height();
    if (m_isMoving) {
        if (!m_isLandscape) {
            x += dx;
            y += dy;
        } else if (!m_isInverted) {
            x += dy;
            y -= dx;
        } else {
            x -= dy;
            y += dx;
        }
        setFrame(QRectF(std::min(x, kMaxOriginX), std::min(y, kMaxOriginY), w, h));
        return;
    }
    // A resize adds the delta to the frame size, swapped in landscape. A non-inverted landscape
    // box grows upward with its bottom edge fixed, and an inverted one grows leftward with its
    // right edge fixed. Each side stays at least kMinimumSide.
    if (!m_isLandscape) {
        w += dx;
        h += dy;
    } else if (!m_isInverted) {
        y -= dx;
        w += dy;
        h += dx;
    } else {
        x -= dy;
        w += dy;
        h += dx;
    }
    setFrame(QRectF(x, y, std::max(w, kMinimumSide), std::max(h, kMinimumSide)));
    layoutTextView();
}

void FlexibleTextView::endDrag()
{
    // Handles both end and cancel. After a resize the box regrows to its content, since dragBy may
    // have shrunk it below the text. The record, if live, is rewritten after every touch,
    // including a plain tap.
    if (m_isScaling)
        resizeTextViewAsNeeded();
    m_isMoving = m_isScaling = false;
    saveTextEntryAttributes();
}

void FlexibleTextView::touchesEnded(const TouchSet& touches, Event* event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    endDrag();
}

void FlexibleTextView::touchesCancelled(const TouchSet& touches, Event* event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    endDrag();
}

// ---------------------------------------------------------------------------------------------
// Sheets

void FlexibleTextView::showSheet(std::shared_ptr<ActionSheet> sheet, const QRectF& rect, View* view)
{
    // One sheet at a time: the old sheet is detached before it is dismissed, so its cancel does
    // not reach actionSheetDidDismissWithButtonIndex.
    if (m_sheet) {
        m_sheet->setDelegate(nullptr);
        m_sheet->dismissWithClickedButtonIndex(m_sheet->cancelButtonIndex(), false);
    }
    m_sheet = std::move(sheet);
    m_sheet->showFromRect(rect, view, true);
}

void FlexibleTextView::showOrientationSheet(const QPointF& point)
{
    // The confirming button is index 0, which the dismiss handler acts on, and the tag tells the
    // two sheets apart there.
    auto sheet = std::make_shared<ActionSheet>(localized(QStringLiteral("IncorrectTextOrientation")), this,
        QString(), localized(QStringLiteral("RotateAndEdit")), QStringList { localized(QStringLiteral("Cancel")) });
    sheet->setTag(kOrientationSheetTag);
    showSheet(sheet, QRectF(point, QSizeF(1, 1)), this);
}

void FlexibleTextView::closeButtonAction()
{
    auto sheet = std::make_shared<ActionSheet>(localized(QStringLiteral("TextDeleteConfirmation")), this,
        QString(), localized(QStringLiteral("YesPleaseDelete")), QStringList { localized(QStringLiteral("Cancel")) });
    sheet->setTag(kDeleteSheetTag);
    showSheet(sheet, m_closeButton->bounds(), m_closeButton.get());
}

void FlexibleTextView::actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex)
{
    // keep holds the sheet until this method returns, so resetting m_sheet does not release the
    // sheet being handled.
    const auto keep = m_sheet;
    if (m_sheet.get() == actionSheet)
        m_sheet.reset();
    if (buttonIndex != 0)
        return;
    // For rotate, the owner first sets the page's orientation and rotation, and then editing
    // starts.
    if (actionSheet->tag() == kOrientationSheetTag) {
        if (m_delegate)
            m_delegate->flexibleTextViewRotateToCurrentOrientation(this);
        setEditMode(true);
    } else if (actionSheet->tag() == kDeleteSheetTag) {
        m_textView->resignFirstResponder();
        // The text is emptied so saveToDatabase deletes the record. Only then is the box marked,
        // because a marked box would skip that save.
        m_textView->setText(QString());
        saveToDatabase();
        setHidden(true);
        m_markedDeleted = true;
    }
}
