/*
 * Runs the shelf screen: a toolbar, and a scroll view of tiles for one level (the top shelf or one
 * group) filtered by the search text. m_parentShelfItem names the level and m_shelfItems holds its
 * tiles in shown order; both are rebuilt by loadShelfItems and placed by repositionShelfItems.
 * Tapping a tile opens a group with a flip, hands a locked item to the passcode controller, or
 * opens a notebook or the guide through a BookOpenAnimationView. Opening writes the shelf's state
 * into the app delegate's hand-over values; closing and a failed open read them back. Dragging
 * either reorders the tiles or groups one tile onto another, and positions are renumbered and
 * committed one turn after the drag ends.
 */
#include "shelf/InkwardenViewController.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/store/ThemeGUIDs.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/ActionLabel.h"
#include "core/ui_common/ImageAdditions.h"
#include "core/ui_common/HelpPageViewController.h"
#include "core/ui_common/LabeledButton.h"
#include "core/ui_common/SmartMessageView.h"
#include "ink/InkSurface.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/ViewTransition.h"
#include "shelf/AddNotebookView.h"
#include "shelf/BookOpenAnimationView.h"
#include "shelf/NotebookDeletion.h"
#include "shelf/ShelfAppDelegate.h"
#include "shelf/ShelfAutoscroller.h"
#include "shelf/ShelfDragLayout.h"
#include "shelf/ShelfGroupSettingsController.h"
#include "shelf/ShelfGrouping.h"
#include "shelf/ShelfItemView.h"
#include "shelf/ShelfLevel.h"
#include "shelf/ShelfPasscodeController.h"
#include "shelf/ShelfScrollView.h"
#include "shelf/ShelfSettingsViewController.h"

#include <QDebug>
#include <mutex>

namespace {
// The paper and cover themes every type-1 item is given when it is tapped.
constexpr const char* kUserGuidePaper = "48781aaf-a45c-4b89-bd1b-b4c0a0c269de";
constexpr const char* kUserGuideCover = "1d9e5935-ec6e-4762-89f2-04860056b5e1";
constexpr const char* kShelfHelpPicture = "user_guide4_page_2.png";
// The frame a book animates in when its item is kept in portrait.
const QRectF kAlwaysPortraitFrame(0, 44, 1024, 960);
const QRectF kBookEndingFrame(0, 0, 768, 960);
// Entering and leaving a group flip the whole screen.
constexpr double kLevelFlipSeconds = 0.5;

QImage buttonImage(const char* name, double width)
{
    const QImage image = ImageAdditions::imageFromFile(QString::fromLatin1(name));
    // A width of 0 or less, or a picture that did not load, returns the file as it is.
    if (width <= 0 || image.isNull())
        return image;
    // Stretched to the button's width and 31 points high, with 15-point left and right margins
    // passed to the stretch.
    return ImageAdditions::stretchImageToSize(image, QSizeF(width, 31), QMarginsF(15, 0, 15, 0));
}
} // namespace

InkwardenViewController::InkwardenViewController(DataServices& services, ShelfAppDelegate* appDelegate)
    : m_services(services)
    , m_appDelegate(appDelegate)
    , m_passcodes(std::make_unique<ShelfPasscodeController>(services, [this](ShelfItemView* tile) { continueAfterPasscode(tile); }))
    , m_groupSettings(std::make_unique<ShelfGroupSettingsController>(services, [this](ShelfItemView* tile) { ungroup(tile); }))
{
}

InkwardenViewController::~InkwardenViewController()
{
    // Tile delegates are cleared first, so no tile calls back during the teardown.
    for (const auto& tile : m_shelfItems)
        tile->setDelegate(nullptr);
    // The helpers hold callbacks that capture this, so they are destroyed while the rest of the
    // object still exists.
    m_passcodes.reset();
    m_groupSettings.reset();
    if (m_settingsPopover) {
        // The delegate is cleared before dismissing, so the dismissal does not call
        // popoverControllerDidDismissPopover during destruction.
        m_settingsPopover->setDelegate(nullptr);
        m_settingsPopover->dismissPopoverAnimated(false);
    }
    if (AddNotebookView* sheet = notebookSheet())
        sheet->setDelegate(nullptr);
    if (m_bookOpenAnimationView)
        m_bookOpenAnimationView->setDelegate(nullptr);
}

StoreStack* InkwardenViewController::store() const
{
    return m_services.storeStack();
}

ApplicationDefaults* InkwardenViewController::appDefaults() const
{
    return m_services.appDefaultsManageObject();
}

void InkwardenViewController::commit()
{
    if (StoreStack* stack = store())
        stack->commitDataChanges();
}

ShelfLevel InkwardenViewController::level() const
{
    // Dereferences store(), so callers need a store; addButtonAction and loadShelfItems check for
    // one first.
    return ShelfLevel(*store(), m_parentShelfItem);
}

ShelfGrid InkwardenViewController::grid() const
{
    // Before the scroll view exists, the grid assumes a width of 768.
    return ShelfGrid(interfaceOrientation(), m_shelfScrollView ? m_shelfScrollView->frame().width() : 768);
}

QRectF InkwardenViewController::frameForIndex(int index) const
{
    return grid().frameForIndex(index);
}

QString InkwardenViewController::searchText() const
{
    return m_shelfScrollView ? m_shelfScrollView->searchTextField()->text() : QString();
}

void InkwardenViewController::setSearchText(const QString& text)
{
    if (!m_shelfScrollView)
        return;
    m_shelfScrollView->searchTextField()->setText(text);
    // Reloads the tiles directly, the same work that typing triggers through textFieldDidChange.
    textFieldDidChange();
}

// Building the view.
void InkwardenViewController::loadView()
{
    ViewController::loadView();
    view()->setBackgroundColor(Qt::black);
    buildScrollView();
    buildToolbar();
    ApplicationDefaults* defaults = appDefaults();
    // The level last used is read from the defaults, so the shelf reopens inside the group it was
    // left in.
    m_parentShelfItem = defaults ? defaults->activeParentShelfItem() : nullptr;
    if (m_appDelegate && !m_appDelegate->shelfHandOver().titleSearchKeyword.isEmpty())
        m_shelfScrollView->searchTextField()->setText(m_appDelegate->shelfHandOver().titleSearchKeyword);
    loadShelfItems();
    // Starting at kHiddenSearchOffset keeps the search strip scrolled out of sight.
    m_shelfScrollView->setContentOffset(QPointF(0, kHiddenSearchOffset));
}

void InkwardenViewController::buildScrollView()
{
    const QSizeF size = view()->bounds().size();
    // Starts 44 points down, under the toolbar bar, and fills the rest of the view.
    m_shelfScrollView = std::make_shared<ShelfScrollView>(QRectF(0, 44, size.width(), size.height() - 44));
    m_shelfScrollView->searchTextField()->addTarget(this, &InkwardenViewController::textFieldDidChange, ControlEventEditingChanged);
    // Index 0 keeps the scroll view under the toolbar views, including when restoreAfterFailedOpen
    // builds it again after the toolbar exists.
    view()->insertSubview(m_shelfScrollView, 0);
    m_shelfScrollView->prepareForInterfaceOrientation(interfaceOrientation());
}

std::shared_ptr<LabeledButton> InkwardenViewController::makeToolbarButton(const QRectF& frame, const char* captionKey)
{
    auto button = std::make_shared<LabeledButton>(frame);
    button->captionLabel()->setText(localized(captionKey));
    view()->addSubview(button);
    return button;
}

void InkwardenViewController::buildToolbar()
{
    auto shadow = std::make_shared<ImageView>(QRectF(0, 44, 1024, 53));
    shadow->setImage(ImageAdditions::imageFromFile(QStringLiteral("shelf-shadow-landscape.png")));
    view()->addSubview(shadow);

    ShelfThemes& themes = ShelfThemes::sharedShelfThemes();
    m_toolbarImageView = std::make_shared<ImageView>(QRectF(0, 0, 1024, 60));
    m_toolbarImageView->setImage(themes.shelfToolbarImage());
    view()->addSubview(m_toolbarImageView);

    m_titleLabel = std::make_shared<ActionLabel>(QRectF(234, 0, 300, 44));
    m_titleLabel->setText(localized("Inkwarden"));
    m_titleLabel->setBackgroundColor(Qt::transparent);
    m_titleLabel->setTextColor(themes.titleTextColor());
    m_titleLabel->setShadowColor(themes.titleTextShadowColor());
    m_titleLabel->setShadowOffset(themes.titleTextShadowOffset());
    m_titleLabel->setFont(Font::boldSystemFontOfSize(18));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setHighlighted(true);
    m_titleLabel->setUserInteractionEnabled(true);
    view()->addSubview(m_titleLabel);

    m_backButton = std::make_shared<LabeledButton>(QRectF(10, 8, 54, 31));
    m_backButton->captionLabel()->setText(localized("Back"));
    m_backButton->captionLabel()->setCenter(m_backButton->captionLabel()->center() + QPointF(3, 0));
    // The back button shows only inside a group; updateToolbarTitle keeps it in step.
    m_backButton->setHidden(true);
    m_backButton->addTarget(this, &InkwardenViewController::backButtonAction, ControlEventTouchUpInside);
    view()->addSubview(m_backButton);

    // The Options button is as wide as its caption, and its art is stretched to that width in
    // applyToolbarButtonArt.
    const double optionsWidth = LabeledButton::widthForCaption(localized("Options"));
    m_optionsButton = makeToolbarButton(QRectF(71, 8, optionsWidth, 31), "Options");
    m_optionsButton->addTarget(this, &InkwardenViewController::optionsButtonAction, ControlEventTouchUpInside);

    const double width = view()->bounds().width();
    m_addButton = makeToolbarButton(QRectF(width - 61, 8, 51, 31), "New");
    m_addButton->addTarget(this, &InkwardenViewController::addButtonAction, ControlEventTouchUpInside);
    m_editButton = makeToolbarButton(QRectF(width - 122, 8, 51, 31), "Edit");
    // The selected-state art is set only here, so theme changes (which reset only Normal and
    // Highlighted) keep it.
    m_editButton->setImage(ImageAdditions::imageFromFile(QStringLiteral("buttonblack.png")), ControlStateSelected);
    m_editButton->addTarget(this, &InkwardenViewController::editButtonAction, ControlEventTouchUpInside);
    applyToolbarButtonArt();
}

void InkwardenViewController::applyToolbarButtonArt()
{
    ShelfThemes& themes = ShelfThemes::sharedShelfThemes();
    // A width of 0 leaves the back, add and edit art at their files' sizes. The theme then adapts
    // each picture.
    m_backButton->setImage(themes.toolbarButtonImage(buttonImage("button-back.png", 0)), ControlStateNormal);
    m_backButton->setImage(themes.toolbarButtonImage(buttonImage("button-back-sel.png", 0)), ControlStateHighlighted);
    m_optionsButton->setImage(
        themes.toolbarButtonImage(buttonImage("button.png", m_optionsButton->frame().width())), ControlStateNormal);
    m_optionsButton->setImage(themes.toolbarButtonImage(buttonImage("button-sel.png", m_optionsButton->frame().width())),
        ControlStateHighlighted);
    for (LabeledButton* button : { m_addButton.get(), m_editButton.get() }) {
        button->setImage(themes.toolbarButtonImage(buttonImage("button.png", 0)), ControlStateNormal);
        button->setImage(themes.toolbarButtonImage(buttonImage("button-sel.png", 0)), ControlStateHighlighted);
    }
}

// Loading a level.
void InkwardenViewController::removeTiles()
{
    for (const auto& tile : m_shelfItems) {
        // The delegate is cleared before removal, so a tile that is leaving cannot call back.
        tile->setDelegate(nullptr);
        tile->removeFromSuperview();
    }
    m_shelfItems.clear();
}

void InkwardenViewController::loadShelfItems()
{
    removeTiles();
    // With no store or no scroll view, the shelf is left empty.
    if (!store() || !m_shelfScrollView)
        return;
    // The level gives its items in shelf order, filtered by the search text; tiles start at the
    // origin and are placed just after.
    for (ShelfItem* item : level().itemsMatching(searchText())) {
        auto tile = makeTile(item, QRectF(0, 0, ShelfGrid::kTileWidth, ShelfGrid::kTileHeight));
        m_shelfItems.push_back(tile);
        m_shelfScrollView->addSubview(tile);
    }
    repositionShelfItems(false);
    updateToolbarTitle();
}

void InkwardenViewController::updateToolbarTitle()
{
    const QString groupTitle = m_parentShelfItem ? m_parentShelfItem->title() : QString();
    m_backButton->setHidden(!m_parentShelfItem);
    // At the top level, or for a group with an empty title, the toolbar shows "Inkwarden".
    m_titleLabel->setText(groupTitle.isEmpty() ? localized("Inkwarden") : groupTitle);
}

void InkwardenViewController::repositionShelfItems(bool animated)
{
    if (!m_shelfScrollView)
        return;
    const ShelfGrid g = grid();
    // The part of the content now on screen; only tiles whose new place falls in it are animated.
    const QRectF visible(m_shelfScrollView->contentOffset(), m_shelfScrollView->frame().size());
    for (int i = 0; i < int(m_shelfItems.size()); ++i) {
        ShelfItemView* tile = m_shelfItems[size_t(i)].get();
        // Every tile loses its grouping highlight and takes the edit button's mode, even tiles
        // that do not move.
        tile->hideGroupingMode();
        const QRectF target = g.frameForIndex(i);
        tile->setEditMode(m_editButton->isSelected());
        tile->setHome(target);
        // Tiles already in place are skipped. So is the dragged tile, which follows the finger and
        // keeps only its new home.
        if (tile->frame().topLeft() == target.topLeft() || tile->dragging())
            continue;
        if (animated && visible.intersects(target))
            tile->goHome();
        else
            tile->setFrame(target);
    }
    // The content height follows the tile count; the width is kept.
    const QSizeF size(m_shelfScrollView->contentSize().width(), g.contentHeight(int(m_shelfItems.size())));
    m_shelfScrollView->setContentSize(size);
}

void InkwardenViewController::textFieldDidChange()
{
    loadShelfItems();
}

// Levels.
void InkwardenViewController::setActiveParentShelfItem(ShelfItem* group)
{
    // The level is stored in the defaults and committed, so loadView restores it next launch.
    if (ApplicationDefaults* defaults = appDefaults())
        defaults->setActiveParentShelfItem(group);
    commit();
}

void InkwardenViewController::showGroup(ShelfItemView* tile)
{
    m_parentShelfItem = tile->shelfItemManagedObject();
    setActiveParentShelfItem(m_parentShelfItem);
    ViewTransition::transitionWithView(
        view().get(), kLevelFlipSeconds, ViewAnimationTransition::FlipFromRight, true, [this] { loadShelfItems(); });
}

void InkwardenViewController::backButtonAction()
{
    if (!m_parentShelfItem)
        return;
    // The group being left is kept, to scroll its tile into view on the level above.
    ShelfItem* left = m_parentShelfItem;
    m_parentShelfItem = left->parentShelfItem();
    setActiveParentShelfItem(m_parentShelfItem);
    ViewTransition::transitionWithView(view().get(), kLevelFlipSeconds, ViewAnimationTransition::FlipFromLeft, true, [this, left] {
        // Reset first; loadShelfItems then shows the parent group's title when the group left was
        // nested.
        m_titleLabel->setText(localized("Inkwarden"));
        loadShelfItems();
        if (ShelfItemView* tile = tileForItem(left))
            m_shelfScrollView->scrollRectToVisible(tile->frame().adjusted(0, -30, 0, 30), false);
        // A group in the first row would pull the hidden search strip a little into view.
        if (m_shelfScrollView->contentOffset().y() < kHiddenSearchOffset && searchText().isEmpty())
            m_shelfScrollView->setContentOffset(QPointF(m_shelfScrollView->contentOffset().x(), kHiddenSearchOffset));
    });
}

ShelfItemView* InkwardenViewController::tileForItem(ShelfItem* item) const
{
    for (const auto& tile : m_shelfItems) {
        if (tile->shelfItemManagedObject() == item)
            return tile.get();
    }
    return nullptr;
}

// Toolbar.
void InkwardenViewController::editButtonAction()
{
    // Toggling edit mode repositions without animation, so every tile picks up the new mode at
    // once.
    const bool selected = !m_editButton->isSelected();
    m_editButton->setSelected(selected);
    m_editButton->captionLabel()->setText(localized(selected ? "Done" : "Edit"));
    repositionShelfItems(false);
}

void InkwardenViewController::optionsButtonAction()
{
    // Any popover already shown is closed first, so at most one settings popover exists.
    dismissSettingsPopover();
    auto settings = std::make_shared<ShelfSettingsViewController>(TableViewStyle::Grouped);
    settings->setDelegate(this);
    m_settingsPopover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(settings));
    m_settingsPopover->setDelegate(this);
    m_settingsPopover->presentPopoverFromRect(m_optionsButton->bounds(), m_optionsButton.get(), PopoverArrowDirectionUp, true);
}

void InkwardenViewController::dismissSettingsPopover()
{
    if (!m_settingsPopover)
        return;
    // The delegate is cleared first, so the dismissal does not call
    // popoverControllerDidDismissPopover as well.
    m_settingsPopover->setDelegate(nullptr);
    m_settingsPopover->dismissPopoverAnimated(true);
    m_settingsPopover.reset();
}

void InkwardenViewController::enableToolbarButtons()
{
    for (LabeledButton* b : { m_addButton.get(), m_editButton.get(), m_backButton.get(), m_optionsButton.get() })
        b->setUserInteractionEnabled(true);
}

void InkwardenViewController::disableToolbarButtons()
{
    for (LabeledButton* b : { m_addButton.get(), m_editButton.get(), m_backButton.get(), m_optionsButton.get() })
        b->setUserInteractionEnabled(false);
}

void InkwardenViewController::showRefusal(const char* key)
{
    auto message = std::make_shared<SmartMessageView>(m_shelfScrollView->frame(), localized(key), SmartMessageView::TextOnlyStyle);
    // The whole screen takes no touches until the message goes and smartMessageDismissed turns
    // touches back on.
    view()->setUserInteractionEnabled(false);
    view()->addSubview(message);
    message->dismissAfterInterval(float(kRefusalSeconds), this);
}

void InkwardenViewController::smartMessageDismissed(SmartMessageView*)
{
    view()->setUserInteractionEnabled(true);
}

// Creating a notebook. The limit counts the whole level, not only the tiles a search shows.
void InkwardenViewController::addButtonAction()
{
    // With no store, the refusal is shown too.
    if (store() && level().count() < kMaxItemsOnLevel)
        presentNotebookSheet(nullptr);
    else
        showRefusal("CannotCreateNotebook");
}

void InkwardenViewController::presentNotebookSheet(ShelfItem* item)
{
    // A presenter, when set, replaces the built-in sheet entirely; the check for a sheet already
    // shown is then skipped.
    if (m_sheetPresenter) {
        m_sheetPresenter(*this, item);
        return;
    }
    // Only one sheet is shown at a time; a second request while one is up does nothing.
    if (notebookSheet())
        return;
    auto sheet = std::make_shared<AddNotebookView>(view()->bounds(), item);
    sheet->setDelegate(this);
    sheet->setTag(kNotebookSheetTag);
    QPointer<InkwardenViewController> self(this);
    // The recorder holds a QPointer, so a sheet that outlives this controller does nothing when it
    // shows an action sheet.
    sheet->setVisibleActionSheetRecorder([self](ActionSheet* shown) {
        if (self && self->m_appDelegate)
            self->m_appDelegate->setVisibleActionSheet(shown);
    });
    view()->addSubview(sheet);
}

AddNotebookView* InkwardenViewController::notebookSheet()
{
    // Before the view loads this is null, so asking does not force the view to load.
    return isViewLoaded() ? dynamic_cast<AddNotebookView*>(view()->viewWithTag(kNotebookSheetTag)) : nullptr;
}

void InkwardenViewController::shelfItemEditSelected(ShelfItemView* tile)
{
    const int type = tile->shelfItemManagedObject()->type().value_or(0);
    // Groups (type 2) get group settings and notebooks (type 0) the notebook sheet; other types do
    // nothing.
    if (type == 2)
        m_groupSettings->presentGroupSettings(tile);
    else if (type == 0)
        presentNotebookSheet(tile->shelfItemManagedObject());
}

void InkwardenViewController::removeNotebookSheet(AddNotebookView* sheet)
{
    if (!sheet)
        return;
    // The sheet is the caller: keep it alive to the end of the turn.
    m_closedSheet = std::static_pointer_cast<AddNotebookView>(sheet->shared_from_this());
    sheet->removeFromSuperview();
    // Released on the next turn of the main run loop, once the sheet's own call has returned.
    RunLoop::main().performAfterDelay(this, 0, [this] { m_closedSheet.reset(); }, "releaseClosedSheet");
}

void InkwardenViewController::addNotebookViewClosed(AddNotebookView* sheet)
{
    removeNotebookSheet(sheet);
}

void InkwardenViewController::addNotebookViewShelfItemAdded(AddNotebookView* sheet, ShelfItem* item)
{
    removeNotebookSheet(sheet);
    // The new item joins the level now on screen.
    item->setParentShelfItem(m_parentShelfItem);
    // Last on the level, every item of it (shown or hidden) renumbered in the user's order.
    level().appendAndRenumber(item);
    commit();
    // The search is cleared so the new tile is among those shown.
    m_shelfScrollView->searchTextField()->setText(QString());
    loadShelfItems();
    ShelfItemView* tile = tileForItem(item);
    if (!tile)
        return;
    // The tile starts at the screen's centre, converted into scroll-view coordinates, and flies to
    // its home.
    tile->setCenter(view()->convertPointToView(view()->bounds().center(), m_shelfScrollView.get()));
    m_shelfScrollView->scrollRectToVisible(tile->home(), true);
    tile->goHome();
}

void InkwardenViewController::addNotebookViewShelfItemUpdated(AddNotebookView* sheet, ShelfItem* item)
{
    removeNotebookSheet(sheet);
    if (ShelfItemView* tile = tileForItem(item))
        tile->applySettings();
}

// Shelf options.
void InkwardenViewController::shelfSettingsViewControllerShelfThemeChanged()
{
    ShelfThemes& themes = ShelfThemes::sharedShelfThemes();
    // The new theme is taken up first, then applied to every tile, the toolbar art, the scroll
    // view and the title.
    themes.setCurrentTheme();
    for (const auto& tile : m_shelfItems)
        tile->applyShelfTheme();
    m_toolbarImageView->setImage(themes.shelfToolbarImage());
    applyToolbarButtonArt();
    m_shelfScrollView->prepareForInterfaceOrientation(interfaceOrientation());
    m_titleLabel->setTextColor(themes.titleTextColor());
    m_titleLabel->setShadowColor(themes.titleTextShadowColor());
    m_titleLabel->setShadowOffset(themes.titleTextShadowOffset());
}

void InkwardenViewController::shelfSettingsViewControllerShowUserguide()
{
    dismissSettingsPopover();
    // The guide's page on the shelf, as a help page over it.
    auto help = std::make_shared<HelpPageViewController>();
    presentModalViewController(help, true);
    help->imageView()->setImage(ImageAdditions::imageFromFile(QString::fromLatin1(kShelfHelpPicture)));
}

void InkwardenViewController::shelfSettingsViewControllerShowHideDateChanged()
{
    for (const auto& tile : m_shelfItems)
        tile->applyShelfTheme();
}

// Rotation.
bool InkwardenViewController::shouldAutorotateToInterfaceOrientation(int) const
{
    // Rotation waits while the group settings popover shows.
    return !m_groupSettings->isShowing();
}

void InkwardenViewController::willAnimateRotationToInterfaceOrientation(int orientation, double)
{
    if (!m_shelfScrollView)
        return;
    repositionShelfItems(false);
    m_shelfScrollView->prepareForInterfaceOrientation(orientation);
    const bool landscape = ShelfGrid::isLandscape(orientation);
    // Frames for each orientation: in landscape the title is at 362 and the add button at 967. The
    // edit button sits 57 points left of add, at 910.
    m_titleLabel->setFrame(QRectF(landscape ? 362 : 234, 0, 300, 44));
    m_addButton->setFrame(QRectF(landscape ? 967 : 711, 8, 47, 30));
    m_editButton->setFrame(QRectF(m_addButton->frame().x() - 57, 8, 47, 30));
    // An offset of 54 or less, with no search, snaps back so the search strip stays hidden.
    if (m_shelfScrollView->contentOffset().y() <= 54 && searchText().isEmpty())
        m_shelfScrollView->setContentOffset(QPointF(0, kHiddenSearchOffset));
}

void InkwardenViewController::didRotateFromInterfaceOrientation(int)
{
    NotificationCenter::defaultCenter().post(QStringLiteral("ShelfDidRotate"), this);
    if (m_appDelegate)
        m_appDelegate->dismissVisibleActionSheet();
    // Popovers and sheets shown before the turn are closed after it.
    m_passcodes->dismissPopovers();
    dismissSettingsPopover();
    if (AddNotebookView* sheet = notebookSheet())
        sheet->dismissPopovers();
}

// Opening.
std::optional<bool> InkwardenViewController::shelfItemCanMove(ShelfItemView*)
{
    // Tiles can be dragged only while the search field is empty.
    return searchText().isEmpty();
}

void InkwardenViewController::shelfItemWasTapped(ShelfItemView* tile)
{
    m_shelfScrollView->searchTextField()->resignFirstResponder();
    ShelfItem* item = tile->shelfItemManagedObject();
    const int type = item->type().value_or(0);
    // Edit mode is checked before the passcode, so tapping a locked notebook while editing opens
    // its edit actions without the keypad.
    if (m_editButton->isSelected() && type == 0) {
        tile->editButtonAction();
        return;
    }
    if (item->passcode().has_value()) {
        // continueAfterPasscode resumes the tap once the lock is passed.
        m_passcodes->presentPasscodeKeypad(tile);
        return;
    }
    if (type == 2) {
        showGroup(tile);
        return;
    }
    if (type == 1) {
        // A type-1 item is made portrait-only and given the guide's themes; each is committed only
        // when it changes.
        if (!item->alwaysInPortrait().value_or(false)) {
            item->setAlwaysInPortrait(true);
            commit();
        }
        if (item->paperTheme() != QLatin1String(kUserGuidePaper) || item->coverTheme() != QLatin1String(kUserGuideCover)) {
            item->setPaperTheme(QString::fromLatin1(kUserGuidePaper));
            item->setCoverTheme(QString::fromLatin1(kUserGuideCover));
            commit();
        }
    }
    openItem(tile);
}

// Notebooks and the guide open under the page-storage lock, so the current page's stored image
// is not read while a background save writes it.
void InkwardenViewController::openItem(ShelfItemView* tile)
{
    // The lock covers only the start of opening: showNotebook sets up the animation and returns.
    std::lock_guard<DataServices> lock(m_services);
    showNotebook(tile);
}

PopoverController* InkwardenViewController::pinPopover() const
{
    return m_passcodes->pinPopover();
}

PopoverController* InkwardenViewController::passwordSettingPopover() const
{
    return m_passcodes->passwordSettingPopover();
}

void InkwardenViewController::popoverControllerDidDismissPopover(PopoverController* popover)
{
    if (popover == m_settingsPopover.get())
        m_settingsPopover.reset();
}

void InkwardenViewController::continueAfterPasscode(ShelfItemView* tile)
{
    if (!tile)
        return;
    // Only groups and notebooks continue past a passcode.
    const int type = tile->shelfItemManagedObject()->type().value_or(0);
    if (type == 2)
        showGroup(tile);
    else if (type == 0)
        openItem(tile); // the same lock as an unlocked notebook
}

int InkwardenViewController::getCurrentIntergaceOrientation() const
{
    // 4 for landscape and 1 for portrait. The value is stored at opening and compared at closing.
    return ShelfGrid::isLandscape(interfaceOrientation()) ? 4 : 1;
}

QRectF InkwardenViewController::coverFrameIn(ShelfItemView* tile, View* target)
{
    // The tile's cover picture, in the target view's coordinates.
    return tile->convertRectToView(tile->shelfItemImage()->frame(), target);
}

std::shared_ptr<BookOpenAnimationView> InkwardenViewController::makeBookAnimation(ShelfItem* item, bool alwaysInPortrait)
{
    if (m_bookOpenAnimationView) {
        // A book still on screen is detached and removed, so only one book animation exists.
        m_bookOpenAnimationView->setDelegate(nullptr);
        m_bookOpenAnimationView->removeFromSuperview();
    }
    auto book = std::make_shared<BookOpenAnimationView>(alwaysInPortrait ? kAlwaysPortraitFrame : view()->bounds(), item);
    book->setEndingFrame(kBookEndingFrame);
    book->setDelegate(this);
    ShelfAppDelegate* appDelegate = m_appDelegate;
    // The app delegate pointer is captured, not this, so the book does not depend on the
    // controller for its closing page.
    book->setPageImageForBookClosingSource([appDelegate] { return appDelegate ? appDelegate->takePageImageForBookClosing() : QImage(); });
    view()->addSubview(book);
    m_bookOpenAnimationView = book;
    return book;
}

void InkwardenViewController::showNotebook(ShelfItemView* tile)
{
    ShelfItem* item = tile->shelfItemManagedObject();
    // Read and cleared by delayedBookOpenAnimationComplete.
    m_openingItem = item;
    // The desk's writing surface is made while the book opens, once the book's pictures are made.
    if (item->type().value_or(0) == 0)
        RunLoop::main().performAfterDelay(this, 0, [] { InkSurface::prepareInBackground(); });
    const std::shared_ptr<BookOpenAnimationView> book = makeBookAnimation(item, item->alwaysInPortrait().value_or(false));
    const QRectF cover = coverFrameIn(tile, book.get());
    if (m_appDelegate) {
        ShelfHandOver values = m_appDelegate->shelfHandOver();
        // The hand-over keeps the cover's frame, the scroll offset, the orientation and the
        // search, so closing can land on the same tile and a failed open can rebuild the shelf.
        values.activeShelfItemFrame = cover;
        values.shelfContentOffset = m_shelfScrollView->contentOffset();
        values.pastShelfOrientation = getCurrentIntergaceOrientation();
        values.hasShelfStateInfo = true;
        values.titleSearchKeyword = searchText();
        m_appDelegate->setShelfHandOver(values);
    }
    // The toolbar stays off until the book closes or restoreAfterFailedOpen runs.
    disableToolbarButtons();
    book->bookOpenAnimationFromFrame(cover);
}

void InkwardenViewController::bookOpenAnimationComplete()
{
    m_loadingMessage = std::make_shared<SmartMessageView>(view()->bounds(), localized("LoadingNotebook"), SmartMessageView::SpinnerStyle);
    view()->addSubview(m_loadingMessage);
    // The desk usually takes over on the next turn: the box fades in only when the screen is
    // still here a moment later, so it never flashes over the opened page.
    ViewAnimation::performWithoutAnimation([&] { m_loadingMessage->setAlpha(0); });
    ViewAnimation::animate(kLoadingMessageFadeIn, kLoadingMessageDelay, AnimationCurve::EaseIn,
        [message = m_loadingMessage] { message->setAlpha(1); });
    // The tiles and scroll view are torn down while the book covers the screen;
    // restoreAfterFailedOpen builds them again if needed.
    removeTiles();
    if (m_shelfScrollView)
        m_shelfScrollView->removeFromSuperview();
    m_shelfScrollView.reset();
    // The switch runs on the next turn, after the message has been added.
    RunLoop::main().performAfterDelay(this, 0, [this] { delayedBookOpenAnimationComplete(); },
        QStringLiteral("delayedBookOpenAnimationComplete"));
}

void InkwardenViewController::delayedBookOpenAnimationComplete()
{
    // Exchanging clears the item, so a second completion finds none and takes the failure path.
    ShelfItem* item = std::exchange(m_openingItem, nullptr);
    const int type = item ? item->type().value_or(0) : -1;
    bool switched = false;
    // Type 0 goes to the desk and type 1 to the user guide; any other type, or no app delegate,
    // counts as a failed open.
    if (m_appDelegate && type == 0)
        switched = m_appDelegate->switchToDesk(item);
    else if (m_appDelegate && type == 1)
        switched = m_appDelegate->switchToUserGuide(item);
    if (!switched)
        restoreAfterFailedOpen();
}

// Nothing took over the screen (the screen for that item does not exist): the shelf comes back.
void InkwardenViewController::restoreAfterFailedOpen()
{
    if (m_loadingMessage)
        m_loadingMessage->removeFromSuperview();
    m_loadingMessage.reset();
    if (m_bookOpenAnimationView) {
        m_bookOpenAnimationView->setDelegate(nullptr);
        m_bookOpenAnimationView->removeFromSuperview();
        m_bookOpenAnimationView.reset();
    }
    const ShelfHandOver values = m_appDelegate ? m_appDelegate->shelfHandOver() : ShelfHandOver();
    buildScrollView();
    // The search, tiles and offset come back from the hand-over values; without stored state the
    // search strip starts hidden.
    m_shelfScrollView->searchTextField()->setText(values.titleSearchKeyword);
    loadShelfItems();
    m_shelfScrollView->setContentOffset(values.hasShelfStateInfo ? values.shelfContentOffset : QPointF(0, kHiddenSearchOffset));
    enableToolbarButtons();
}

// Closing.
void InkwardenViewController::prepareForBookCloseAnimation(ShelfItem* item)
{
    view();
    disableToolbarButtons();
    ShelfHandOver values = m_appDelegate ? m_appDelegate->shelfHandOver() : ShelfHandOver();
    // A type-1 item always closes as portrait-only, recorded in the hand-over for the close that
    // follows.
    if (item && item->type().value_or(0) == 1 && m_appDelegate) {
        values.alwaysInPortraitStatus = true;
        m_appDelegate->setShelfHandOver(values);
    }
    // With no item, the toolbar is left disabled and no book is made.
    if (!item)
        return;
    // Portrait-only items use the classic book-closing preparation and animation.
    const std::shared_ptr<BookOpenAnimationView> book = makeBookAnimation(item, values.alwaysInPortraitStatus);
    book->setIsInverted(values.isInverted);
    if (values.alwaysInPortraitStatus)
        book->prepareForBookClosingClassic();
    else
        book->prepareForBookClosing();
}

QRectF InkwardenViewController::safeCloseTarget(const QRectF& target)
{
    if (target.width() > 0 && target.height() > 0)
        return target;
    // No tile to land on: a cover-sized place in the middle rather than a zero-sized book.
    QRectF middle(0, 0, 132, 151);
    // A zero-sized target becomes a 132 by 151 rect at the book's centre. For a 768 by 960 book
    // that is (318, 404.5, 132, 151).
    middle.moveCenter(m_bookOpenAnimationView ? m_bookOpenAnimationView->bounds().center() : view()->bounds().center());
    return middle;
}

void InkwardenViewController::bookCloseAnimationForShelfItem(ShelfItem* item)
{
    if (!m_shelfScrollView || !m_bookOpenAnimationView)
        return;
    const ShelfHandOver values = m_appDelegate ? m_appDelegate->shelfHandOver() : ShelfHandOver();
    QRectF target;
    // Same orientation as at opening: the old offset and cover frame are reused. Otherwise the
    // item's tile is scrolled into view and its cover measured, and with no tile the target stays
    // empty.
    if (values.hasShelfStateInfo && values.pastShelfOrientation == getCurrentIntergaceOrientation()) {
        m_shelfScrollView->setContentOffset(values.shelfContentOffset);
        target = values.activeShelfItemFrame;
    } else if (ShelfItemView* tile = tileForItem(item)) {
        m_shelfScrollView->scrollRectToVisible(tile->frame(), false);
        target = coverFrameIn(tile, m_bookOpenAnimationView.get());
    }
    m_lastCloseTarget = safeCloseTarget(target);
    if (values.alwaysInPortraitStatus)
        m_bookOpenAnimationView->bookCloseAnimationToFrameClassic(m_lastCloseTarget);
    else
        m_bookOpenAnimationView->bookCloseAnimationToFrame(m_lastCloseTarget);
    // After the close starts, the item is refreshed in its context without merging.
    if (item && item->managedObjectContext())
        item->managedObjectContext()->refreshObject(item, false);
}

void InkwardenViewController::bookCloseAnimationComplete()
{
    enableToolbarButtons();
    m_bookOpenAnimationView.reset(); // it leaves its superview itself
}

// Tiles.
std::shared_ptr<ShelfItemView> InkwardenViewController::makeTile(ShelfItem* item, const QRectF& frame)
{
    auto tile = std::make_shared<ShelfItemView>(frame, item);
    // Every tile reports to this controller and gets the app delegate.
    tile->setDelegate(this);
    tile->setAppDelegate(m_appDelegate);
    return tile;
}

int InkwardenViewController::indexOfTile(const ShelfItemView* tile) const
{
    for (size_t i = 0; i < m_shelfItems.size(); ++i) {
        if (m_shelfItems[i].get() == tile)
            return int(i);
    }
    return -1;
}

void InkwardenViewController::removeTile(ShelfItemView* tile)
{
    const int index = indexOfTile(tile);
    if (index < 0)
        return;
    // A strong copy keeps the tile alive while it leaves its superview and the vector; a tile not
    // in the vector is ignored.
    const std::shared_ptr<ShelfItemView> keep = m_shelfItems[size_t(index)];
    keep->setDelegate(nullptr);
    keep->removeFromSuperview();
    m_shelfItems.erase(m_shelfItems.begin() + index);
}

// Dragging.
ShelfAutoscroller& InkwardenViewController::autoscroller()
{
    if (!m_autoscroller)
        m_autoscroller = std::make_unique<ShelfAutoscroller>(Guard(this), nullptr);
    // The scroll view is set on every call, because restoreAfterFailedOpen can replace it.
    m_autoscroller->setScrollView(m_shelfScrollView.get());
    return *m_autoscroller;
}

ShelfItemView* InkwardenViewController::groupingModeTarget() const
{
    return dynamic_cast<ShelfItemView*>(m_groupingModeTarget.lock().get());
}

void InkwardenViewController::shelfItemStartedTracking(ShelfItemView* tile)
{
    // The dragged tile is drawn above the others.
    if (m_shelfScrollView)
        m_shelfScrollView->bringSubviewToFront(tile);
}

int InkwardenViewController::newPositionEstimateForShelfItem(ShelfItemView* tile) const
{
    return ShelfDragLayout::newPositionEstimate(tile->frame(), tile->home(), int(m_shelfItems.size()), grid());
}

void InkwardenViewController::shelfItemMoved(ShelfItemView* tile)
{
    // Autoscroll is checked before the early return, so it still runs when the tile is off the
    // visible area.
    autoscroller().maybeAutoscrollForThumb(tile);
    const int index = indexOfTile(tile);
    if (!m_shelfScrollView || index < 0 || !tile->frame().intersects(m_shelfScrollView->bounds()))
        return;
    m_groupingMode = false;
    QList<QRectF> frames;
    for (const auto& each : m_shelfItems)
        frames << each->frame();
    // Grouping is allowed only on the top shelf and only when the dragged tile is not a group.
    const bool groupingAllowed = !m_parentShelfItem && tile->shelfItemManagedObject()->type().value_or(0) != 2;
    const ShelfDragLayout::Decision decision
        = ShelfDragLayout::walk(frames, index, newPositionEstimateForShelfItem(tile), groupingAllowed);
    // Tiles the drag passed lose any grouping highlight.
    for (int passed : decision.passed)
        m_shelfItems[size_t(passed)]->hideGroupingMode();
    if (decision.kind == ShelfDragLayout::Decision::Reorder) {
        const std::shared_ptr<ShelfItemView> dragged = m_shelfItems[size_t(index)];
        m_shelfItems.erase(m_shelfItems.begin() + index);
        // The dragged tile moves to its new place in the order; repositionShelfItems then animates
        // the others and skips the dragged one.
        m_shelfItems.insert(m_shelfItems.begin() + decision.index, dragged);
    } else if (decision.kind == ShelfDragLayout::Decision::Grouping) {
        ShelfItemView* target = m_shelfItems[size_t(decision.index)].get();
        tile->makeSmallerSize();
        target->showGroupingMode();
        m_groupingMode = true;
        // The target is held weakly, so a target that leaves the shelf is read as none.
        m_groupingModeTarget = target->shared_from_this();
    }
    // The grouping flag is reset on every move, so moving off a target restores the tile's size
    // and clears the highlight.
    if (!m_groupingMode) {
        tile->makeBiggerSize();
        if (ShelfItemView* target = groupingModeTarget())
            target->hideGroupingMode();
    }
    if (decision.kind == ShelfDragLayout::Decision::Reorder)
        repositionShelfItems(true);
}

void InkwardenViewController::shelfItemStoppedTracking(ShelfItemView* tile)
{
    ShelfItemView* target = groupingModeTarget();
    // A drop groups only while the target and the tile are both still on the shelf and are
    // different tiles.
    if (m_groupingMode && target && target != tile && indexOfTile(target) >= 0 && indexOfTile(tile) >= 0)
        dropOntoGroupingTarget(tile, target);
    m_groupingMode = false;
    m_groupingModeTarget.reset();
    // Positions are saved on the next turn, after the drop's tile changes.
    RunLoop::main().performAfterDelay(this, 0, [this] { saveShelfItemPositions(); }, "saveShelfItemPositions");
    autoscroller().stop();
}

void InkwardenViewController::dropOntoGroupingTarget(ShelfItemView* tile, ShelfItemView* target)
{
    // Needs a store; a drop is only reached from a drag, and drags need loaded tiles.
    ShelfGrouping grouping(*store());
    ShelfItem* targetItem = target->shelfItemManagedObject();
    ShelfItem* dragged = tile->shelfItemManagedObject();
    if (targetItem->type().value_or(0) == 2) {
        // A full group refuses the tile, shows why, and leaves both tiles where they are.
        if (!ShelfGrouping::groupAcceptsDrop(targetItem)) {
            showRefusal("GroupMaxLimitError");
            target->hideGroupingMode();
            return;
        }
        grouping.addToGroup(targetItem, dragged);
        target->hideGroupingMode();
        target->applySettings();
        removeTile(tile);
    } else {
        // Two non-group items form a new group stamped with the run loop's current time.
        ShelfItem* group = grouping.makeGroup(targetItem, dragged, RunLoop::main().now());
        auto groupTile = makeTile(group, target->frame());
        // The group tile takes the target's index and frame before both old tiles go, so it
        // appears where the target was.
        m_shelfItems.insert(m_shelfItems.begin() + indexOfTile(target), groupTile);
        m_shelfScrollView->addSubview(groupTile);
        removeTile(target);
        removeTile(tile);
    }
    repositionShelfItems(true);
}

void InkwardenViewController::saveShelfItemPositions()
{
    if (!store())
        return;
    QList<ShelfItem*> shown;
    for (const auto& tile : m_shelfItems)
        shown << tile->shelfItemManagedObject();
    // The shown tiles' order is written into the level's numbering and committed.
    level().renumberKeepingShownOrder(shown);
    commit();
}

void InkwardenViewController::saveShelfItemPositions(ShelfItem* group)
{
    if (!store())
        return;
    // Renumbers every item of the given group's level, shown or not.
    ShelfLevel::renumber(ShelfLevel(*store(), group).allItems());
    commit();
}

// Edit actions.
PopoverController* InkwardenViewController::groupSettingsPopover() const
{
    return m_groupSettings->groupSettingsPopover();
}

void InkwardenViewController::shelfItemPasscodeSelected(ShelfItemView* tile)
{
    m_passcodes->presentPasscodeSettings(tile);
}

void InkwardenViewController::shelfItemDeleteSelected(ShelfItemView* tile)
{
    // Only notebooks can be deleted.
    if (tile->shelfItemManagedObject()->type().value_or(0) != 0)
        return;
    auto message = std::make_shared<SmartMessageView>(view()->bounds(), QStringLiteral("Deleting..."), SmartMessageView::SpinnerStyle);
    // The tag is how delayedDeleteNotebook finds the message again.
    message->setTag(kDeletionMessageTag);
    view()->setUserInteractionEnabled(false);
    view()->addSubview(message);
    // The message shows before the work starts.
    std::shared_ptr<View> keep = tile->shared_from_this();
    // The captured pointer keeps the tile alive until the deferred deletion runs.
    RunLoop::main().performAfterDelay(this, 0, [this, keep] { delayedDeleteNotebook(static_cast<ShelfItemView*>(keep.get())); },
        "delayedDeleteNotebook");
}

void InkwardenViewController::delayedDeleteNotebook(ShelfItemView* tile)
{
    Application* application = Application::instance();
    // The idle timer is off only while the deletion runs.
    if (application)
        application->setIdleTimerDisabled(true);
    const NotebookDeletion::Result result = store()
        ? NotebookDeletion::deleteNotebook(*store(), tile->shelfItemManagedObject())
        : NotebookDeletion::Result();
    if (application)
        application->setIdleTimerDisabled(false);
    auto* message = dynamic_cast<SmartMessageView*>(view()->viewWithTag(kDeletionMessageTag));
    // On failure the message goes and a refusal is shown; the tiles are left as they were.
    if (!result.deleted) {
        if (message)
            message->delayedDismiss();
        showDeletionFailed();
        return;
    }
    // The deletion also removed the group it was in, so the shelf goes back to the top level.
    if (result.groupDeleted) {
        m_parentShelfItem = nullptr;
        setActiveParentShelfItem(nullptr);
    }
    removeTile(tile);
    saveShelfItemPositions();
    repositionShelfItems(true);
    loadShelfItems();
    if (message)
        message->dismissAfterInterval(float(kDeletionMessageSeconds), this);
}

void InkwardenViewController::showDeletionFailed()
{
    showRefusal("NotebookNotDeleted");
}

void InkwardenViewController::shelfItemMoveToMainShelfSelected(ShelfItemView* tile)
{
    if (!store())
        return;
    // A true result means the shelf goes back to the top level.
    if (ShelfGrouping(*store()).moveToMainShelf(tile->shelfItemManagedObject())) {
        m_parentShelfItem = nullptr;
        setActiveParentShelfItem(nullptr);
    }
    loadShelfItems();
    saveShelfItemPositions();
    repositionShelfItems(true);
}

void InkwardenViewController::ungroup(ShelfItemView* tile)
{
    if (!store() || !tile || indexOfTile(tile) < 0)
        return;
    ShelfGrouping grouping(*store());
    ShelfItem* item = tile->shelfItemManagedObject();
    // Ungrouping is refused when the children would not fit on the level.
    if (!grouping.ungroupFits(item)) {
        showRefusal("GroupMaxLimitErrorForUngroup");
        return;
    }
    // Keeps the group tile alive while its children take its place.
    const std::shared_ptr<View> keep = tile->shared_from_this();
    const QList<ShelfItem*> children = grouping.ungroup(item);
    const int at = indexOfTile(tile);
    for (int i = 0; i < children.size(); ++i) {
        auto child = makeTile(children[i], tile->frame());
        // The children are inserted in order from the group's index and fly out from its frame.
        // With a group at index 3 and two children, they take 3 and 4 and the group tile, now at
        // 5, is removed.
        m_shelfItems.insert(m_shelfItems.begin() + at + i, child);
        m_shelfScrollView->addSubview(child);
    }
    removeTile(tile);
    saveShelfItemPositions();
    repositionShelfItems(true);
}
