#pragma once
// The desk's settings popover: the current page (paper, clearing it, tags, sending), the open
// notebook (read-only, default text font and size, orientation) and, while a smart pen is
// connected when it is made, the pen's calibration. Values are written to the notebook and page
// records and committed at once; what the desk must redraw goes to its delegate.
//
// In a read-only notebook the rows that change the page (paper, clear) are dimmed and refuse taps.
// A held font-size arrow repeats on one timer, which stops when the arrow is let go, the touch
// is cancelled, the list leaves the screen or the controller goes away.
#include "desk/NotebookSettingsScreens.h"
#include "desk/NotebookSettingsViewControllerDelegate.h"
#include "desk/PaperPickerViewDelegate.h"
#include "desk/SendViewControllerDelegate.h"
#include "page_objects/text/FontPickerViewControllerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

class ActionSheet;
class Button;
class Label;
class Page;
class ShelfItem;
class Switch;
class TableViewCell;
class Timer;

class NotebookSettingsViewController : public ViewController,
                                       public TableViewDataSource,
                                       public TableViewDelegate,
                                       public ActionSheetDelegate,
                                       public PaperPickerViewDelegate,
                                       public FontPickerViewControllerDelegate,
                                       public SendViewControllerDelegate {
    Q_OBJECT
public:
    static constexpr double kWidth = 400, kHeight = 600;
    static constexpr int kMinFontSize = 10, kMaxFontSize = 500;
    static constexpr double kRepeatDelay = 1.0, kRepeatInterval = 0.1;
    static constexpr int kRepeatFactor = 5;
    enum SheetTag { ApplyPaperSheet = 1, ClearPageSheet = 2, ClearPageWithTextSheet = 3 };
    enum Section { PageSection = 0, NotebookSection = 1, PenSection = 2 };
    enum PageRow { ChoosePaperRow = 0, ClearPageRow = 1, TagsRow = 2, SendPageRow = 3 };
    enum NotebookRow { ReadOnlyRow = 0, FontNameRow = 1, FontSizeRow = 2, OrientationRow = 3 };

    NotebookSettingsViewController(TableViewStyle style, bool penConnected, NotebookSettingsScreens screens = {});
    ~NotebookSettingsViewController() override;

    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    Page* pageManagedObject() const { return m_page; }
    void setPageManagedObject(Page* page) { m_page = page; }
    NotebookSettingsViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(NotebookSettingsViewControllerDelegate* delegate) { m_delegate = delegate; }
    QString selectedPaperTemplateGUID() const { return m_selectedPaperTemplateGUID; }
    // Whether a tweet can be sent now (asked by the send menu); none: it cannot.
    void setCanSendTweet(std::function<bool()> canSendTweet) { m_canSendTweet = std::move(canSendTweet); }

    // For the desk and tests.
    TableView* tableView();
    int sectionCount() const { return int(m_cells.size()); }
    TableViewCell* cellAt(int section, int row) const;
    Switch* readonlySwitch() const { return m_readonlySwitch.get(); }
    Label* tagsLabel() const { return m_tagsLabel.get(); }
    Label* fontNameLabel() const { return m_fontNameLabel.get(); }
    Label* fontSizeLabel() const { return m_fontSizeLabel.get(); }
    Button* fontSizeButton(int step) const { return step < 0 ? m_leftArrow.get() : m_rightArrow.get(); }
    ActionSheet* visibleSheet() const { return m_sheet.get(); }
    bool buttonDepressed() const { return m_buttonDepressed; }
    bool repeatScheduled() const;
    // Rows that change the page are off in a read-only notebook.
    bool rowEnabled(int section, int row) const;

    void readOnlyChangedAction();
    void lineHeightButtonAction(Control* sender);
    void lineHeightButtonReleasedAction(Control* sender);
    void autoFontSizeChangeTimerFired();
    void adjustFontSize(int32_t step);
    void refreshValues();
    void showClearPageSheet();

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }

    int numberOfSectionsInTableView(TableView* tableView) override;
    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    QString tableViewTitleForHeaderInSection(TableView* tableView, int section) override;
    std::optional<double> tableViewHeightForHeaderInSection(TableView* tableView, int section) override;
    void tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;
    // From the paper categories.
    void categoryPickerCategorySelected(ViewController* picker, const QString& categoryGUID);
    void paperTemplateSelected(const QString& paperGUID) override;
    void fontPickerViewControllerDidSelectFont(ViewController* sender, const Font& font) override;
    void fontPickerViewControllerDismiss(ViewController*) override { }
    // The send-page menu, shown only for a page that has been stored.
    void showSendPage();
    void sendPageViaTwitter() override;
    void sendPageViaFacebook() override;
    void sendPageViaEmail() override;

private:
    void buildCells(bool penConnected);
    void pushPaperCategories();
    void pushPageTags();
    std::shared_ptr<TableViewCell> makeRow(const char* textKey, const char* image, bool disclosure);
    std::shared_ptr<Label> makeValueLabel(const QRectF& frame, int alignment);
    void buildFontSizeControls(TableViewCell* cell);
    void markNotBuilt(TableViewCell* cell);
    void applyReadOnlyState();
    void showSheet(int tag, const QString& titleKey, const QStringList& otherKeys, View* in);
    void stopRepeat();
    void pushChooser(std::shared_ptr<ViewController> controller);
    void commit();
    bool readOnly() const;
    bool pageHasText() const;
    void deletePageText();

    TableViewStyle m_style;
    NotebookSettingsScreens m_screens;
    std::function<bool()> m_canSendTweet;
    ShelfItem* m_shelfItem = nullptr;
    Page* m_page = nullptr;
    DelegatePointer<NotebookSettingsViewControllerDelegate> m_delegate;
    QString m_selectedPaperTemplateGUID;
    std::vector<std::vector<std::shared_ptr<TableViewCell>>> m_cells;
    std::shared_ptr<Switch> m_readonlySwitch;
    std::shared_ptr<Label> m_tagsLabel, m_fontNameLabel, m_fontSizeLabel;
    std::shared_ptr<Button> m_leftArrow, m_rightArrow;
    std::shared_ptr<ActionSheet> m_sheet;
    std::shared_ptr<Timer> m_repeatTimer;
    bool m_buttonDepressed = false;
    int32_t m_offset = 0;
};
