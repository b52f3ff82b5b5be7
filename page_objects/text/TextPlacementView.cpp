/*
 * Turns touches on the layer into scrolling of the desk or into placing and sizing a new box,
 * keeps one box subview per shown record, and applies keyboard-toolbar commands to the active box.
 * A single tap sets m_isScrolling. A double tap calls createBoxAt, which sets m_isSizing, so
 * touchesMoved resizes that box through sizedBoxFrame until touchesEnded or touchesCancelled
 * reaches finishSizing. While either flag is set, touchesBegan ignores new touches. The subview
 * list owns the boxes, and sharedBox recovers a box's shared pointer from it. m_activeFlexTextView
 * is the box every toolbar command acts on.
 */
#include "page_objects/text/TextPlacementView.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "core/ui_common/ColorAdditions.h"
#include "page_objects/text/FlexibleTextView.h"
#include "page_objects/text/TextBoxFont.h"
#include "page_objects/text/TextInputAccessoryView.h"
#include "page_objects/text/TextViewInternal.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Touch.h"

#include <algorithm>
#include <cmath>

TextPlacementView::TextPlacementView(const QRectF& frame)
    : View(frame)
{
    setExclusiveTouch(true);
    setClipsToBounds(true);
    setBackgroundColor(Qt::transparent);
    // One toolbar, zero wide and bar high, is shared as the input accessory of every box's text
    // view, and the layer is its delegate.
    m_textInputAccessoryView = std::make_shared<TextInputAccessoryView>(QRectF(0, 0, 0, TextInputAccessoryView::kBarHeight));
    m_textInputAccessoryView->setDelegate(this);
}

TextPlacementView::~TextPlacementView()
{
    // Boxes and the toolbar may outlive the layer for a moment (a pending call): they must not
    // call back into it.
    m_textInputAccessoryView->setDelegate(nullptr);
    for (FlexibleTextView* box : textBoxes())
        box->setDelegate(nullptr);
}

QList<FlexibleTextView*> TextPlacementView::textBoxes() const
{
    QList<FlexibleTextView*> boxes;
    for (const std::shared_ptr<View>& child : subviews()) {
        if (auto* box = dynamic_cast<FlexibleTextView*>(child.get()))
            boxes << box;
    }
    return boxes;
}

std::shared_ptr<FlexibleTextView> TextPlacementView::sharedBox(FlexibleTextView* box) const
{
    // Empty when the box is not, or no longer, a subview, so callers must check.
    for (const std::shared_ptr<View>& child : subviews()) {
        if (child.get() == box)
            return std::static_pointer_cast<FlexibleTextView>(child);
    }
    return {};
}

// ---------------------------------------------------------------------------------------------
// What the desk calls

void TextPlacementView::clearTextEntries(bool save)
{
    // The save must come before the loop, because afterwards no box is active.
    if (save && m_activeFlexTextView)
        m_activeFlexTextView->saveToDatabase();
    for (FlexibleTextView* box : textBoxes()) {
        // The delegate is cleared before removal, so a departing box cannot call back into the
        // layer.
        box->setDelegate(nullptr);
        box->removeFromSuperview();
    }
    m_activeFlexTextView.reset();
    // Resetting the flags keeps a clear during a drag from leaving touchesBegan returning early.
    m_isScrolling = m_isSizing = m_didResize = false;
}

void TextPlacementView::showTextForPage(Page* page)
{
    if (page) {
        for (TextEntry* entry : page->textEntries())
            showTextEntry(entry);
    }
    // The desk is told even for a null page, when the layer has just been left empty.
    if (m_delegate)
        m_delegate->textPlacementTextEntriesReplaced();
}

FlexibleTextView* TextPlacementView::showTextEntry(TextEntry* entry)
{
    std::shared_ptr<FlexibleTextView> box = FlexibleTextView::rebuiltFromTextEntry(entry);
    box->setDelegate(this);
    // Linking the record makes saves write to it, and it keeps endEditingOfBoxes from hiding the
    // box.
    box->setTextEntryManagedObject(entry);
    box->textView()->setInputAccessoryView(m_textInputAccessoryView);
    addSubview(box);
    return box.get();
}

void TextPlacementView::finalizeTextPlacement()
{
    if (m_activeFlexTextView)
        m_activeFlexTextView->saveToDatabase();
}

// ---------------------------------------------------------------------------------------------
// Box geometry

QRectF TextPlacementView::defaultBoxFrame(const QPointF& creationPoint, const QSizeF& layerSize, bool landscape, bool inverted)
{
    // Portrait example, layer 736 x 864, P = (600, 800): w = max(100, 350 - 214) = 136; h =
    // max(100, 200 - 136) = 100; x = 600 - 0 = 600; y = 800 - 36 = 764. The frame is (600, 764,
    // 136, 100).
    const double px = creationPoint.x();
    const double py = creationPoint.y();
    const double wl = layerSize.width();
    const double hl = layerSize.height();
    const double length = kDefaultLength;
    const double depth = kDefaultDepth;
    if (!landscape) {
        // Top left at P; shortened by what lies outside, then moved back inside on both axes.
        const double w = std::max(kMinimumSide, length - std::max(0.0, px + length - wl));
        const double h = std::max(kMinimumSide, depth - std::max(0.0, py + depth - hl));
        return QRectF(px - std::max(0.0, px + w - wl), py - std::max(0.0, py + h - hl), w, h);
    }
    if (!inverted) {
        // Bottom left at P; only moved left, the bottom edge stays at P.
        const double w = std::max(kMinimumSide, depth - std::max(0.0, px + depth - wl));
        // Height is min(350, py), at least 100. For example, py = 200 gives h = 200 and y = 0.
        const double h = std::max(kMinimumSide, length - std::max(0.0, length - py));
        return QRectF(px - std::max(0.0, px + w - wl), py - h, w, h);
    }
    // Top right at P; only moved up, the right edge stays at P.
    const double w = std::max(kMinimumSide, depth - std::max(0.0, depth - px));
    const double h = std::max(kMinimumSide, length - std::max(0.0, py + length - hl));
    return QRectF(px - w, py - std::max(0.0, py + h - hl), w, h);
}

QRectF TextPlacementView::sizedBoxFrame(const QRectF& outer, const QPointF& touch, bool landscape, bool inverted)
{
    const double x = outer.x();
    const double y = outer.y();
    const double w = outer.width();
    const double h = outer.height();
    const double tx = touch.x();
    const double ty = touch.y();
    QRectF sized;
    if (!landscape) {
        // Portrait keeps the top-left corner and stretches to the touch. For example, outer (100,
        // 100), touch (150, 400) gives (100, 100, 50, 300), then a width of 100 after the floor
        // below.
        sized = QRectF(x, y, tx - x, ty - y);
    } else if (!inverted) {
        const double bottom = y + h;
        // The bottom edge stays fixed. For example, y = 100 and h = 300 give bottom 400; ty = 350
        // gives top = 300 and height 50, raised to 100, so the bottom is still 400.
        const double top = ty < bottom - kMinimumSide ? ty : bottom - kMinimumSide;
        sized = QRectF(x, top, tx - x, bottom - ty);
    } else {
        const double right = x + w;
        // Mirror of the case above: the right edge stays fixed and left is at most right - 100.
        const double left = tx < right - kMinimumSide ? tx : right - kMinimumSide;
        sized = QRectF(left, y, right - tx, ty - y);
    }
    sized.setWidth(std::max(sized.width(), kMinimumSide));
    sized.setHeight(std::max(sized.height(), kMinimumSide));
    return sized;
}

// ---------------------------------------------------------------------------------------------
// Touches on the layer itself (those no box takes)

void TextPlacementView::touchesBegan(const TouchSet& touches, Event* event)
{
    Q_UNUSED(event);
    if (m_isScrolling || m_isSizing)
        return;
    // Only the first touch is looked at.
    Touch* touch = touches.first();
    if (touch->tapCount() < 2) {
        m_isScrolling = true;
        // A single tap ends editing of every box and deselects them; boxes without a record hide.
        endEditingOfBoxes(nullptr, true);
        return;
    }
    createBoxAt(touch->locationInView(this));
}

void TextPlacementView::touchesMoved(const TouchSet& touches, Event* event)
{
    Q_UNUSED(event);
    Touch* touch = touches.first();
    const QPointF now = touch->locationInView(this);
    if (m_isScrolling) {
        if (m_delegate)
            m_delegate->textPlacementViewRequestsScroll(touch->previousLocationInView(this).y() - now.y());
        return;
    }
    // Sizing acts only on the active box, which createBoxAt has just set.
    if (!m_isSizing || !m_activeFlexTextView)
        return;
    FlexibleTextView* box = m_activeFlexTextView.get();
    box->setFrame(sizedBoxFrame(box->frame(), now, m_isLandscape, m_isInverted));
    box->layoutSubviews();
    box->setSelected(true); // redraws the outline at the new size
    // Tells finishSizing to keep this size instead of applying defaultBoxFrame.
    m_didResize = true;
}

void TextPlacementView::touchesEnded(const TouchSet& touches, Event* event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    endScrollingOrSizing(true);
}

// A cancelled touch must not leave the layer scrolling or sizing: either blocks every later
// touch. A box being placed keeps its size (the default one without a drag) but does not start
// editing, since the touch did not end by the user's choice.
void TextPlacementView::touchesCancelled(const TouchSet& touches, Event* event)
{
    Q_UNUSED(touches);
    Q_UNUSED(event);
    endScrollingOrSizing(false);
}

void TextPlacementView::endScrollingOrSizing(bool startEditing)
{
    if (m_isScrolling) {
        m_isScrolling = false;
        // The desk is told when a scroll ends, even though no record changed.
        changed();
    } else if (m_isSizing) {
        finishSizing(startEditing);
    }
}

void TextPlacementView::createBoxAt(const QPointF& point)
{
    auto box = std::make_shared<FlexibleTextView>(QRectF(point.x() - kCreationOffset, point.y() - kCreationOffset, 0, 0));
    box->setDelegate(this);
    addSubview(box);
    const QString fontName = m_shelfItem ? m_shelfItem->defaultFontName() : QString();
    // Without a shelf item, or without a stored default size, the font is asked for with an empty
    // name and size 0; any fraction of the default size is dropped.
    const double fontSize = m_shelfItem ? std::trunc(m_shelfItem->defaultFontSize().value_or(0)) : 0;
    box->setFont(TextBoxFont::fontNamed(fontName, fontSize));
    ApplicationDefaults* defaults = DataServices::sharedDataServices().appDefaultsManageObject();
    // Uses the last colour chosen in the toolbar, which textInputAccessoryColorChangedAction
    // stores in the app defaults, or 0 when there are no defaults.
    box->setFontColor(ColorAdditions::colorWithHexValue(defaults ? defaults->currentTextColor().value_or(0) : 0));
    box->setTextAlignment(0);
    box->textView()->setInputAccessoryView(m_textInputAccessoryView);
    box->setSelected(true);
    // setFont may have grown the empty box to a line: it starts again from the tap.
    box->setIsLandscape(m_isLandscape);
    box->setIsInverted(m_isInverted);
    box->setTransform(Geometry::makeRotation(FlexibleTextView::rotationFor(m_isLandscape, m_isInverted)));
    box->setFrame(QRectF(point.x() - kCreationOffset, point.y() - kCreationOffset, 0, 0));
    box->layoutSubviews();

    if (m_activeFlexTextView) {
        // The previous active box leaves editing and selection before the new box replaces it.
        m_activeFlexTextView->setEditMode(false);
        m_activeFlexTextView->setSelected(false);
    }
    m_activeFlexTextView = box;
    // Kept for defaultBoxFrame in case no drag follows.
    m_creationPoint = point - QPointF(kCreationOffset, kCreationOffset);
    m_isSizing = true;
    m_didResize = false;
}

void TextPlacementView::finishSizing(bool edit)
{
    m_isSizing = false;
    if (FlexibleTextView* box = m_activeFlexTextView.get()) {
        if (edit)
            box->setEditMode(true);
        if (!m_didResize) {
            // Without a move the box still has the zero-size frame from createBoxAt, so the
            // default frame is applied.
            box->setFrame(defaultBoxFrame(m_creationPoint, bounds().size(), m_isLandscape, m_isInverted));
            box->layoutSubviews();
            box->setSelected(true);
        }
        if (edit)
            box->textView()->becomeFirstResponder();
    }
    // Reported whether or not editing starts, including for a cancelled touch.
    changed();
}

void TextPlacementView::endEditingOfBoxes(FlexibleTextView* keep, bool deselect)
{
    for (FlexibleTextView* box : textBoxes()) {
        // Hidden boxes are skipped, so a box already hidden is not touched again.
        if (box == keep || box->isHidden())
            continue;
        if (deselect)
            box->setSelected(false);
        box->setEditMode(false);
        if (!box->textEntryManagedObject())
            box->setHidden(true);
    }
}

void TextPlacementView::changed()
{
    if (m_delegate)
        m_delegate->textPlacementTextEntryChanged();
}

// ---------------------------------------------------------------------------------------------
// The boxes' requests

void TextPlacementView::flexibleTextViewCreateManagedObject(FlexibleTextView* box)
{
    if (m_delegate)
        box->setTextEntryManagedObject(m_delegate->textPlacementCreateNewTextEntry());
}

void TextPlacementView::flexibleTextViewRequestsRectToVisibile(FlexibleTextView* box, const QRectF& rect)
{
    Q_UNUSED(box);
    if (m_delegate)
        m_delegate->textPlacementViewRequestsRectToVisibile(rect);
}

void TextPlacementView::turnBox(FlexibleTextView* box) const
{
    box->setIsInverted(m_isInverted);
    box->setIsLandscape(m_isLandscape);
    box->setTransform(QTransform());
    box->setTransform(Geometry::makeRotation(FlexibleTextView::rotationFor(m_isLandscape, m_isInverted)));
    // The frame is rounded to whole points after the new rotation is applied.
    box->setFrame(Geometry::integral(box->frame()));
}

void TextPlacementView::flexibleTextViewRotateToCurrentOrientation(FlexibleTextView* box)
{
    turnBox(box);
}

void TextPlacementView::flexibleTextViewBecameActive(FlexibleTextView* box)
{
    std::shared_ptr<FlexibleTextView> shared = sharedBox(box);
    // A box that has already left the layer cannot become active.
    if (!shared)
        return;
    m_activeFlexTextView = shared;
    bringSubviewToFront(box);
    // Every other box stops editing and is deselected; the new active box comes first in front.
    endEditingOfBoxes(box, true);
}

void TextPlacementView::flexibleTextViewDidChange(FlexibleTextView* box)
{
    Q_UNUSED(box);
    changed();
}

// ---------------------------------------------------------------------------------------------
// Toolbar commands

void TextPlacementView::textInputAccessoryDoneAction()
{
    if (m_activeFlexTextView)
        m_activeFlexTextView->saveToDatabase();
    // With keep null, the active box also stops editing, but it stays selected.
    endEditingOfBoxes(nullptr, false);
}

void TextPlacementView::textInputAccessoryFontLineSizeAction()
{
    FlexibleTextView* box = m_activeFlexTextView.get();
    if (!box || !m_delegate)
        return;
    const QString name = box->textView()->font().fontName();
    const double size = m_delegate->textPlacementGetOptimalFontSizeForCurrentPage(name);
    box->setFont(TextBoxFont::fontNamed(name, size));
    // The toolbar shows the size truncated to an int, while the box gets the full value; the desk
    // is told only after the toolbar is refreshed.
    m_textInputAccessoryView->setCurrentFontSize(int(size));
    m_textInputAccessoryView->refresh();
    if (m_delegate)
        m_delegate->textPlacementFontSizeSetToOptimal(size);
}

void TextPlacementView::textInputAccessoryFontChangedAction(const Font& font)
{
    if (FlexibleTextView* box = m_activeFlexTextView.get())
        box->setFont(TextBoxFont::fontNamed(font.fontName(), box->textView()->font().pointSize()));
}

void TextPlacementView::textInputAccessoryFontSizeChangedAction(int size)
{
    if (FlexibleTextView* box = m_activeFlexTextView.get())
        box->setFont(TextBoxFont::fontNamed(box->textView()->font().fontName(), size));
}

void TextPlacementView::textInputAccessoryColorChangedAction(const QColor& color)
{
    FlexibleTextView* box = m_activeFlexTextView.get();
    if (!box)
        return;
    const int hex = ColorAdditions::hexValue(color);
    // The same colour changes nothing and commits nothing to the store.
    if (hex == ColorAdditions::hexValue(box->textView()->textColor()))
        return;
    DataServices& services = DataServices::sharedDataServices();
    if (ApplicationDefaults* defaults = services.appDefaultsManageObject()) {
        // Committed at once so createBoxAt gives new boxes this colour.
        defaults->setCurrentTextColor(hex);
        if (StoreStack* store = services.storeStack())
            store->commitDataChanges();
    }
    box->setFontColor(color);
}

void TextPlacementView::textInputAccessoryTextAlignmentChangedAction(int alignment)
{
    if (FlexibleTextView* box = m_activeFlexTextView.get())
        box->setTextAlignment(alignment);
}

// A selection collapses to its start (back) or end (forward); a caret moves one character,
// never outside the text.
void TextPlacementView::moveCaret(bool forward)
{
    FlexibleTextView* box = m_activeFlexTextView.get();
    if (!box)
        return;
    TextViewInternal* text = box->textView();
    const TextRange range = text->selectedRange();
    int position;
    if (range.length > 0)
        position = forward ? range.end() : range.location;
    else
        position = range.location + (forward ? 1 : -1);
    position = std::clamp(position, 0, int(text->text().size()));
    text->setSelectedRange(TextRange { position, 0 });
    box->scrollToEditingPoint();
}

void TextPlacementView::previousKeyPressed()
{
    moveCaret(false);
}

void TextPlacementView::nextKeyPressed()
{
    moveCaret(true);
}
