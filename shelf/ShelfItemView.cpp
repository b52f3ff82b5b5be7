/*
 * Draws one shelf item as a tile and turns the user's actions on it into delegate calls. The
 * constructor builds only the cover, title and subtitle; buttons, grouping highlight, passcode
 * badge and group decorations are made on first use, so later steps check them for null.
 * applySettings restyles the tile from its record, choosing the notebook or group look by type.
 * Touches go to a DragTracker whose handlers scale the cover, move the frame and report to the
 * delegate. Edit, delete and move first pass a passcode keypad when the item has a passcode, then
 * confirm through an action sheet.
 */
#include "shelf/ShelfItemView.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/Page.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/themes/CoverThemes.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/AdjustableLabel.h"
#include "platform/foundation/Geometry.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ActionSheet.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"
#include "shelf/PINController.h"
#include "shelf/ShelfAppDelegate.h"

#include <QLineF>
#include <algorithm>
#include <cmath>

namespace {
// Duration of the scale, fade and grouping-highlight animations.
constexpr double kLookDuration = 0.2;

// For a saved item, the pages are counted by a count fetch in the store. An item with a temporary
// ID, or no store at all, falls back to the in-memory relationship.
int pageCount(ShelfItem* item)
{
    StoreStack* store = DataServices::sharedDataServices().storeStack();
    if (!store || item->objectID().isTemporaryID())
        return int(item->pages().size());
    FetchRequest request(Page::kEntityName);
    request.setPredicate(Predicate::key(Page::Keys::shelfItem) == PredicateValue(item));
    request.setResultType(FetchRequest::CountResultType);
    return int(store->fetchData(request).count);
}

// Orders are truncated to whole numbers and a missing order counts as 0, so 1.2 and 1.7 tie; the
// stable sort then keeps their stored order.
QList<ShelfItem*> childrenByOrder(ShelfItem* group)
{
    QList<ShelfItem*> children = group->childShelfItems();
    std::stable_sort(children.begin(), children.end(), [](ShelfItem* a, ShelfItem* b) {
        return qint64(a->orderOnShelf().value_or(0)) < qint64(b->orderOnShelf().value_or(0));
    });
    return children;
}

std::shared_ptr<Label> makeItemLabel(const QRectF& frame, double fontSize)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::boldSystemFontOfSize(fontSize));
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

// False when there is no defaults record or the setting was never set.
bool showsDate()
{
    ApplicationDefaults* defaults = DataServices::sharedDataServices().appDefaultsManageObject();
    return defaults && defaults->showDateOnShelf().value_or(false);
}
} // namespace

ShelfItemView::ShelfItemView(const QRectF& frame, ShelfItem* item)
    : View(frame)
    , m_item(item)
    , m_drag(this, dragHandlers())
{
    // The subviews are built before the theme and settings are applied, since both of those set
    // them.
    setBackgroundColor(Qt::transparent);
    buildSubviews();
    applyShelfTheme();
    applySettings();
    // Every rotation of the shelf closes an open passcode keypad.
    m_rotation = NotificationCenter::defaultCenter().addObserver(
        this, QStringLiteral("ShelfDidRotate"), nullptr, [this](const Notification&) { shelfDidRotate(); });
}

ShelfItemView::~ShelfItemView()
{
    // The delegate is cleared first, so the unanimated dismissal does not report to a tile that is
    // being destroyed.
    if (m_pinPopover) {
        m_pinPopover->setDelegate(nullptr);
        m_pinPopover->dismissPopoverAnimated(false);
    }
}

std::shared_ptr<Button> ShelfItemView::makeButton(const QRectF& frame, const char* image, void (ShelfItemView::*action)())
{
    auto button = std::make_shared<Button>(frame);
    button->setImage(Bundle::imageNamed(QString::fromLatin1(image)), ControlStateNormal);
    // The button calls `action` on this tile when a touch ends inside it.
    button->addTarget(this, action, ControlEventTouchUpInside);
    addSubview(button);
    return button;
}

void ShelfItemView::buildSubviews()
{
    // Only what every tile shows is made here; the edit buttons, the grouping highlight and the
    // passcode badge are made when first needed, which keeps a shelf of hundreds of tiles light.
    const double w = bounds().width(), h = bounds().height();
    // A 132 by 151 cover, centred horizontally and resting on the tile's bottom edge.
    m_shelfItemImage = std::make_shared<ImageView>(QRectF(w / 2 - 66, h - 151, 132, 151));
    m_shelfItemImage->setUserInteractionEnabled(true);
    m_shelfItemImage->setExclusiveTouch(true);
    addSubview(m_shelfItemImage);

    m_titleLabel = std::make_shared<AdjustableLabel>();
    m_titleLabel->setFont(Font::boldSystemFontOfSize(12));
    m_titleLabel->setNumberOfLines(0);
    m_titleLabel->setDefaultFontSize(12);
    m_titleLabel->setMinimumFontSize(8);
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setBackgroundColor(Qt::transparent);
    // Placed inside the cover image, so the title scales with it whenever the cover is
    // transformed.
    m_shelfItemImage->addSubview(m_titleLabel);

    m_subTitleLabel = makeItemLabel(QRectF(10, 202, w - 20, 12), 11);
    addSubview(m_subTitleLabel);
}

void ShelfItemView::makeButtons()
{
    // The four buttons are made together, so testing one of them tells whether all of them exist.
    if (m_deleteButton)
        return;
    // Stacked on the tile's left edge, 38 points apart.
    m_deleteButton = makeButton(QRectF(0, 33, 35, 38), "notebook-del.png", &ShelfItemView::deleteButtonAction);
    m_editButton = makeButton(QRectF(0, 71, 35, 38), "notebook-edit.png", &ShelfItemView::editButtonAction);
    m_passButton = makeButton(QRectF(0, 109, 35, 38), "notebook-pass.png", &ShelfItemView::passButtonAction);
    m_moveButton = makeButton(QRectF(0, 147, 35, 38), "notebook-move.png", &ShelfItemView::moveButtonAction);
    for (Button* b : { m_deleteButton.get(), m_editButton.get(), m_passButton.get(), m_moveButton.get() })
        b->setHidden(true);
}

void ShelfItemView::makeGroupingBackground()
{
    if (m_groupingBackground)
        return;
    m_groupingBackground = std::make_shared<ImageView>(QRectF(-5, 31, 160, 180));
    m_groupingBackground->setImage(Bundle::imageNamed(QStringLiteral("shelf-item-grouping-bg.png")));
    // Starts transparent and stays below the subtitle; showGroupingMode fades it in.
    m_groupingBackground->setAlpha(0);
    insertSubviewBelowSubview(m_groupingBackground, m_subTitleLabel.get());
}

void ShelfItemView::makeGroupViews()
{
    // The napkin, the group title and the two back covers are made together, so the napkin alone
    // serves as the guard.
    if (m_groupNapkinImage)
        return;
    const double w = bounds().width();
    m_groupNapkinImage = std::make_shared<ImageView>(QRectF(0, 182, 149, 50));
    insertSubviewBelowSubview(m_groupNapkinImage, m_shelfItemImage.get());
    m_groupTitle = makeItemLabel(QRectF(10, 202, w - 20, 20), 12);
    m_groupTitle->setTextColor(Qt::white);
    m_groupTitle->setAdjustsFontSizeToFitWidth(true);
    addSubview(m_groupTitle);
    const QRectF cover = m_shelfItemImage->frame();
    // Each back cover is shifted 4 points right and 4 up from the one in front of it and placed
    // behind it, which forms a stack.
    m_cover1 = std::make_shared<ImageView>(Geometry::integral(cover.translated(4, -4)));
    insertSubviewBelowSubview(m_cover1, m_shelfItemImage.get());
    m_cover2 = std::make_shared<ImageView>(Geometry::integral(m_cover1->frame().translated(4, -4)));
    insertSubviewBelowSubview(m_cover2, m_cover1.get());
}

// Styling.
void ShelfItemView::applySettings()
{
    applyButtonSettings();
    // CoverThemes holds one current theme shared by all tiles. Setting it here is what
    // styleNotebook reads back, and styleGroup sets it again for each child it draws.
    CoverThemes::sharedCoverThemes().setCurrentCoverTheme(m_item->coverTheme());
    const bool locked = m_item->passcode().has_value();
    // The badge is made the first time the item is locked; after that it is only hidden or shown.
    if (locked && !m_passcodeImage) {
        m_passcodeImage = std::make_shared<ImageView>(QRectF(17, 145, 116, 42));
        m_passcodeImage->setImage(Bundle::imageNamed(QStringLiteral("passcode.png")));
        insertSubviewAboveSubview(m_passcodeImage, m_shelfItemImage.get());
    }
    if (m_passcodeImage)
        m_passcodeImage->setHidden(!locked);
    // Type 2 is a group; a missing type is treated as 0.
    if (m_item->type().value_or(0) == 2)
        styleGroup();
    else
        styleNotebook();
}

QString ShelfItemView::detailsText()
{
    // Type 1 items show a fixed page count of 17. All other items show their date and their
    // counted pages.
    if (m_item->type().value_or(0) == 1)
        return StringFormat::format(localized("NPages"), QVariantList { 17 });
    const QString date = DataServices::sharedDataServices().formatDateForShelfItem(m_item->lastUpdated().value_or(0));
    return StringFormat::format(localized("NotebookNameAndPages"), QVariantList { date, pageCount(m_item) });
}

void ShelfItemView::styleNotebook()
{
    CoverThemes& covers = CoverThemes::sharedCoverThemes();
    m_shelfItemImage->setImage(covers.coverShelfImage());
    m_titleLabel->setFrame(covers.iconTitleLabelFrame());
    m_titleLabel->setTextColor(covers.coverTitleTextColor());
    m_titleLabel->setText(m_item->title());
    m_subTitleLabel->setText(detailsText());
}

void ShelfItemView::styleGroup()
{
    makeGroupViews();
    const std::optional<int> colour = m_item->groupNapkinColor();
    const int code = colour.value_or(0);
    // Codes 1 and 2 show red and green with white text, 3 shows white with dark grey text, and 0
    // shows no napkin. Any other code keeps whatever image was set before.
    if (code == 1 || code == 2) {
        m_groupNapkinImage->setImage(Bundle::imageNamed(code == 1 ? "category-red.png" : "category-green.png"));
        m_groupTitle->setTextColor(Qt::white);
    } else if (code == 3) {
        m_groupNapkinImage->setImage(Bundle::imageNamed(QStringLiteral("category-white.png")));
        m_groupTitle->setTextColor(Qt::darkGray);
    } else if (code == 0) {
        m_groupNapkinImage->setImage(QImage());
    }
    const QList<ShelfItem*> children = childrenByOrder(m_item);
    const QString title = m_item->title();
    // An untitled group shows only its child count; a titled one shows its title and count.
    const QString caption = title.isEmpty()
        ? StringFormat::format(localized("NItems"), QVariantList { int(children.size()) })
        : StringFormat::format(localized("NotebookNameAndPages"), QVariantList { title, int(children.size()) });
    // With a napkin, the caption goes in the group title; without one, it goes in the subtitle.
    const bool labelled = code != 0;
    m_groupNapkinImage->setHidden(!labelled);
    m_groupTitle->setHidden(!labelled);
    m_subTitleLabel->setHidden(labelled);
    (labelled ? m_groupTitle : m_subTitleLabel)->setText(caption);

    CoverThemes& covers = CoverThemes::sharedCoverThemes();
    if (!children.isEmpty()) {
        // The child with the highest order is drawn in front, so the one dragged in last by
        // makeGroup or addToGroup tops the stack.
        ShelfItem* top = children.last();
        covers.setCurrentCoverTheme(top->coverTheme());
        m_shelfItemImage->setImage(covers.coverShelfImage());
        m_titleLabel->setFrame(covers.iconTitleLabelFrame());
        m_titleLabel->setTextColor(covers.coverTitleTextColor());
        m_titleLabel->setText(top->title());
    }
    const int n = int(children.size());
    // The second and third children from the end fill the back covers, when the group has that
    // many children.
    if (n >= 2) {
        covers.setCurrentCoverTheme(children[n - 2]->coverTheme());
        m_cover1->setImage(covers.coverShelfImage());
    }
    if (n >= 3) {
        covers.setCurrentCoverTheme(children[n - 3]->coverTheme());
        m_cover2->setImage(covers.coverShelfImage());
    }
}

void ShelfItemView::applyButtonSettings()
{
    const bool e = m_editMode;
    // Outside edit mode with no buttons made yet there is nothing to hide, so no buttons are made.
    if (!e && !m_deleteButton)
        return; // no buttons made yet: none shows
    makeButtons();
    const int type = m_item->type().value_or(0);
    // The move button shows only in edit mode, and only for an item inside a group.
    m_moveButton->setHidden(!(e && m_item->parentShelfItem()));
    // Groups get edit and passcode buttons with group images but no delete button. Type 1 items
    // get no buttons. All other items get delete, edit and passcode.
    if (type == 2) {
        m_deleteButton->setHidden(true);
        m_editButton->setHidden(!e);
        m_passButton->setHidden(!e);
        if (e) {
            m_editButton->setImage(Bundle::imageNamed(QStringLiteral("group-edit.png")), ControlStateNormal);
            m_passButton->setImage(Bundle::imageNamed(QStringLiteral("group-pass.png")), ControlStateNormal);
        }
    } else if (type == 1) {
        m_deleteButton->setHidden(true);
        m_editButton->setHidden(true);
        m_passButton->setHidden(true);
    } else {
        m_deleteButton->setHidden(!e);
        m_editButton->setHidden(!e);
        m_passButton->setHidden(!e);
    }
}

void ShelfItemView::applyShelfTheme()
{
    ShelfThemes& themes = ShelfThemes::sharedShelfThemes();
    m_subTitleLabel->setTextColor(themes.shelfItemTextColor());
    m_subTitleLabel->setShadowColor(themes.shelfItemTextShadowColor());
    m_subTitleLabel->setShadowOffset(themes.shelfItemTextShadowOffset());
    // A group's subtitle visibility is left to styleGroup, which shows it only when there is no
    // napkin.
    if (m_item->type().value_or(0) != 2)
        m_subTitleLabel->setHidden(!showsDate());
}

void ShelfItemView::setEditMode(bool editMode)
{
    m_editMode = editMode;
    applyButtonSettings();
}

// Touches.
DragTracker::Handlers ShelfItemView::dragHandlers()
{
    return {
        .canDrag = [this] { return !m_delegate || m_delegate->shelfItemCanMove(this).value_or(true); },
        .began = [this] { if (m_delegate) m_delegate->shelfItemStartedTracking(this); },
        .dragStarted = [this] { makeBiggerSize(); },
        .dragMoved = [this](QPointF offset) { moveByOffset(offset.x(), offset.y()); },
        .ended = [this](DragTracker::End) { endDrag(); },
        .tapped = [this] { if (m_delegate) m_delegate->shelfItemWasTapped(this); },
        .touchedForLong = [this] { if (m_delegate) m_delegate->shelfItemTouchedForLong(this); },
    };
}

void ShelfItemView::touchesBegan(const TouchSet& touches, Event*)
{
    m_drag.touchesBegan(touches);
}

void ShelfItemView::touchesMoved(const TouchSet& touches, Event*)
{
    m_drag.touchesMoved(touches);
}

void ShelfItemView::touchesEnded(const TouchSet& touches, Event*)
{
    m_drag.touchesEnded(touches);
}

void ShelfItemView::touchesCancelled(const TouchSet& touches, Event*)
{
    m_drag.touchesCancelled(touches);
}

void ShelfItemView::endDrag()
{
    // The tile flies home and shrinks back before the delegate hears that the drag is over.
    goHome();
    backToNormalSize();
    if (m_delegate)
        m_delegate->shelfItemStoppedTracking(this);
}

// Movement and look.
void ShelfItemView::moveByOffset(double dx, double dy)
{
    QRectF f = frame();
    f.translate(dx, dy);
    setFrame(f);
    // The delegate hears about every step, not only the end of the drag.
    if (m_delegate)
        m_delegate->shelfItemMoved(this);
}

void ShelfItemView::goHome()
{
    // The duration grows with distance: a tile 300 points away takes 0.3 + 0.05 = 0.35 s.
    const double d = QLineF(frame().topLeft(), m_home.topLeft()).length();
    // Beyond 10 points, the subtitle is hidden during the flight and faded back in when it ends.
    if (d > 10)
        m_subTitleLabel->setAlpha(0);
    const QRectF home = m_home;
    // Held weakly so the completion does not keep the label alive; if the label is gone by then,
    // nothing is faded.
    std::weak_ptr<View> label = m_subTitleLabel;
    ViewAnimation::animate(d * 0.001 + 0.05, [this, home] { setFrame(home); }, [label](bool) {
        if (auto shown = label.lock())
            ViewAnimation::animate(ViewAnimation::kDefaultDuration, [shown] { shown->setAlpha(1); });
    }, this);
}

void ShelfItemView::setCoverScale(double scale, bool badgeToo)
{
    const QTransform t = QTransform::fromScale(scale, scale);
    m_shelfItemImage->setTransform(t);
    if (m_cover1)
        m_cover1->setTransform(t);
    if (m_cover2)
        m_cover2->setTransform(t);
    // Scaled only when asked: the smaller look scales the covers but leaves the badge as it is.
    if (badgeToo && m_passcodeImage)
        m_passcodeImage->setTransform(t);
}

void ShelfItemView::setDecorationAlpha(double alpha)
{
    for (View* v : { static_cast<View*>(m_groupNapkinImage.get()), static_cast<View*>(m_subTitleLabel.get()),
             static_cast<View*>(m_groupTitle.get()), static_cast<View*>(m_deleteButton.get()),
             static_cast<View*>(m_editButton.get()), static_cast<View*>(m_passButton.get()),
             static_cast<View*>(m_moveButton.get()) }) {
        // Decorations that have not been made yet are null and are skipped.
        if (v)
            v->setAlpha(alpha);
    }
}

void ShelfItemView::makeBiggerSize()
{
    ViewAnimation::animate(kLookDuration, [this] {
        // The drag look: covers and badge at 120 percent, decorations hidden.
        setCoverScale(1.2, true);
        setDecorationAlpha(0);
    });
}

void ShelfItemView::makeSmallerSize()
{
    ViewAnimation::animate(kLookDuration, [this] {
        // Covers at 70 percent with the badge unscaled, decorations hidden.
        setCoverScale(0.7, false);
        setDecorationAlpha(0);
    });
}

void ShelfItemView::backToNormalSize()
{
    ViewAnimation::animate(kLookDuration, [this] {
        // Everything returns to full size and full opacity.
        setCoverScale(1, true);
        setDecorationAlpha(1);
    });
}

void ShelfItemView::showGroupingMode()
{
    // Made on first use, so showing works on any tile; hiding a tile that was never highlighted
    // does nothing.
    makeGroupingBackground();
    ViewAnimation::animate(kLookDuration, [this] { m_groupingBackground->setAlpha(1); });
}

void ShelfItemView::hideGroupingMode()
{
    if (!m_groupingBackground)
        return;
    ViewAnimation::animate(kLookDuration, [this] { m_groupingBackground->setAlpha(0); });
}

// Edit buttons and the passcode gate.
bool ShelfItemView::authenticateIfNeeded(Button* button)
{
    // With no passcode, the caller runs the action at once. Otherwise the keypad opens, and
    // returning true tells the caller to store the action for pinVerified.
    if (!m_item->passcode().has_value())
        return false;
    auto keypad = std::make_shared<PINController>();
    keypad->setTitle(localized("Passcode"));
    keypad->setDelegate(this);
    std::shared_ptr<View> self = shared_from_this();
    // An aliasing pointer into the tile's own ownership, exposing only its ShelfItemHolder side to
    // the keypad.
    keypad->setShelfItemView(std::shared_ptr<ShelfItemHolder>(self, static_cast<ShelfItemHolder*>(this)));
    keypad->setPinMode(PINController::PinModeVerify);
    // Any keypad still open is closed before the new one takes its place.
    dismissPinPopover();
    m_pinPopover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(keypad));
    m_pinPopover->setDelegate(this);
    // Anchored at the button that was pressed, with the arrow on either side.
    m_pinPopover->presentPopoverFromRect(button->frame(), this, PopoverArrowDirectionLeft | PopoverArrowDirectionRight, true);
    return true;
}

void ShelfItemView::dismissPinPopover()
{
    if (!m_pinPopover)
        return;
    // The delegate is cleared first so the animated close does not reach
    // popoverControllerDidDismissPopover; the member is dropped here instead.
    m_pinPopover->setDelegate(nullptr);
    m_pinPopover->dismissPopoverAnimated(true);
    m_pinPopover.reset();
}

void ShelfItemView::popoverControllerDidDismissPopover(PopoverController*)
{
    // The user closed the keypad, so the pending action is not run.
    m_pinPopover.reset();
}

void ShelfItemView::editButtonAction()
{
    // Makes sure the button exists to anchor the keypad, even when the buttons were never made.
    makeButtons();
    if (authenticateIfNeeded(m_editButton.get()))
        m_postAuthenticationAction = QStringLiteral("edit");
    else
        postAuthenticationEditAction();
}

void ShelfItemView::deleteButtonAction()
{
    makeButtons();
    if (authenticateIfNeeded(m_deleteButton.get()))
        m_postAuthenticationAction = QStringLiteral("delete");
    else
        postAuthenticationDeleteAction();
}

void ShelfItemView::moveButtonAction()
{
    makeButtons();
    if (authenticateIfNeeded(m_moveButton.get()))
        m_postAuthenticationAction = QStringLiteral("move");
    else
        postAuthenticationMoveAction();
}

void ShelfItemView::passButtonAction()
{
    // No passcode check here; the delegate handles passcode setting.
    if (m_delegate)
        m_delegate->shelfItemPasscodeSelected(this);
}

void ShelfItemView::runPostAuthenticationAction(const QString& action)
{
    // An unrecognised name runs nothing.
    if (action == QLatin1String("edit"))
        postAuthenticationEditAction();
    else if (action == QLatin1String("delete"))
        postAuthenticationDeleteAction();
    else if (action == QLatin1String("move"))
        postAuthenticationMoveAction();
}

void ShelfItemView::postAuthenticationEditAction()
{
    if (m_delegate)
        m_delegate->shelfItemEditSelected(this);
}

void ShelfItemView::postAuthenticationDeleteAction()
{
    // Only type 0 items can be deleted; groups and type 1 items return without a sheet.
    if (m_item->type().value_or(0) != 0)
        return;
    showConfirmation("DeleteNotebookConfirmation", "YesDeleteNotebook", kDeleteSheetTag, m_deleteButton.get());
}

void ShelfItemView::postAuthenticationMoveAction()
{
    showConfirmation("MoveNotebookConfirmation", "YesMoveNotebook", kMoveSheetTag, m_moveButton.get());
}

void ShelfItemView::showConfirmation(const char* titleKey, const char* buttonKey, int tag, Button* from)
{
    // The sheet is kept in m_sheet until it is dismissed, and the app delegate is told which sheet
    // is visible.
    m_sheet = std::make_shared<ActionSheet>(localized(titleKey), this, localized("Cancel"), localized(buttonKey), QStringList());
    m_sheet->setTag(tag);
    if (m_appDelegate)
        m_appDelegate->setVisibleActionSheet(m_sheet.get());
    m_sheet->showFromRect(from->bounds(), from, true);
}

void ShelfItemView::actionSheetDidDismissWithButtonIndex(ActionSheet* sheet, int buttonIndex)
{
    if (m_appDelegate)
        m_appDelegate->setVisibleActionSheet(nullptr);
    const int tag = sheet->tag();
    // Moving the sheet out clears the member while keeping the sheet alive until this method
    // returns.
    std::shared_ptr<ActionSheet> keep = std::move(m_sheet);
    // Index 0 is taken as the confirming button. Any other index, or a missing delegate, does
    // nothing.
    if (buttonIndex != 0 || !m_delegate)
        return;
    if (tag == kDeleteSheetTag)
        m_delegate->shelfItemDeleteSelected(this);
    else if (tag == kMoveSheetTag)
        m_delegate->shelfItemMoveToMainShelfSelected(this);
}

void ShelfItemView::pinVerified(PINController*)
{
    // The keypad is closed before the stored action runs, since that action may open a
    // confirmation sheet from the same button.
    dismissPinPopover();
    runPostAuthenticationAction(m_postAuthenticationAction);
}

void ShelfItemView::pinReset(PINController*)
{
    dismissPinPopover();
    // The notice text is formatted with 5, and no stored action runs.
    auto alert = std::make_shared<AlertView>(QString(),
        StringFormat::format(localized("PasscodeTrialsExpiredNotice"), QVariantList { 5 }), nullptr,
        localized("OK"), QStringList());
    alert->show();
}

void ShelfItemView::shelfDidRotate()
{
    // A rotation closes the keypad without running its pending action.
    dismissPinPopover();
}
