#pragma once
// The desk as the application's screen: a DeskScreen whose root view holds the desk's own
// (DeskViewController, a child controller that hears every appearance and rotation call), and
// the DeskHost that answers the desk from the application delegate. The desk thus knows nothing
// of the application layer above it.
#include "platform/foundation/DelegatePointer.h"
#include "app/DeskScreen.h"
#include "desk/DeskHost.h"
#include "desk/NotebookSettingsScreens.h"

#include <memory>

class DeskViewController;
class InkwardenAppDelegate;

class ApplicationDesk : public DeskScreen, public DeskHost {
    Q_OBJECT
public:
    // Answers go to `delegate` (the running application's when null).
    explicit ApplicationDesk(InkwardenAppDelegate* delegate = nullptr);
    ~ApplicationDesk() override;

    DeskViewController* desk() const { return m_desk.get(); }
    // The shelf's screens the desk's settings push (paper categories, orientation).
    static NotebookSettingsScreens notebookSettingsScreens();

    // DeskScreen.
    void setShelfItemManagedObject(ShelfItem* item) override;
    ShelfItem* shelfItemManagedObject() const override;
    void normalizeDeskMode() override;
    // Inside the call: the page stored, then the loaders and the page writer waited for.
    void saveNotebookState(bool inBackground) override;
    bool hasUnsavedPage() override;
    void showMultitaskingGesturesWarning() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int orientation) const override;
    std::vector<ViewController*> childViewControllersForForwarding() const override;

    // DeskHost.
    void setBookClosingOrientation(bool isInverted, bool alwaysInPortrait) override;
    void setPageImageForBookClosing(const QImage& image) override;
    std::shared_ptr<ViewController> makeFinder(
        ShelfItem* notebook, int currentPage, const QImage& currentPageThumbnail) override;
    void removeSearchCache(const QString& notebookKey) override;
    void switchToShelf() override;
    void dismissVisibleActionSheet() override;
    void setVisibleActionSheet(ActionSheet* sheet) override;
    std::shared_ptr<View> makeSocialPostingSheet(const QRectF& frame, const QImage& picture) override;
    // The microblog account of the data root's service settings and credential store.
    bool canSendTweet() override;
    std::shared_ptr<TweetComposeViewController> makeTweetComposer() override;

private:
    InkwardenAppDelegate* appDelegate() const;

    DelegatePointer<InkwardenAppDelegate> m_delegate;
    std::shared_ptr<DeskViewController> m_desk;
};
