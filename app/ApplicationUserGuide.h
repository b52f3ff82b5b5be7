#pragma once
// The user-guide reader as the application's screen: a UserGuideScreen whose root view holds the
// reader's own (UserGuideViewController, a child that hears every appearance and rotation call),
// and the UserGuideHost that answers the reader from the application delegate.
#include "platform/foundation/DelegatePointer.h"
#include "app/UserGuideScreen.h"
#include "shelf/UserGuideHost.h"

#include <memory>

class InkwardenAppDelegate;
class UserGuideViewController;

class ApplicationUserGuide : public UserGuideScreen, public UserGuideHost {
    Q_OBJECT
public:
    // Answers go to `delegate` (the running application's when null).
    explicit ApplicationUserGuide(InkwardenAppDelegate* delegate = nullptr);
    ~ApplicationUserGuide() override;

    UserGuideViewController* reader() const { return m_reader.get(); }

    // UserGuideScreen.
    void setShelfItemManagedObject(ShelfItem* item) override;
    ShelfItem* shelfItemManagedObject() const override;
    void saveNotebookState() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    std::vector<ViewController*> childViewControllersForForwarding() const override;

    // UserGuideHost.
    void setAlwaysInPortraitStatus(bool alwaysInPortrait) override;
    void switchToShelfFromUserGuide() override;

private:
    InkwardenAppDelegate* appDelegate() const;

    DelegatePointer<InkwardenAppDelegate> m_delegate;
    std::shared_ptr<UserGuideViewController> m_reader;
};
