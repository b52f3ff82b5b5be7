#pragma once
// The user-guide reader: the guide's PDF as the pages of a notebook in portrait, turned with the
// desk's page curl, under a bar with back to the shelf and a list of the pages. It remembers its
// page in the guide item's currentPageIndex (when the list opens, when it leaves and when the
// application saves its state; turning alone writes nothing).
//
// On a desktop, Page Down and Page Up (and the arrow keys) turn the page as a tap in the curl's
// strips does, whenever such a tap would be taken.
//
// Pages are counted in signed integers: pages 0 to 16 exist, anything else has no picture. A
// stored index outside them opens the nearest page. A guide file that is missing or cannot be
// read shows a message on the page instead of empty paper, and nothing turns.
#include "core/ui_common/SmartMessageDelegate.h"
#include "desk/LeavesViewDelegate.h"
#include "platform/ui/KeyCommands.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "platform/ui/ViewController.h"
#include "shelf/UserGuidePageListDelegate.h"
#include "shelf/UserGuideToolbarTarget.h"

#include <QImage>
#include <QString>
#include <memory>

class DataServices;
class DesktopView;
class ImageView;
class Label;
class LeavesView;
class ManagedObjectContext;
class PageView;
class PopoverController;
class ShelfItem;
class UserGuideDocument;
class UserGuideHost;
class UserGuideToolbarView;
class View;

class UserGuideViewController : public ViewController,
                                public LeavesViewDelegate,
                                public PopoverControllerDelegate,
                                public UserGuidePageListDelegate,
                                public SmartMessageDelegate,
                                public UserGuideToolbarTarget {
    Q_OBJECT
public:
    static constexpr int kNumberOfPages = 17;
    static constexpr const char* kPaperTheme = "48781aaf-a45c-4b89-bd1b-b4c0a0c269de";
    static constexpr const char* kCoverTheme = "1d9e5935-ec6e-4762-89f2-04860056b5e1";
    static constexpr double kPageMessageDuration = 0.5;

    // The store the guide item lives in is `services`' (the application's).
    explicit UserGuideViewController(DataServices& services);
    ~UserGuideViewController() override;

    // Puts a guide item on the main shelf at `order` (the program's first start); commits nothing.
    static ShelfItem* insertGuideItem(ManagedObjectContext* context, double order);

    // Not owned; set before the view loads.
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    UserGuideHost* host() const { return m_host; }
    void setHost(UserGuideHost* host) { m_host = host; }
    // The PDF to read: the bundle's "UserGuide.pdf" unless set before the view loads.
    void setDocumentPath(const QString& path) { m_documentPath = path; }

    // The page shown goes to the item, and the store commits.
    void saveNotebookState();
    // The picture of page `index` at the screen's scale; none outside 0..16.
    QImage getImageForPage(int index);
    // The whole page (paper, picture, footer) as the curl's leaf shows it.
    QImage getPageSnapshot(const QImage& image, int pageIndex);

    // The screen's parts, for the application and tests.
    DesktopView* desktopView() const { return m_desktopView.get(); }
    PageView* onScreenPageView() const { return m_onScreenPageView.get(); }
    LeavesView* pageCurlView() const { return m_pageCurlView.get(); }
    UserGuideToolbarView* userGuideToolbarView() const { return m_userGuideToolbarView.get(); }
    PopoverController* pageListPopover() const { return m_pageListPopover.get(); }
    // The message shown in place of an unreadable guide (null while the guide reads).
    Label* unavailableMessageLabel() const { return m_unavailableMessageLabel.get(); }
    bool isGuideReadable() const;
    QImage previousPageImage() const { return m_previousPageImage; }
    QImage currentPageImage() const { return m_currentPageImage; }
    QImage nextPageImage() const { return m_nextPageImage; }
    bool justTurnedNext() const { return m_justTurnedNext; }

    // A page key pressed in the window; false when it turns nothing (not a page key, the reader
    // not in front or not taking touches).
    bool performKeyCommand(int key, Qt::KeyboardModifiers modifiers);

    void loadView() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
    void willAnimateRotationToInterfaceOrientation(int orientation, double duration) override;
    void didRotateFromInterfaceOrientation(int fromOrientation) override;

    // LeavesViewDelegate.
    void leavesViewInitiatedTurnToPageAtIndex(LeavesView* view, uint32_t pageIndex) override;
    void leavesViewDidTurnToPageAtIndex(LeavesView* view, uint32_t pageIndex) override;
    void leavesViewNoPreviousPageTriggered(LeavesView* view) override;
    void leavesViewNoNextPageTriggered(LeavesView* view) override;

    // The top bar.
    void backToShelfButtonAction() override;
    void thumbnailsButtonAction() override;

    void pageSelectedFromPageList(int pageIndex) override;
    void popoverControllerDidDismissPopover(PopoverController* popover) override;
    void smartMessageDismissed(SmartMessageView* messageView) override;

private:
    void correctThemes();
    void buildPageContainer();
    void buildBars();
    void openStoredPage();
    void showPage(int index, const QImage& image);
    void showUnavailableMessage();
    void showPageMessage(const char* key);
    void presentPageList();
    void delayedBackToShelfButtonAction();
    void commit();
    int currentIndex() const;
    QSizeF drawingSize() const;

    DataServices& m_services;
    ShelfItem* m_shelfItem = nullptr;
    UserGuideHost* m_host = nullptr;
    QString m_documentPath;
    std::unique_ptr<UserGuideDocument> m_document;
    std::shared_ptr<DesktopView> m_desktopView;
    std::shared_ptr<View> m_coverContainerView;
    std::shared_ptr<PageView> m_onScreenPageView;
    std::shared_ptr<PageView> m_offScreenPageView;
    std::shared_ptr<LeavesView> m_pageCurlView;
    std::shared_ptr<ImageView> m_toolbarImageView;
    std::shared_ptr<UserGuideToolbarView> m_userGuideToolbarView;
    std::shared_ptr<Label> m_unavailableMessageLabel;
    std::unique_ptr<PopoverController> m_pageListPopover;
    QImage m_previousPageImage;
    QImage m_currentPageImage;
    QImage m_nextPageImage;
    bool m_justTurnedNext = false;
    bool m_leaving = false;
    KeyCommands m_keyCommands;
};
