#pragma once
// One tile of the shelf: a notebook's cover with its title and a details line, the user guide,
// or a group shown as a stack of up to three covers with a coloured label and a caption. In edit
// mode it shows its buttons (delete, edit, passcode, move to the main shelf). Its DragTracker
// turns touches into taps, long touches and drags, which it tells its delegate.
// The tile does not clip: the details line and the group caption hang below its bottom edge.
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "shelf/ShelfAppDelegate.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/ui/DragTracker.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "platform/ui/View.h"
#include "shelf/PINControllerDelegate.h"
#include "shelf/ShelfItemHolder.h"
#include "shelf/ShelfItemTile.h"
#include "shelf/ShelfItemViewDelegate.h"

#include <QString>
#include <memory>

class ActionSheet;
class AdjustableLabel;
class Button;
class ImageView;
class Label;
class PopoverController;
class ShelfItem;

class ShelfItemView : public View,
                      public ActionSheetDelegate,
                      public ShelfItemHolder,
                      public ShelfItemTile,
                      public PINControllerDelegate,
                      public PopoverControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kDeleteSheetTag = 1;
    static constexpr int kMoveSheetTag = 2;

    ShelfItemView(const QRectF& frame, ShelfItem* item);
    ~ShelfItemView() override;

    // Styling from the item, the edit buttons, and the shelf theme's colours.
    void applySettings() override;
    void applyButtonSettings();
    void applyShelfTheme();

    ShelfItem* shelfItemManagedObject() const override { return m_item; }
    ShelfItemViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(ShelfItemViewDelegate* delegate) { m_delegate = delegate; }
    // Where action sheets are recorded (not owned).
    void setAppDelegate(ShelfAppDelegate* appDelegate) { m_appDelegate = appDelegate; }

    bool editMode() const { return m_editMode; }
    void setEditMode(bool editMode);
    QRectF home() const { return m_home; }
    void setHome(const QRectF& home) { m_home = home; }
    bool dragging() const { return m_drag.isDragging(); }
    QPointF touchLocation() const { return m_drag.touchLocation(); }
    QString postAuthenticationAction() const { return m_postAuthenticationAction; }

    ImageView* shelfItemImage() const { return m_shelfItemImage.get(); }
    AdjustableLabel* titleLabel() const { return m_titleLabel.get(); }
    Label* subTitleLabel() const { return m_subTitleLabel.get(); }
    // Made when first needed: the badge for an item with a passcode, the buttons for edit mode,
    // the highlight for grouping; null until then.
    ImageView* passcodeImage() const { return m_passcodeImage.get(); }
    ImageView* groupNapkinImage() const { return m_groupNapkinImage.get(); }
    Label* groupTitle() const { return m_groupTitle.get(); }
    ImageView* cover1() const { return m_cover1.get(); }
    ImageView* cover2() const { return m_cover2.get(); }
    ImageView* groupingBackgroundImage() const { return m_groupingBackground.get(); }
    Button* deleteButton() const { return m_deleteButton.get(); }
    Button* editButton() const { return m_editButton.get(); }
    Button* passButton() const { return m_passButton.get(); }
    Button* moveButton() const { return m_moveButton.get(); }
    ActionSheet* confirmationSheet() const { return m_sheet.get(); }

    // Movement and look during drags.
    void goHome();
    void moveByOffset(double dx, double dy);
    void makeBiggerSize();
    void makeSmallerSize();
    void backToNormalSize();
    void showGroupingMode();
    void hideGroupingMode();

    // The edit buttons; edit, delete and move ask for the item's passcode first.
    void editButtonAction();
    void deleteButtonAction();
    void passButtonAction();
    void moveButtonAction();
    // True when the item has a passcode: the keypad shows from the button and the action waits.
    bool authenticateIfNeeded(Button* button);
    // The keypad's answers.
    void pinSet(PINController*) override { }
    void pinVerified(PINController* controller) override;
    void pinCanceled(PINController*) override { }
    void pinReset(PINController* controller) override;
    PopoverController* pinPopover() const { return m_pinPopover.get(); }
    void popoverControllerDidDismissPopover(PopoverController* popover) override;

    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;
    void shelfDidRotate();

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    void buildSubviews();
    void makeButtons();
    void makeGroupingBackground();
    std::shared_ptr<Button> makeButton(const QRectF& frame, const char* image, void (ShelfItemView::*action)());
    void styleNotebook();
    void styleGroup();
    void makeGroupViews();
    QString detailsText();
    void runPostAuthenticationAction(const QString& action);
    void postAuthenticationEditAction();
    void postAuthenticationDeleteAction();
    void postAuthenticationMoveAction();
    void showConfirmation(const char* titleKey, const char* buttonKey, int tag, Button* from);
    void dismissPinPopover();
    DragTracker::Handlers dragHandlers();
    void endDrag();
    void setCoverScale(double scale, bool badgeToo);
    void setDecorationAlpha(double alpha);

    ShelfItem* m_item;
    DelegatePointer<ShelfItemViewDelegate> m_delegate;
    DelegatePointer<ShelfAppDelegate> m_appDelegate;
    QRectF m_home;
    bool m_editMode = false;
    QString m_postAuthenticationAction;

    std::shared_ptr<ImageView> m_shelfItemImage;
    std::shared_ptr<AdjustableLabel> m_titleLabel;
    std::shared_ptr<Button> m_deleteButton;
    std::shared_ptr<Button> m_editButton;
    std::shared_ptr<Button> m_passButton;
    std::shared_ptr<Button> m_moveButton;
    std::shared_ptr<ImageView> m_groupingBackground;
    std::shared_ptr<ImageView> m_groupNapkinImage;
    std::shared_ptr<ImageView> m_passcodeImage;
    std::shared_ptr<Label> m_groupTitle;
    std::shared_ptr<Label> m_subTitleLabel;
    std::shared_ptr<ImageView> m_cover1;
    std::shared_ptr<ImageView> m_cover2;
    std::shared_ptr<ActionSheet> m_sheet;
    std::unique_ptr<PopoverController> m_pinPopover;
    NotificationCenter::Registration m_rotation;
    DragTracker m_drag;
};
