#pragma once
// The zoom panel's settings popover: the zoom factor on a ladder of 1.5, 2.0, 2.5 and 3.0, the
// line spacing with keys that repeat while held, and the side of the panel its pan keys sit on.
// Each change is stored (the factor and the spacing on the open notebook, the key side in the
// settings record), committed and reported to the delegate, the zoom panel.
//
// A held line-spacing key changes the spacing by 1 at once, then after 1.0 s by 5 every 0.1 s.
// The repeat runs on one timer, restarted by every press and stopped when the key is let go, its
// touch is cancelled, the popover leaves the screen or the controller goes: a quick second press
// never runs two repeats.
#include "desk/ZoomSettingsViewControllerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewController.h"

#include <cstdint>
#include <memory>
#include <vector>

class Button;
class Control;
class DataServices;
class Label;
class SegmentedControl;
class ShelfItem;
class TableViewCell;
class Timer;

class ZoomSettingsViewController : public TableViewController {
    Q_OBJECT
public:
    static constexpr double kWidth = 300, kRowHeight = 50;
    static constexpr int kMinLineHeight = 15, kMaxLineHeight = 500;
    static constexpr double kRepeatDelay = 1.0, kRepeatInterval = 0.1;
    static constexpr int kRepeatFactor = 5;
    enum Row { ZoomFactorRow = 0, LineSpacingRow = 1, ButtonsPositionRow = 2 };

    // Commits through `services`; the notebook is the open one (not owned, may be set later).
    ZoomSettingsViewController(DataServices& services, ShelfItem* shelfItem = nullptr);
    ~ZoomSettingsViewController() override;

    // The factor one step down (direction < 0) or up from `factor`, on the ladder; a factor
    // between its rungs snaps to the next one in that direction.
    static float steppedZoomFactor(float factor, int direction);

    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    ZoomSettingsViewControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ZoomSettingsViewControllerDelegate* delegate) { m_delegate = delegate; }

    Label* zoomFactorLabel() const { return m_zoomFactorLabel.get(); }
    Label* lineHeightLabel() const { return m_lineHeightLabel.get(); }
    // step < 0: the left key.
    Button* zoomFactorButton(int step) const { return step < 0 ? m_factorKeys[0].get() : m_factorKeys[1].get(); }
    Button* lineHeightButton(int step) const { return step < 0 ? m_lineKeys[0].get() : m_lineKeys[1].get(); }
    SegmentedControl* buttonsPositionControl() const { return m_positionControl.get(); }
    TableViewCell* cellAt(int row) const;
    bool buttonDepressed() const { return m_buttonDepressed; }
    int32_t offset() const { return m_offset; }
    bool repeatScheduled() const;

    void zoomFactorButtonAction(Control* sender);
    void lineHeightButtonAction(Control* sender);
    void lineHeightButtonReleasedAction(Control* sender);
    void autoLineHeightChangeTimerFired();
    void adjustLineHeight(int32_t step);
    void zoomButtonPositionChangedAction(Control* sender);

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    int tableViewNumberOfRowsInSection(TableView* tableView, int section) override;
    std::shared_ptr<TableViewCell> tableViewCellForRowAtIndexPath(
        TableView* tableView, const IndexPath& indexPath) override;
    std::optional<double> tableViewHeightForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath) override;

private:
    void buildCells();
    std::shared_ptr<TableViewCell> makeRow(const char* titleKey);
    std::shared_ptr<Button> makeKey(TableViewCell* cell, double x, int tag);
    std::shared_ptr<Label> makeValueLabel(TableViewCell* cell);
    void refreshLabels();
    int storedLineHeight() const;
    void stopRepeat();
    void commit();

    DataServices& m_services;
    ShelfItem* m_shelfItem = nullptr;
    DelegatePointer<ZoomSettingsViewControllerDelegate> m_delegate;
    std::vector<std::shared_ptr<TableViewCell>> m_cells;
    std::shared_ptr<Label> m_zoomFactorLabel, m_lineHeightLabel;
    std::shared_ptr<Button> m_factorKeys[2], m_lineKeys[2];
    std::shared_ptr<SegmentedControl> m_positionControl;
    std::shared_ptr<Timer> m_repeatTimer;
    bool m_buttonDepressed = false;
    int32_t m_offset = 0;
};
