#pragma once
// The shelf as the application delegate shows it: holds the shelf screen controller (a layer
// below the delegate) as its one child and answers the shelf's questions to the delegate
// (hand-over values, screen switches, the closing page image, the action sheet on screen).
//
// With INKWARDEN_QUIT_AFTER_SHELF_FRAME set, the program prints "shelf-frame-drawn" and quits
// once the first frame of the shelf has been drawn (for the start-up benchmark).
#include "platform/foundation/DelegatePointer.h"
#include "app/ShelfScreen.h"
#include "shelf/ShelfAppDelegate.h"

#include <memory>
#include <vector>

class InkwardenAppDelegate;
class InkwardenViewController;

class ApplicationShelfScreen : public ShelfScreen, public ShelfAppDelegate {
public:
    // `appDelegate` (not owned): the application's own when null.
    explicit ApplicationShelfScreen(InkwardenAppDelegate* appDelegate = nullptr);
    ~ApplicationShelfScreen() override;

    InkwardenViewController* shelf() const { return m_shelf.get(); }

    void loadView() override;
    void viewDidAppear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    std::vector<ViewController*> childViewControllersForForwarding() const override;
    void prepareForBookCloseAnimation(ShelfItem* item) override;
    void bookCloseAnimationForShelfItem(ShelfItem* item) override;

    ShelfHandOver shelfHandOver() const override;
    void setShelfHandOver(const ShelfHandOver& values) override;
    bool switchToDesk(ShelfItem* item) override;
    bool switchToUserGuide(ShelfItem* item) override;
    QImage takePageImageForBookClosing() override;
    void dismissVisibleActionSheet() override;
    void setVisibleActionSheet(ActionSheet* sheet) override;

private:
    InkwardenAppDelegate* appDelegate() const;
    void quitAfterFirstFrameIfAsked();

    DelegatePointer<InkwardenAppDelegate> m_appDelegate;
    std::shared_ptr<InkwardenViewController> m_shelf;
};
