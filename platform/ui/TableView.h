#pragma once
// A scroll view of rows in sections, plain or grouped, filled by a data source.
//
// Geometry, top to bottom: the table header view, then per section its header (a title, or the
// delegate's view), its rows and its footer, then the table footer view. Header and footer views
// get the table's width and keep their height. Row heights come from the delegate, else rowHeight.
// In the grouped style the rows stand in rounded groups inset kGroupedMargin points on each side
// (kWideGroupedMargin in tables wider than kWideGroupedWidth). Plain section headers stay at the
// top while their section scrolls under them.
//
// Cells exist for the visible rows only: rows scrolled out of view give their cells back to the
// reuse queue of their identifier (dequeueReusableCellWithIdentifier), unless someone else holds
// the cell (a controller that builds its cells once and hands the same one out every time); the
// table never destroys a cell, it only lets go of it.
//
// The data is read when the table first lays out or is first asked about its rows, and again after
// reloadData (which also clears the selection). Selection by touch: a touch on a cell highlights
// it (after the scroll view's content-touch delay), lifting the finger selects the row (the
// delegate may redirect or refuse it in willSelect) and the delegate hears didSelect; the row
// stays selected until deselected. Cells whose interaction is off take no touches and so are not
// selectable. selectRow and deselectRow from code tell the delegate nothing.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"
#include "platform/ui/IndexPath.h"
#include "platform/ui/ScrollView.h"

#include <QColor>
#include <QStringList>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class TableViewCell;

enum class TableViewStyle { Plain = 0, Grouped = 1 };
enum class TableViewScrollPosition { None = 0, Top = 1, Middle = 2, Bottom = 3 };
enum class TableViewCellSeparatorStyle { None = 0, SingleLine = 1 };

class TableView : public ScrollView {
    Q_OBJECT
public:
    static constexpr double kDefaultRowHeight = 44;
    static constexpr double kPlainHeaderHeight = 22;
    static constexpr double kGroupedTitleHeaderHeight = 36;
    static constexpr double kGroupedSpacing = 10;
    static constexpr double kGroupedMargin = 10;
    static constexpr double kWideGroupedMargin = 45;
    static constexpr double kWideGroupedWidth = 400;
    // The platform's background of grouped tables, for screens that look like one.
    static QColor groupTableViewBackgroundColor();
    static constexpr double kSectionIndexWidth = 30;

    explicit TableView(const QRectF& frame = QRectF(), TableViewStyle style = TableViewStyle::Plain);
    ~TableView() override;

    TableViewStyle style() const { return m_style; }

    // Not owned; each clears itself before it goes away. The delegate is the scroll view's too.
    TableViewDataSource* dataSource() const { return m_dataSource; }
    void setDataSource(TableViewDataSource* dataSource);
    TableViewDelegate* delegate() const { return m_tableDelegate; }
    void setDelegate(TableViewDelegate* delegate);

    double rowHeight() const { return m_rowHeight; }
    void setRowHeight(double height);
    TableViewCellSeparatorStyle separatorStyle() const { return m_separatorStyle; }
    void setSeparatorStyle(TableViewCellSeparatorStyle style);
    QColor separatorColor() const { return m_separatorColor; }
    void setSeparatorColor(const QColor& color);
    // Behind the rows, filling the visible area; a default one in the grouped style. Hiding it shows
    // the table's backgroundColor.
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableHeaderView() const { return m_tableHeaderView; }
    void setTableHeaderView(std::shared_ptr<View> view);
    std::shared_ptr<View> tableFooterView() const { return m_tableFooterView; }
    void setTableFooterView(std::shared_ptr<View> view);

    bool allowsSelection() const { return m_allowsSelection; }
    void setAllowsSelection(bool allows) { m_allowsSelection = allows; }
    // Editing here only decides whether taps select (this table shows no insert, delete or
    // reorder controls).
    bool isEditing() const { return m_editing; }
    void setEditing(bool editing) { m_editing = editing; }
    bool allowsSelectionDuringEditing() const { return m_allowsSelectionDuringEditing; }
    void setAllowsSelectionDuringEditing(bool allows) { m_allowsSelectionDuringEditing = allows; }

    // Reads the data again, drops the selection, and shows fresh cells at the next layout.
    void reloadData();
    int numberOfSections();
    int numberOfRowsInSection(int section);

    // A cell from the reuse queue of the identifier, or null.
    std::shared_ptr<TableViewCell> dequeueReusableCellWithIdentifier(const QString& identifier);
    // The cell shown for a visible row (null when the row is not visible).
    TableViewCell* cellForRowAtIndexPath(const IndexPath& indexPath);
    std::optional<IndexPath> indexPathForCell(const TableViewCell* cell) const;
    std::optional<IndexPath> indexPathForRowAtPoint(const QPointF& point);
    // In index-path order.
    std::vector<TableViewCell*> visibleCells();
    std::vector<IndexPath> indexPathsForVisibleRows();

    // In content coordinates; empty for rows and sections that do not exist.
    QRectF rectForRowAtIndexPath(const IndexPath& indexPath);
    QRectF rectForSection(int section);
    QRectF rectForHeaderInSection(int section);
    QRectF rectForFooterInSection(int section);

    // Brings the row to the position (None: the least move that shows it), clamped to the content.
    // Works before the table is shown, from the data and the current bounds.
    void scrollToRowAtIndexPath(const IndexPath& indexPath, TableViewScrollPosition position, bool animated);
    // Selects the row (nullopt: clears the selection), scrolling as asked (None: no scroll).
    void selectRowAtIndexPath(
        const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position);
    void deselectRowAtIndexPath(const IndexPath& indexPath, bool animated);
    std::optional<IndexPath> indexPathForSelectedRow() const { return m_selected; }

    // The index strip's titles as last read (empty: no strip); a touch on title i scrolls to the
    // section the data source names for it.
    QStringList sectionIndexTitles() const { return m_indexTitles; }
    // Where the strip is, in content coordinates (empty when there is none).
    QRectF sectionIndexRect() const;

    void layoutSubviews() override;
    bool shouldInterceptTouch(Touch* touch, View* view) override;

private:
    friend class TableViewCell;
    class SectionIndexView;
    class SectionTitleView;

    struct Section {
        double top = 0;
        double headerHeight = 0;
        double rowsTop = 0;
        std::vector<double> rowTops; // and one past the last row
        double footerTop = 0;
        double footerHeight = 0;
        QString headerTitle, footerTitle;
        std::shared_ptr<View> headerView, footerView; // the delegate's or our title views
        double bottom() const { return footerTop + footerHeight; }
    };

    void ensureData();
    void readData();
    bool isValid(const IndexPath& indexPath);
    double rowWidth() const;
    double groupedMargin() const;
    QRectF cellFrame(const IndexPath& indexPath);
    void tileCells();
    void placeCell(const IndexPath& indexPath, const std::shared_ptr<TableViewCell>& cell);
    void enqueue(std::shared_ptr<TableViewCell> cell);
    void layoutSupplementaryViews();
    void scrollToSectionIndex(int index);
    bool selectionAllowed() const;

    // From cells.
    void cellTouchBegan(TableViewCell* cell);
    void cellTouchEnded(TableViewCell* cell, bool inside);
    void cellTouchCancelled(TableViewCell* cell);
    void accessoryButtonTapped(TableViewCell* cell);

    TableViewStyle m_style;
    DelegatePointer<TableViewDataSource> m_dataSource;
    DelegatePointer<TableViewDelegate> m_tableDelegate;
    double m_rowHeight = kDefaultRowHeight;
    TableViewCellSeparatorStyle m_separatorStyle = TableViewCellSeparatorStyle::SingleLine;
    QColor m_separatorColor;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<View> m_tableHeaderView, m_tableFooterView;
    bool m_allowsSelection = true;
    bool m_editing = false;
    bool m_allowsSelectionDuringEditing = false;

    bool m_needsData = true;
    bool m_readingData = false;
    bool m_tiling = false;
    std::vector<Section> m_sections;
    QStringList m_indexTitles;
    std::map<IndexPath, std::shared_ptr<TableViewCell>> m_visible;
    std::map<QString, std::vector<std::shared_ptr<TableViewCell>>> m_reuse;
    std::optional<IndexPath> m_selected;
    std::shared_ptr<SectionIndexView> m_indexView;
    std::vector<std::shared_ptr<View>> m_shownSupplementary; // header/footer views in the table now
};
