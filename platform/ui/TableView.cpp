/*
 * Lays out a vertically scrolling table from a data source and delegate, and shows only the rows
 * in view as cells. readData turns their answers into Section records holding header and footer
 * heights and the top of each row. tileCells shows cells for rows intersecting the bounds and
 * sends the rest to per-identifier reuse queues. Reading is lazy: setters and reloadData set
 * m_needsData, and ensureData reads on the next query or layout, with m_readingData and m_tiling
 * guarding against re-entry from callbacks. layoutSubviews reads, tiles, then places the
 * background, the table header and footer, section title views and the index strip. Selection is
 * held as an index path and re-applied to whichever cell shows that row.
 */
#include "platform/ui/TableView.h"

#include "platform/ui/Event.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TableViewDataSource.h"
#include "platform/ui/TableViewDelegate.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {

// Cells kept per reuse identifier beyond what is shown.
constexpr size_t kReuseQueueLimit = 32;
// Upper bound on each index title's slot; fewer points are used when the strip is too short.
constexpr double kIndexItemHeight = 16;
constexpr double kIndexFontSize = 12;

const QColor kPlainSeparator(224, 224, 224);
const QColor kGroupedSeparator(171, 171, 171);
const QColor kGroupedBackground(215, 218, 224);
const QColor kGroupedTitle(76, 86, 108);
const QColor kIndexTitle(98, 108, 128);

// Turns NaN, infinities and values at or below zero into 0. For example, -5 gives 0 and 44 stays
// 44.
double nonNegative(double v)
{
    return std::isfinite(v) && v > 0 ? v : 0;
}

} // namespace

// ---------------------------------------------------------------------------------------------
// A section's title, as header or footer, in the style's look.

class TableView::SectionTitleView : public View {
public:
    SectionTitleView(QString title, bool header, TableViewStyle style, double margin)
        : m_title(std::move(title))
        , m_header(header)
        , m_style(style)
        , m_margin(margin)
    {
        setUserInteractionEnabled(false);
    }

    QString title() const { return m_title; }

    // The height the title needs in a table of this width (grouped footers wrap).
    static double heightFor(
        const QString& title, bool header, TableViewStyle style, double width, double margin)
    {
        // Plain headers and footers and grouped headers get fixed heights; only grouped footers
        // are measured.
        if (style == TableViewStyle::Plain)
            return kPlainHeaderHeight;
        if (header)
            return kGroupedTitleHeaderHeight;
        // Text width is the table width minus a margin and cell padding on each side, kept at
        // least 1 so the measurement never gets a zero or negative width. Then 8 points above and
        // below are added.
        const double textWidth = std::max(1.0, width - 2 * margin - 2 * TableViewCell::kPadding);
        return StringDrawing::sizeWithFont(title, footerFont(), QSizeF(textWidth, 0), LineBreakMode::WordWrap)
                   .height()
            + 2 * 8;
    }

protected:
    void paintContent(QPainter& painter, bool presentation) override
    {
        View::paintContent(painter, presentation);
        const QRectF b = bounds();
        painter.save();
        if (m_style == TableViewStyle::Plain) {
            QLinearGradient gradient(b.topLeft(), b.bottomLeft());
            // Plain titles sit on a vertical gradient bar with a 1-point line along its top.
            gradient.setColorAt(0, QColor(144, 159, 171));
            gradient.setColorAt(1, QColor(183, 191, 199));
            painter.fillRect(b, gradient);
            painter.fillRect(QRectF(b.left(), b.top(), b.width(), 1), QColor(165, 177, 186));
            const Font font = Font::boldSystemFontOfSize(18);
            // Centres one text line vertically, rounded to whole points, with 12 points of padding
            // on each side.
            const QRectF line(b.left() + 12, b.top() + std::round((b.height() - font.lineHeight()) / 2),
                b.width() - 24, font.lineHeight());
            // A translucent copy is drawn one point lower first, giving the white title a shadow.
            painter.setPen(QColor(0, 0, 0, 110));
            StringDrawing::drawInRect(
                painter, m_title, line.translated(0, 1), font, LineBreakMode::TailTruncation);
            painter.setPen(Qt::white);
            StringDrawing::drawInRect(painter, m_title, line, font, LineBreakMode::TailTruncation);
        } else if (m_header) {
            const Font font = Font::boldSystemFontOfSize(17);
            const double x = b.left() + m_margin + TableViewCell::kPadding;
            // Grouped header text sits 7 points above the view's bottom, inset equally on both
            // sides.
            const QRectF line(
                x, b.bottom() - 7 - font.lineHeight(), b.width() - 2 * (x - b.left()), font.lineHeight());
            painter.setPen(Qt::white);
            StringDrawing::drawInRect(
                painter, m_title, line.translated(0, 1), font, LineBreakMode::TailTruncation);
            painter.setPen(kGroupedTitle);
            StringDrawing::drawInRect(painter, m_title, line, font, LineBreakMode::TailTruncation);
        } else {
            const double x = b.left() + m_margin + TableViewCell::kPadding;
            // Starts 8 points down, matching the 8 points heightFor adds above the wrapped footer
            // text.
            const QRectF area(x, b.top() + 8, b.width() - 2 * (x - b.left()), b.height() - 8);
            painter.setPen(Qt::white);
            StringDrawing::drawInRect(painter, m_title, area.translated(0, 1), footerFont(),
                LineBreakMode::WordWrap, Qt::AlignHCenter);
            painter.setPen(kGroupedTitle);
            StringDrawing::drawInRect(
                painter, m_title, area, footerFont(), LineBreakMode::WordWrap, Qt::AlignHCenter);
        }
        painter.restore();
    }

private:
    static Font footerFont() { return Font::systemFontOfSize(15); }

    QString m_title;
    bool m_header;
    TableViewStyle m_style;
    double m_margin;
};

// ---------------------------------------------------------------------------------------------
// The section index strip at the right edge: a touch on a title (or sliding over them) scrolls to
// its section at once. The table lets its touches through without the content delay.

class TableView::SectionIndexView : public View {
public:
    explicit SectionIndexView(TableView* table)
        : m_table(table)
    {
    }

    void setTitles(const QStringList& titles)
    {
        m_titles = titles;
        update();
    }

    // Where title i lies: the titles are stacked from the middle of the strip.
    double itemHeight() const
    {
        const double room = bounds().height() - 2 * 4;
        // Example: a 400-point strip leaves 392 points of room. With 10 titles each slot is
        // min(16, 39.2) = 16; with 26 titles it is about 15.08.
        return m_titles.isEmpty() ? 0 : std::min(kIndexItemHeight, room / m_titles.size());
    }
    double firstTop() const
    {
        // Centres the stack of titles. With 10 slots of 16 in 400 points, the first top is (400 -
        // 160) / 2 = 120.
        return bounds().top() + std::round((bounds().height() - itemHeight() * m_titles.size()) / 2);
    }
    int indexAt(double y) const
    {
        if (m_titles.isEmpty() || itemHeight() <= 0)
            return -1;
        // Touches above or below the stack clamp to the first or last title, so sliding past the
        // ends keeps the edge section.
        return std::clamp(int(std::floor((y - firstTop()) / itemHeight())), 0, int(m_titles.size()) - 1);
    }

    void touchesBegan(const TouchSet& touches, Event*) override
    {
        m_pressed = true;
        update();
        // Cleared so the first touch of a press always scrolls, even to the section picked last
        // time.
        m_last = -1;
        follow(touches.first());
    }
    void touchesMoved(const TouchSet& touches, Event*) override { follow(touches.first()); }
    void touchesEnded(const TouchSet&, Event*) override { release(); }
    void touchesCancelled(const TouchSet&, Event*) override { release(); }

protected:
    void paintContent(QPainter& painter, bool presentation) override
    {
        View::paintContent(painter, presentation);
        const QRectF b = bounds();
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        if (m_pressed) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(QColor(0, 0, 0, 50));
            painter.drawRoundedRect(b.adjusted(4, 2, -4, -2), 11, 11);
        }
        const Font font = Font::boldSystemFontOfSize(kIndexFontSize);
        painter.setPen(kIndexTitle);
        const double h = itemHeight();
        for (int i = 0; i < m_titles.size(); ++i) {
            const QRectF item(
                b.left(), firstTop() + i * h + (h - font.lineHeight()) / 2, b.width(), font.lineHeight());
            StringDrawing::drawInRect(
                painter, m_titles[i], item, font, LineBreakMode::Clip, Qt::AlignHCenter);
        }
        painter.restore();
    }

private:
    void follow(Touch* touch)
    {
        const int i = indexAt(touch->locationInView(this).y());
        // Sliding within one title does not scroll again; a table already destroyed leaves m_table
        // null.
        if (i < 0 || i == m_last || !m_table)
            return;
        m_last = i;
        m_table->scrollToSectionIndex(i);
    }
    void release()
    {
        m_pressed = false;
        update();
    }

    // QPointer becomes null when the table is destroyed, so the strip never calls a deleted table.
    QPointer<TableView> m_table;
    QStringList m_titles;
    bool m_pressed = false;
    int m_last = -1;
};

// ---------------------------------------------------------------------------------------------
// Construction and settings

QColor TableView::groupTableViewBackgroundColor()
{
    return kGroupedBackground;
}

TableView::TableView(const QRectF& frame, TableViewStyle style)
    : ScrollView(frame)
    , m_style(style)
{
    // Bounces vertically even when the content is shorter than the view.
    setAlwaysBounceVertical(true);
    if (style == TableViewStyle::Grouped) {
        m_separatorColor = kGroupedSeparator;
        m_backgroundView = std::make_shared<View>(bounds());
        m_backgroundView->setBackgroundColor(kGroupedBackground);
        m_backgroundView->setUserInteractionEnabled(false);
        // Index 0 keeps the grouped background behind every cell and title view.
        insertSubview(m_backgroundView, 0);
    } else {
        m_separatorColor = kPlainSeparator;
        setBackgroundColor(Qt::white);
    }
}

TableView::~TableView() = default;

void TableView::setDataSource(TableViewDataSource* dataSource)
{
    m_dataSource = dataSource;
    reloadData();
}

void TableView::setDelegate(TableViewDelegate* delegate)
{
    m_tableDelegate = delegate;
    // The same object also serves as the scroll view's delegate.
    ScrollView::setDelegate(delegate);
    reloadData();
}

void TableView::setRowHeight(double height)
{
    // Used for every row whose delegate returns no height; bad values become 0.
    m_rowHeight = nonNegative(height);
    m_needsData = true;
    setNeedsLayout();
}

void TableView::setSeparatorStyle(TableViewCellSeparatorStyle style)
{
    m_separatorStyle = style;
    setNeedsLayout();
}

void TableView::setSeparatorColor(const QColor& color)
{
    m_separatorColor = color;
    setNeedsLayout();
}

void TableView::setBackgroundView(std::shared_ptr<View> view)
{
    // Setting the same view again does nothing. The old view is removed only if it is still this
    // table's subview.
    if (view == m_backgroundView)
        return;
    if (m_backgroundView && m_backgroundView->superview() == this)
        m_backgroundView->removeFromSuperview();
    m_backgroundView = std::move(view);
    if (m_backgroundView)
        insertSubview(m_backgroundView, 0);
    setNeedsLayout();
}

void TableView::setTableHeaderView(std::shared_ptr<View> view)
{
    if (m_tableHeaderView && m_tableHeaderView->superview() == this)
        m_tableHeaderView->removeFromSuperview();
    m_tableHeaderView = std::move(view);
    if (m_tableHeaderView)
        addSubview(m_tableHeaderView);
    // The header's height moves every section down, so section layout must be read again.
    m_needsData = true;
    setNeedsLayout();
}

void TableView::setTableFooterView(std::shared_ptr<View> view)
{
    if (m_tableFooterView && m_tableFooterView->superview() == this)
        m_tableFooterView->removeFromSuperview();
    m_tableFooterView = std::move(view);
    if (m_tableFooterView)
        addSubview(m_tableFooterView);
    m_needsData = true;
    setNeedsLayout();
}

bool TableView::selectionAllowed() const
{
    // While editing, selection also needs m_allowsSelectionDuringEditing.
    return m_allowsSelection && (!m_editing || m_allowsSelectionDuringEditing);
}

// ---------------------------------------------------------------------------------------------
// Data

void TableView::reloadData()
{
    // Deselects through the shown cell before cells are dropped, since afterwards no cell maps to
    // the path.
    if (m_selected) {
        if (TableViewCell* cell = cellForRowAtIndexPath(*m_selected))
            cell->setSelected(false, false);
        m_selected.reset();
    }
    // Moved out so each dropped cell can be removed and queued while m_visible is already empty.
    auto shown = std::move(m_visible);
    m_visible.clear();
    for (auto& [path, cell] : shown) {
        if (cell->superview() == this)
            cell->removeFromSuperview();
        enqueue(cell);
    }
    // Section title views go too; readData builds them anew.
    for (auto& view : m_shownSupplementary)
        if (view->superview() == this)
            view->removeFromSuperview();
    m_shownSupplementary.clear();
    m_needsData = true;
    setNeedsLayout();
}

void TableView::ensureData()
{
    // A data source that asks the table for something while it is being read gets the old sections
    // instead of starting a nested read.
    if (m_needsData && !m_readingData)
        readData();
}

double TableView::groupedMargin() const
{
    // Wider tables use a different grouped margin, switching at kWideGroupedWidth.
    return bounds().width() <= kWideGroupedWidth ? kGroupedMargin : kWideGroupedMargin;
}

void TableView::readData()
{
    m_readingData = true;
    // Cleared before any callback, so a reloadData from inside one sets it again and tileCells
    // notices.
    m_needsData = false;
    // Views of the previous reading leave with it.
    for (auto& view : m_shownSupplementary)
        if (view->superview() == this)
            view->removeFromSuperview();
    m_shownSupplementary.clear();

    const double width = bounds().width();
    const double margin = m_style == TableViewStyle::Grouped ? groupedMargin() : 0;
    const int sections = m_dataSource ? std::max(0, m_dataSource->numberOfSectionsInTableView(this)) : 0;
    std::vector<Section> next(static_cast<size_t>(sections));
    // Sections start below the table header view.
    double y = m_tableHeaderView ? m_tableHeaderView->frame().height() : 0;
    for (int s = 0; s < sections; ++s) {
        Section& sec = next[size_t(s)];
        sec.top = y;
        // The header pass also lays out the section's rows, so the footer pass finds y at the
        // rows' bottom.
        for (bool header : { true, false }) {
            QString title = header ? m_dataSource->tableViewTitleForHeaderInSection(this, s)
                                   : m_dataSource->tableViewTitleForFooterInSection(this, s);
            std::shared_ptr<View> view;
            std::optional<double> asked;
            if (m_tableDelegate) {
                view = header ? m_tableDelegate->tableViewViewForHeaderInSection(this, s)
                              : m_tableDelegate->tableViewViewForFooterInSection(this, s);
                asked = header ? m_tableDelegate->tableViewHeightForHeaderInSection(this, s)
                               : m_tableDelegate->tableViewHeightForFooterInSection(this, s);
            }
            // Height order: the delegate's number, then a custom view's own height, then the
            // measured title, then kGroupedSpacing (grouped) or 0. A grouped section with no view
            // and no title still gets kGroupedSpacing of gap.
            double height;
            if (asked)
                height = nonNegative(*asked);
            else if (view)
                height = view->frame().height();
            else if (!title.isEmpty())
                height = SectionTitleView::heightFor(title, header, m_style, width, margin);
            else
                height = m_style == TableViewStyle::Grouped ? kGroupedSpacing : 0;
            // A title view is built only when there is text and room for it.
            if (!view && !title.isEmpty() && height > 0)
                view = std::make_shared<SectionTitleView>(title, header, m_style, margin);
            if (header) {
                sec.headerTitle = title;
                sec.headerView = view;
                sec.headerHeight = height;
                y += height;
                sec.rowsTop = y;
                const int rows = std::max(0, m_dataSource->tableViewNumberOfRowsInSection(this, s));
                // rowTops holds rows + 1 entries, the last being the rows' bottom, so row r spans
                // rowTops[r] to rowTops[r + 1]. A section with no rows has one entry.
                sec.rowTops.reserve(size_t(rows) + 1);
                for (int r = 0; r < rows; ++r) {
                    sec.rowTops.push_back(y);
                    std::optional<double> h;
                    if (m_tableDelegate)
                        h = m_tableDelegate->tableViewHeightForRowAtIndexPath(this, IndexPath { s, r });
                    // Example: three rows of the default 44 starting at y 30 give tops 30, 74, 118
                    // and bottom 162.
                    y += h ? nonNegative(*h) : m_rowHeight;
                }
                sec.rowTops.push_back(y);
                sec.footerTop = y;
            } else {
                sec.footerTitle = title;
                sec.footerView = view;
                sec.footerHeight = height;
                y += height;
            }
        }
    }
    m_sections = std::move(next);
    const double footer = m_tableFooterView ? m_tableFooterView->frame().height() : 0;
    // Content height is the last section's end plus the table footer's height.
    setContentSize(QSizeF(width, y + footer));
    m_indexTitles = m_dataSource ? m_dataSource->sectionIndexTitlesForTableView(this) : QStringList();
    m_readingData = false;
}

int TableView::numberOfSections()
{
    ensureData();
    return int(m_sections.size());
}

int TableView::numberOfRowsInSection(int section)
{
    ensureData();
    if (section < 0 || section >= int(m_sections.size()))
        return 0;
    // One less than the entry count, because the final entry is the bottom.
    return int(m_sections[size_t(section)].rowTops.size()) - 1;
}

bool TableView::isValid(const IndexPath& p)
{
    // Goes through numberOfRowsInSection, so data is read and the section index is checked before
    // callers index m_sections.
    return p.section >= 0 && p.row >= 0 && p.row < numberOfRowsInSection(p.section);
}

// ---------------------------------------------------------------------------------------------
// Geometry

QRectF TableView::rectForRowAtIndexPath(const IndexPath& p)
{
    if (!isValid(p))
        return QRectF();
    const Section& sec = m_sections[size_t(p.section)];
    const double top = sec.rowTops[size_t(p.row)];
    // Spans the full table width; cellFrame narrows it for cells.
    return QRectF(0, top, bounds().width(), sec.rowTops[size_t(p.row) + 1] - top);
}

QRectF TableView::rectForSection(int section)
{
    ensureData();
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section& sec = m_sections[size_t(section)];
    return QRectF(0, sec.top, bounds().width(), sec.bottom() - sec.top);
}

QRectF TableView::rectForHeaderInSection(int section)
{
    ensureData();
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section& sec = m_sections[size_t(section)];
    return QRectF(0, sec.top, bounds().width(), sec.headerHeight);
}

QRectF TableView::rectForFooterInSection(int section)
{
    ensureData();
    if (section < 0 || section >= int(m_sections.size()))
        return QRectF();
    const Section& sec = m_sections[size_t(section)];
    return QRectF(0, sec.footerTop, bounds().width(), sec.footerHeight);
}

double TableView::rowWidth() const
{
    // Rows give up the index strip's width whenever there are index titles.
    return std::max(0.0, bounds().width() - (m_indexTitles.isEmpty() ? 0 : kSectionIndexWidth));
}

QRectF TableView::cellFrame(const IndexPath& p)
{
    const QRectF row = rectForRowAtIndexPath(p);
    if (m_style == TableViewStyle::Grouped) {
        const double m = groupedMargin();
        // Grouped cells are inset by the margin on both sides, with the width never below 0.
        return QRectF(m, row.top(), std::max(0.0, rowWidth() - 2 * m), row.height());
    }
    return QRectF(0, row.top(), rowWidth(), row.height());
}

QRectF TableView::sectionIndexRect() const
{
    if (m_indexTitles.isEmpty())
        return QRectF();
    const QRectF b = bounds();
    return QRectF(b.right() - kSectionIndexWidth, b.top(), kSectionIndexWidth, b.height());
}

std::optional<IndexPath> TableView::indexPathForRowAtPoint(const QPointF& point)
{
    ensureData();
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const auto& tops = m_sections[s].rowTops;
        // Sections with no rows, or whose rows do not contain y, are skipped; a row's range
        // includes its top and excludes its bottom.
        if (tops.size() < 2 || point.y() < tops.front() || point.y() >= tops.back())
            continue;
        // Example with tops 30, 74, 118, 162 and y 74: upper_bound points at 118 (index 2), giving
        // row 1.
        const auto it = std::upper_bound(tops.begin(), tops.end(), point.y());
        return IndexPath { int(s), int(it - tops.begin()) - 1 };
    }
    return std::nullopt;
}

// ---------------------------------------------------------------------------------------------
// Cells

std::shared_ptr<TableViewCell> TableView::dequeueReusableCellWithIdentifier(const QString& identifier)
{
    // An identifier never queued has no free cells.
    auto found = m_reuse.find(identifier);
    if (found == m_reuse.end())
        return nullptr;
    auto& queue = found->second;
    // Only a cell nobody else holds is free: one a controller keeps stays its own.
    for (auto it = queue.rbegin(); it != queue.rend(); ++it) {
        if (it->use_count() != 1 || (*it)->superview())
            continue;
        std::shared_ptr<TableViewCell> cell = std::move(*it);
        // std::next(it).base() is the forward iterator to the same element it points at.
        queue.erase(std::next(it).base());
        cell->prepareForReuse();
        return cell;
    }
    return nullptr;
}

void TableView::enqueue(std::shared_ptr<TableViewCell> cell)
{
    // Cells without an identifier are never queued and are simply let go.
    if (!cell || cell->reuseIdentifier().isEmpty())
        return;
    auto& queue = m_reuse[cell->reuseIdentifier()];
    // A cell already queued is not added twice.
    if (std::find(queue.begin(), queue.end(), cell) != queue.end())
        return;
    queue.push_back(std::move(cell));
    // Over 32 cells, the oldest queued one is dropped.
    if (queue.size() > kReuseQueueLimit)
        queue.erase(queue.begin());
}

TableViewCell* TableView::cellForRowAtIndexPath(const IndexPath& indexPath)
{
    // Tiles first so the answer matches the current scroll position.
    tileCells();
    const auto it = m_visible.find(indexPath);
    return it == m_visible.end() ? nullptr : it->second.get();
}

std::optional<IndexPath> TableView::indexPathForCell(const TableViewCell* cell) const
{
    // Looks only at the current cells and does not tile, so it can stay const.
    for (const auto& [path, shown] : m_visible)
        if (shown.get() == cell)
            return path;
    return std::nullopt;
}

std::vector<TableViewCell*> TableView::visibleCells()
{
    tileCells();
    std::vector<TableViewCell*> out;
    for (const auto& [path, cell] : m_visible)
        out.push_back(cell.get());
    return out;
}

std::vector<IndexPath> TableView::indexPathsForVisibleRows()
{
    tileCells();
    std::vector<IndexPath> out;
    for (const auto& [path, cell] : m_visible)
        out.push_back(path);
    return out;
}

// Shows cells for the rows in the visible area and lets go of the others.
void TableView::tileCells()
{
    ensureData();
    // m_tiling blocks nested tiling from callbacks; Done clears the flag on every return.
    if (m_readingData || m_tiling)
        return;
    m_tiling = true;
    struct Done {
        bool& flag;
        ~Done() { flag = false; }
    } done { m_tiling };
    const QRectF visible = bounds();
    std::vector<IndexPath> wanted;
    for (size_t s = 0; s < m_sections.size(); ++s) {
        const auto& tops = m_sections[s].rowTops;
        // Skips sections with no rows or lying wholly above or below the view.
        if (tops.size() < 2 || tops.back() <= visible.top() || tops.front() >= visible.bottom())
            continue;
        auto first = std::upper_bound(tops.begin(), tops.end(), visible.top());
        // Example with tops 30, 74, 118, 162 and view top 100: upper_bound gives index 2, so
        // tiling starts at row 1 (74 to 118), which is partly visible.
        int row = std::max(0, int(first - tops.begin()) - 1);
        // Zero-height rows and rows ending at or above the view top get no cell.
        for (; row + 1 < int(tops.size()) && tops[size_t(row)] < visible.bottom(); ++row)
            if (tops[size_t(row) + 1] > tops[size_t(row)] && tops[size_t(row) + 1] > visible.top())
                wanted.push_back(IndexPath { int(s), row });
    }

    // wanted is filled section by section, row by row, the sorted order binary_search needs.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        if (std::binary_search(wanted.begin(), wanted.end(), it->first)) {
            ++it;
            continue;
        }
        std::shared_ptr<TableViewCell> cell = std::move(it->second);
        it = m_visible.erase(it);
        // Cleared so the cell does not come back highlighted when reused.
        if (cell->isHighlighted())
            cell->setHighlighted(false, false);
        if (cell->superview() == this)
            cell->removeFromSuperview();
        enqueue(std::move(cell));
    }

    for (const IndexPath& path : wanted) {
        // Checked on each pass because a callback may have reloaded the data.
        if (m_needsData)
            return; // the data source reloaded from inside: the next layout starts again
        auto shown = m_visible.find(path);
        if (shown != m_visible.end()) {
            placeCell(path, shown->second);
            continue;
        }
        if (!m_dataSource)
            return;
        std::shared_ptr<TableViewCell> cell = m_dataSource->tableViewCellForRowAtIndexPath(this, path);
        // The data source call itself may have reloaded the data, so the check is repeated.
        if (m_needsData)
            return;
        if (!cell) {
            qWarning(
                "TableView: the data source gave no cell for row %d of section %d", path.row, path.section);
            continue;
        }
        // The same cell handed out for another row moves here; a queued one leaves the queue.
        for (auto other = m_visible.begin(); other != m_visible.end(); ++other)
            if (other->second == cell) {
                m_visible.erase(other);
                break;
            }
        // The cell is taken out of its queue, so dequeue can never hand it out while it is shown.
        if (auto queue = m_reuse.find(cell->reuseIdentifier()); queue != m_reuse.end())
            std::erase(queue->second, cell);
        // Stored before placing, so indexPathForCell already finds it.
        m_visible[path] = cell;
        // Its text may have changed with the row: lay it out afresh.
        cell->setNeedsLayout();
        placeCell(path, cell);
    }
}

void TableView::placeCell(const IndexPath& path, const std::shared_ptr<TableViewCell>& cell)
{
    if (cell->superview() != this)
        insertSubview(cell, m_backgroundView && m_backgroundView->superview() == this ? 1 : 0);
    cell->setFrame(cellFrame(path));
    TableViewCell::GroupPosition position = TableViewCell::GroupPosition::None;
    if (m_style == TableViewStyle::Grouped) {
        const int rows = numberOfRowsInSection(path.section);
        // Example: three rows give Top, Middle, Bottom; one row gives Single.
        if (rows == 1)
            position = TableViewCell::GroupPosition::Single;
        else if (path.row == 0)
            position = TableViewCell::GroupPosition::Top;
        else if (path.row == rows - 1)
            position = TableViewCell::GroupPosition::Bottom;
        else
            position = TableViewCell::GroupPosition::Middle;
    }
    cell->setTableLook(
        position, m_separatorStyle == TableViewCellSeparatorStyle::SingleLine, m_separatorColor);
    // Re-applies the stored selection to whichever cell now shows the row, without animation.
    const bool selected = m_selected && *m_selected == path;
    if (cell->isSelected() != selected)
        cell->setSelected(selected, false);
}

// ---------------------------------------------------------------------------------------------
// Layout

void TableView::layoutSubviews()
{
    // Only grouped tables with sections are re-read on a width change, since only their footers
    // wrap.
    if (m_style == TableViewStyle::Grouped && !m_sections.empty()) {
        // Grouped footers wrap to the width: read again when it changed.
        if (contentSize().width() != bounds().width())
            m_needsData = true;
    }
    ensureData();
    // Content width always follows the bounds width; the height is kept.
    if (contentSize().width() != bounds().width())
        setContentSize(QSizeF(bounds().width(), contentSize().height()));
    tileCells();
    layoutSupplementaryViews();
}

void TableView::layoutSupplementaryViews()
{
    const QRectF visible = bounds();
    const double width = visible.width();
    if (m_backgroundView) {
        if (m_backgroundView->superview() != this)
            insertSubview(m_backgroundView, 0);
        // Set to the visible bounds on each layout, so the background stays put while the content
        // scrolls.
        m_backgroundView->setFrame(visible);
    }
    if (m_tableHeaderView)
        m_tableHeaderView->setFrame(QRectF(0, 0, width, m_tableHeaderView->frame().height()));
    if (m_tableFooterView) {
        const double h = m_tableFooterView->frame().height();
        // The table footer sits at the very bottom of the content.
        m_tableFooterView->setFrame(QRectF(0, contentSize().height() - h, width, h));
    }

    // Section headers and footers of the sections in view.
    std::vector<std::shared_ptr<View>> shown;
    // Pinned headers stop below the content inset instead of under it.
    const double pinTop = visible.top() + contentInset().top();
    for (const Section& sec : m_sections) {
        if (sec.bottom() <= visible.top() || sec.top >= visible.bottom())
            continue;
        if (sec.headerView && sec.headerHeight > 0) {
            double y = sec.top;
            // Plain headers stay at the top while their section passes under them.
            if (m_style == TableViewStyle::Plain)
                y = std::clamp(pinTop, sec.top, std::max(sec.top, sec.bottom() - sec.headerHeight));
            // Example: a section from 100 to 400 with a 30-point header gives y 250 for pinTop
            // 250, 370 for pinTop 390, and 100 for pinTop 50.
            sec.headerView->setFrame(QRectF(0, y, width, sec.headerHeight));
            shown.push_back(sec.headerView);
        }
        if (sec.footerView && sec.footerHeight > 0) {
            sec.footerView->setFrame(QRectF(0, sec.footerTop, width, sec.footerHeight));
            shown.push_back(sec.footerView);
        }
    }
    // Title views that have scrolled out are removed.
    for (auto& view : m_shownSupplementary)
        if (std::find(shown.begin(), shown.end(), view) == shown.end() && view->superview() == this)
            view->removeFromSuperview();
    // In front of the cells, in section order (reordering asks for no new layout).
    for (auto& view : shown)
        if (view->superview() != this)
            addSubview(view);
        else
            bringSubviewToFront(view.get());
    // Kept so the next layout or reading can remove them.
    m_shownSupplementary = std::move(shown);

    // Without index titles the strip is removed and released.
    if (m_indexTitles.isEmpty()) {
        if (m_indexView) {
            m_indexView->removeFromSuperview();
            m_indexView.reset();
        }
    } else {
        if (!m_indexView)
            m_indexView = std::make_shared<SectionIndexView>(this);
        m_indexView->setTitles(m_indexTitles);
        m_indexView->setFrame(sectionIndexRect());
        if (m_indexView->superview() != this)
            addSubview(m_indexView);
        else
            bringSubviewToFront(m_indexView.get());
    }
}

// ---------------------------------------------------------------------------------------------
// Scrolling and selection

void TableView::scrollToRowAtIndexPath(
    const IndexPath& indexPath, TableViewScrollPosition position, bool animated)
{
    // isValid also reads data, so rectForRowAtIndexPath below is current.
    if (!isValid(indexPath)) {
        qWarning("TableView: no row %d in section %d to scroll to", indexPath.row, indexPath.section);
        return;
    }
    const QRectF row = rectForRowAtIndexPath(indexPath);
    const QRectF visible = bounds();
    double y = visible.top();
    // Example for Middle: a row centred at 500 in a 400-point view gives y = 300.
    switch (position) {
    case TableViewScrollPosition::Top:
        y = row.top();
        break;
    case TableViewScrollPosition::Middle:
        y = row.center().y() - visible.height() / 2;
        break;
    case TableViewScrollPosition::Bottom:
        y = row.bottom() - visible.height();
        break;
    case TableViewScrollPosition::None:
        // None scrolls only as far as needed to show the whole row, and not at all if it already
        // fits.
        if (row.top() < visible.top())
            y = row.top();
        else if (row.bottom() > visible.bottom())
            y = row.bottom() - visible.height();
        break;
    }
    // Clamped to the scrollable range, so rows near either end cannot leave a gap past the
    // content.
    const double lo = minimumContentOffset().y(), hi = maximumContentOffset().y();
    const QPointF target(contentOffset().x(), std::clamp(y, lo, hi));
    if (target != contentOffset())
        setContentOffset(target, animated);
}

void TableView::selectRowAtIndexPath(
    const std::optional<IndexPath>& indexPath, bool animated, TableViewScrollPosition position)
{
    // Passing no path deselects the current selection.
    if (!indexPath) {
        if (m_selected)
            deselectRowAtIndexPath(*m_selected, animated);
        return;
    }
    if (!isValid(*indexPath))
        return;
    // The old row's cell is deselected only if it is shown; otherwise clearing m_selected is
    // enough.
    if (m_selected && *m_selected != *indexPath)
        if (TableViewCell* old = cellForRowAtIndexPath(*m_selected))
            old->setSelected(false, animated);
    // Stored even when the row is off screen; placeCell selects its cell once it is shown.
    m_selected = *indexPath;
    if (position != TableViewScrollPosition::None)
        scrollToRowAtIndexPath(*indexPath, position, animated);
    if (TableViewCell* cell = cellForRowAtIndexPath(*indexPath); cell && !cell->isSelected())
        cell->setSelected(true, animated);
}

void TableView::deselectRowAtIndexPath(const IndexPath& indexPath, bool animated)
{
    if (m_selected && *m_selected == indexPath)
        m_selected.reset();
    // Deselects the shown cell even when the path is not the stored selection.
    if (TableViewCell* cell = cellForRowAtIndexPath(indexPath); cell && cell->isSelected())
        cell->setSelected(false, animated);
}

void TableView::scrollToSectionIndex(int index)
{
    if (!m_dataSource || index < 0 || index >= m_indexTitles.size())
        return;
    // The data source maps the title to a section; an out-of-range section gives a null rect and
    // no scroll.
    const int section = m_dataSource->tableViewSectionForSectionIndexTitle(this, m_indexTitles[index], index);
    const QRectF rect = rectForSection(section);
    if (rect.isNull())
        return;
    const double lo = minimumContentOffset().y(), hi = maximumContentOffset().y();
    // Jumps without animation, matching the strip's immediate response to touches.
    setContentOffset(QPointF(contentOffset().x(), std::clamp(rect.top(), lo, hi)));
}

// ---------------------------------------------------------------------------------------------
// Touches

bool TableView::shouldInterceptTouch(Touch* touch, View* view)
{
    // The index strip answers at once and never scrolls by dragging.
    if (m_indexView && view && view->isDescendantOfView(m_indexView.get()))
        return false;
    return ScrollView::shouldInterceptTouch(touch, view);
}

void TableView::cellTouchBegan(TableViewCell* cell)
{
    // Only cells currently showing a row are highlighted.
    if (!selectionAllowed() || !indexPathForCell(cell))
        return;
    cell->setHighlighted(true, false);
}

void TableView::cellTouchEnded(TableViewCell* cell, bool inside)
{
    const std::optional<IndexPath> path = indexPathForCell(cell);
    // A touch ending outside, on a cell not shown, or while selection is not allowed only clears
    // the highlight.
    if (!inside || !path || !selectionAllowed()) {
        if (cell->isHighlighted())
            cell->setHighlighted(false, false);
        return;
    }
    std::optional<IndexPath> target = *path;
    // The delegate may redirect the selection to another row or cancel it by returning nothing.
    if (m_tableDelegate)
        target = m_tableDelegate->tableViewWillSelectRowAtIndexPath(this, *path);
    if (!target || !isValid(*target)) {
        if (cell->isHighlighted())
            cell->setHighlighted(false, false);
        return;
    }
    // The old selection is cleared, the new one set, and the highlight dropped before didSelect,
    // so the delegate sees the final state.
    if (m_selected && *m_selected != *target)
        if (TableViewCell* old = cellForRowAtIndexPath(*m_selected))
            old->setSelected(false, false);
    m_selected = *target;
    if (TableViewCell* chosen = cellForRowAtIndexPath(*target); chosen && !chosen->isSelected())
        chosen->setSelected(true, false);
    if (cell->isHighlighted())
        cell->setHighlighted(false, false);
    if (m_tableDelegate)
        m_tableDelegate->tableViewDidSelectRowAtIndexPath(this, *target);
}

void TableView::cellTouchCancelled(TableViewCell* cell)
{
    if (cell->isHighlighted())
        cell->setHighlighted(false, false);
}

void TableView::accessoryButtonTapped(TableViewCell* cell)
{
    // Reported only for cells currently showing a row.
    if (const std::optional<IndexPath> path = indexPathForCell(cell); path && m_tableDelegate)
        m_tableDelegate->tableViewAccessoryButtonTappedForRowWithIndexPath(this, *path);
}
