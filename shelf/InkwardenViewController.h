#pragma once
// The shelf screen: the user's notebooks and groups as tiles in a grid, one level at a time (the
// main shelf or the inside of one group), in the user's order, filtered by a title search above
// the first row; a toolbar with the title and the Back, Options, New and Edit buttons. Opening a
// notebook hands the shelf's state to the application delegate and switches to the desk; a new
// shelf built when the notebook closes comes back to the same place.
#include "platform/foundation/DelegatePointer.h"
#include "shelf/ShelfAppDelegate.h"
#include "core/ui_common/SmartMessageDelegate.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "platform/ui/ViewController.h"
#include "shelf/AddNotebookViewDelegate.h"
#include "shelf/BookOpenAnimationViewDelegate.h"
#include "shelf/ShelfGrid.h"
#include "shelf/ShelfItemViewDelegate.h"
#include "shelf/ShelfSettingsViewControllerDelegate.h"

#include <QRectF>
#include <functional>
#include <memory>
#include <vector>

class ActionLabel;
class ApplicationDefaults;
class DataServices;
class AddNotebookView;
class BookOpenAnimationView;
class ImageView;
class LabeledButton;
class PopoverController;
class ShelfAutoscroller;
class ShelfItem;
class ShelfItemView;
class ShelfGroupSettingsController;
class ShelfLevel;
class ShelfPasscodeController;
class ShelfScrollView;
class SmartMessageView;
class StoreStack;

class InkwardenViewController : public ViewController,
                                public ShelfItemViewDelegate,
                                public SmartMessageDelegate,
                                public BookOpenAnimationViewDelegate,
                                public PopoverControllerDelegate,
                                public AddNotebookViewDelegate,
                                public ShelfSettingsViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kMaxItemsOnLevel = 100;
    static constexpr int kNotebookSheetTag = 786;
    static constexpr int kDeletionMessageTag = 999;
    static constexpr double kDeletionMessageSeconds = 0.5;
    static constexpr double kRefusalSeconds = 2.0;
    static constexpr double kHiddenSearchOffset = 44;
    // The loading box over the opened book shows only when opening takes this long.
    static constexpr double kLoadingMessageDelay = 0.3;
    static constexpr double kLoadingMessageFadeIn = 0.2;

    // `services`: the store and settings the shelf reads and commits (the application's own, or a
    // test's). `appDelegate` is not owned; without one nothing is handed over and nothing opens.
    explicit InkwardenViewController(DataServices& services, ShelfAppDelegate* appDelegate = nullptr);
    ~InkwardenViewController() override;

    void loadView() override;
    void loadShelfItems();
    void repositionShelfItems(bool animated);
    QRectF frameForIndex(int index) const;
    ShelfGrid grid() const;

    // Levels.
    void showGroup(ShelfItemView* tile);
    ShelfItem* parentShelfItem() const { return m_parentShelfItem; }

    // Toolbar.
    void backButtonAction();
    void editButtonAction();
    void optionsButtonAction();
    void addButtonAction();
    void enableToolbarButtons();
    void disableToolbarButtons();
    void textFieldDidChange();

    // Rotation.
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

    // The notebook sheet: shown over the whole view by New (no item) and by a tile's edit action
    // (the item). A presenter set here replaces the shelf's own (tests record with it).
    using NotebookSheetPresenter = std::function<void(InkwardenViewController&, ShelfItem* item)>;
    void setNotebookSheetPresenter(NotebookSheetPresenter presenter) { m_sheetPresenter = std::move(presenter); }
    void presentNotebookSheet(ShelfItem* item);
    // The sheet on screen (tag kNotebookSheetTag), none when it has gone.
    AddNotebookView* notebookSheet();
    // The sheet's answers (the sheet is removed from the view).
    void addNotebookViewClosed(AddNotebookView* sheet) override;
    void addNotebookViewShelfItemAdded(AddNotebookView* sheet, ShelfItem* item) override;
    void addNotebookViewShelfItemUpdated(AddNotebookView* sheet, ShelfItem* item) override;
    void shelfItemEditSelected(ShelfItemView* tile) override;

    // Shelf options' answers.
    PopoverController* settingsPopover() const { return m_settingsPopover.get(); }
    void shelfSettingsViewControllerShelfThemeChanged() override;
    void shelfSettingsViewControllerShowUserguide() override;
    void shelfSettingsViewControllerShowHideDateChanged() override;

    // Opening and closing notebooks.
    void shelfItemWasTapped(ShelfItemView* tile) override;
    std::optional<bool> shelfItemCanMove(ShelfItemView* tile) override;
    // The passcode flow (ShelfPasscodeController): a locked item asks for its passcode first; a
    // verified passcode continues with the keypad's tile.
    ShelfPasscodeController& passcodes() const { return *m_passcodes; }
    void continueAfterPasscode(ShelfItemView* tile);
    PopoverController* pinPopover() const;
    void popoverControllerDidDismissPopover(PopoverController* popover) override;
    void showNotebook(ShelfItemView* tile);
    void bookOpenAnimationComplete() override;
    void delayedBookOpenAnimationComplete();
    void prepareForBookCloseAnimation(ShelfItem* item);
    void bookCloseAnimationForShelfItem(ShelfItem* item);
    void bookCloseAnimationComplete() override;
    int bookOpenAnimationGetCurrentOrientation() override { return interfaceOrientation(); }
    BookOpenAnimationView* bookOpenAnimationView() const { return m_bookOpenAnimationView.get(); }
    // 4 in landscape, else 1.
    int getCurrentIntergaceOrientation() const;
    // Where the closing book lands: never an empty rectangle.
    QRectF lastBookCloseTarget() const { return m_lastCloseTarget; }

    void smartMessageDismissed(SmartMessageView* messageView) override;

    // Dragging tiles: the others move out of the way, holding one over another on the main shelf
    // offers a group, the shelf scrolls near its edges, and a drop stores the order 0..n-1.
    void shelfItemStartedTracking(ShelfItemView* tile) override;
    void shelfItemTouchedForLong(ShelfItemView*) override { }
    void shelfItemMoved(ShelfItemView* tile) override;
    void shelfItemStoppedTracking(ShelfItemView* tile) override;
    int newPositionEstimateForShelfItem(ShelfItemView* tile) const;
    // Every item of the shown level 0..n-1: the tiles in their order, items a search hides in
    // their places; commits.
    void saveShelfItemPositions();
    // Every item of the level inside `group` (the main shelf for none) 0..n-1 in stored order.
    void saveShelfItemPositions(ShelfItem* group);
    bool groupingMode() const { return m_groupingMode; }
    ShelfItemView* groupingModeTarget() const;
    ShelfAutoscroller& autoscroller();

    // The edit actions of the tiles and the settings popovers.
    void shelfItemDeleteSelected(ShelfItemView* tile) override;
    void delayedDeleteNotebook(ShelfItemView* tile);
    void shelfItemPasscodeSelected(ShelfItemView* tile) override;
    void shelfItemMoveToMainShelfSelected(ShelfItemView* tile) override;
    // A group's settings (ShelfGroupSettingsController); its ungroup request ungroups here.
    ShelfGroupSettingsController& groupSettings() const { return *m_groupSettings; }
    PopoverController* groupSettingsPopover() const;
    PopoverController* passwordSettingPopover() const;

    // Parts, for the screen's own tests and its owners.
    ShelfScrollView* shelfScrollView() const { return m_shelfScrollView.get(); }
    const std::vector<std::shared_ptr<ShelfItemView>>& shelfItems() const { return m_shelfItems; }
    ShelfItemView* tileForItem(ShelfItem* item) const;
    ActionLabel* titleLabel() const { return m_titleLabel.get(); }
    ImageView* toolbarImageView() const { return m_toolbarImageView.get(); }
    LabeledButton* addButton() const { return m_addButton.get(); }
    LabeledButton* editButton() const { return m_editButton.get(); }
    LabeledButton* backButton() const { return m_backButton.get(); }
    LabeledButton* optionsButton() const { return m_optionsButton.get(); }
    QString searchText() const;
    void setSearchText(const QString& text);

private:
    StoreStack* store() const;
    ApplicationDefaults* appDefaults() const;
    void commit();
    ShelfLevel level() const;
    void buildScrollView();
    void buildToolbar();
    std::shared_ptr<LabeledButton> makeToolbarButton(const QRectF& frame, const char* captionKey);
    // The toolbar buttons' pictures in the current shelf theme's colours.
    void applyToolbarButtonArt();
    void updateToolbarTitle();
    void setActiveParentShelfItem(ShelfItem* group);
    void showRefusal(const char* key);
    void removeTiles();
    QRectF coverFrameIn(ShelfItemView* tile, View* view);
    std::shared_ptr<BookOpenAnimationView> makeBookAnimation(ShelfItem* item, bool alwaysInPortrait);
    void dismissSettingsPopover();
    void removeNotebookSheet(AddNotebookView* sheet);
    QRectF safeCloseTarget(const QRectF& target);
    void restoreAfterFailedOpen();
    void openItem(ShelfItemView* tile);
    std::shared_ptr<ShelfItemView> makeTile(ShelfItem* item, const QRectF& frame);
    int indexOfTile(const ShelfItemView* tile) const;
    void removeTile(ShelfItemView* tile);
    void dropOntoGroupingTarget(ShelfItemView* tile, ShelfItemView* target);
    // The group's children take its place on the main shelf, unless they do not fit there.
    void ungroup(ShelfItemView* tile);
    void showDeletionFailed();

    DataServices& m_services;
    DelegatePointer<ShelfAppDelegate> m_appDelegate;
    std::shared_ptr<ShelfScrollView> m_shelfScrollView;
    std::shared_ptr<ImageView> m_toolbarImageView;
    std::shared_ptr<ActionLabel> m_titleLabel;
    std::vector<std::shared_ptr<ShelfItemView>> m_shelfItems;
    std::shared_ptr<LabeledButton> m_addButton;
    std::shared_ptr<LabeledButton> m_editButton;
    std::shared_ptr<LabeledButton> m_backButton;
    std::shared_ptr<LabeledButton> m_optionsButton;
    std::shared_ptr<SmartMessageView> m_loadingMessage;
    std::shared_ptr<BookOpenAnimationView> m_bookOpenAnimationView;
    std::unique_ptr<ShelfPasscodeController> m_passcodes;
    std::unique_ptr<PopoverController> m_settingsPopover;
    std::unique_ptr<ShelfGroupSettingsController> m_groupSettings;
    bool m_groupingMode = false;
    std::weak_ptr<View> m_groupingModeTarget;
    std::unique_ptr<ShelfAutoscroller> m_autoscroller;
    // The sheet taken off the view lives to the end of the turn: it is the caller of its answers.
    std::shared_ptr<AddNotebookView> m_closedSheet;
    ShelfItem* m_parentShelfItem = nullptr;
    ShelfItem* m_openingItem = nullptr;
    QRectF m_lastCloseTarget;
    NotebookSheetPresenter m_sheetPresenter;
};
