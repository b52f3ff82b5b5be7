/*
 * Shows the five orientation modes of one shelf item as a one-section table whose rows match the
 * modes() table by index. The constructor builds every cell up front with row 0 checked, and
 * loadView attaches a footer holding a picture and help texts. viewWillAppear works out the row
 * from the item's current attributes and calls refreshContents, which moves the checkmark and
 * swaps the footer's help. Selecting a row refreshes the display first, then writes all four
 * attributes of that row's Mode to the item and commits through the shared store.
 */
#include "shelf/OrientationSettingsViewController.h"

#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/foundation/Geometry.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <cmath>

namespace {

constexpr QSizeF kOrientationFooterSize(400, 350);

// Builds a centred, transparent label with a white shadow offset by one point. numberOfLines 0
// lets the text wrap over as many lines as it needs. The frame is passed through
// Geometry::integral before use.
std::shared_ptr<Label> helpText(const QRectF& frame, const Font& font, const QColor& color)
{
    auto label = std::make_shared<Label>(Geometry::integral(frame));
    label->setFont(font);
    label->setTextColor(color);
    label->setShadowColor(Qt::white);
    label->setShadowOffset(QSizeF(1, 1));
    label->setNumberOfLines(0);
    label->setBackgroundColor(Qt::transparent);
    label->setTextAlignment(TextAlignment::Center);
    return label;
}

} // namespace

const std::array<OrientationSettingsViewController::Mode, 5>& OrientationSettingsViewController::modes()
{
    // Rows are indexed in this order by rowForShelfItem, refreshContents and row selection.
    // Reordering the entries changes which attributes a row writes and which row a stored record
    // shows. The fields follow Mode: title key, alwaysInPortrait, orientationLock,
    // lockedOrientation, isInverted, help image file and help text key.
    static const std::array<Mode, 5> table { {
        { "AlwaysInPortrait", true, false, 0, false, "ipad-alwaysinport.png", "AlwaysInPortraitHelp" },
        { "DynamicOrientation", false, false, 0, false, "ipad-default.png", "DynamicOrientationHelp" },
        { "LockInPortrait", false, true, 0, false, "ipad-lockinport.png", "LockInPortraitHelp" },
        { "LockInLandscapeSpineUp", false, true, 1, false, "ipad-spineup.png", "LockInLandscapeSpineUpHelp" },
        { "LockInLandscapeSpineDown", false, true, 1, true, "ipad-spinedown.png", "LockInLandscapeSpineDownHelp" },
    } };
    return table;
}

std::optional<int> OrientationSettingsViewController::rowForShelfItem(ShelfItem* item)
{
    if (!item)
        return std::nullopt;
    // The checks run in a fixed order, and alwaysInPortrait wins over any lock. For example, a
    // record with both alwaysInPortrait and orientationLock true maps to row 0.
    if (item->alwaysInPortrait().value_or(false))
        return 0;
    if (!item->orientationLock().value_or(false))
        return 1;
    // Example: lock true, lockedOrientation 1 and isInverted absent (read as false) gives row 3.
    switch (item->lockedOrientation().value_or(0)) {
    case 0:
        return 2;
    case 1:
        return item->isInverted().value_or(false) ? 4 : 3;
    // When no row matches, viewWillAppear leaves the checkmark where it already is.
    default:
        return std::nullopt;
    }
}

OrientationSettingsViewController::OrientationSettingsViewController(TableViewStyle style)
    : TableViewController(style)
{
    setTitle(localized(QStringLiteral("OrientationSettings")));
    for (const Mode& mode : modes()) {
        auto cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, QString());
        cell->setSelectionStyle(TableViewCellSelectionStyle::None);
        cell->textLabel()->setText(localized(QString::fromLatin1(mode.key)));
        m_cells.push_back(cell);
    }
    // Row 0 stays checked until viewWillAppear or a selection moves the checkmark.
    m_cells.front()->setAccessoryType(TableViewCellAccessoryType::Checkmark);
}

OrientationSettingsViewController::~OrientationSettingsViewController() = default;

std::shared_ptr<View> OrientationSettingsViewController::makeFooter()
{
    auto footer = std::make_shared<View>(QRectF(QPointF(), kOrientationFooterSize));
    footer->setBackgroundColor(Qt::transparent);
    // The 193-point square image is centred in the 400-point footer: (400 - 193) / 2 = 103.5,
    // rounded to 104.
    m_helpImageView = std::make_shared<ImageView>(QRectF(104, 0, 193, 193));
    // The footer starts with row 0's picture, matching the checkmark set in the constructor. The
    // title label stays empty until refreshContents runs.
    m_helpImageView->setImage(ImageAdditions::imageFromFile(QString::fromLatin1(modes()[0].helpImage)));
    footer->addSubview(m_helpImageView);
    m_helpTitleLabel = helpText(QRectF(50, 198, 300, 20), Font::boldSystemFontOfSize(14), Qt::black);
    footer->addSubview(m_helpTitleLabel);
    m_helpLabel = helpText(QRectF(25, 218, 350, 70), Font::systemFontOfSize(14), QColor::fromRgbF(1 / 3.0, 1 / 3.0, 1 / 3.0));
    footer->addSubview(m_helpLabel);
    const QRectF help = m_helpLabel->frame();
    // The warning label starts where the help label ends (218 + 70 = 288) and ends at 338, so it
    // fits inside the 350-point footer.
    m_closeOpenLabel = helpText(QRectF(help.x(), help.bottom(), 350, 50), Font::systemFontOfSize(14), QColor(140, 0, 0));
    m_closeOpenLabel->setText(localized(QStringLiteral("OrientationSettingsReopenWarning")));
    footer->addSubview(m_closeOpenLabel);
    return footer;
}

void OrientationSettingsViewController::loadView()
{
    TableViewController::loadView();
    TableView* table = tableView();
    // The help views are created only here, so they exist only once the view has loaded.
    table->setTableFooterView(makeFooter());
}

void OrientationSettingsViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // With no item, or attributes that match no row, nothing is refreshed.
    if (const std::optional<int> row = rowForShelfItem(m_shelfItem))
        refreshContents(*row);
}

void OrientationSettingsViewController::refreshContents(int row)
{
    if (row < 0 || row >= int(m_cells.size()))
        return;
    // If refreshContents runs before the view has loaded, the help members below are still null.
    // Calling view() forces loadView first.
    view(); // the help views live in the table's footer
    for (const auto& cell : m_cells)
        cell->setAccessoryType(TableViewCellAccessoryType::None);
    m_cells[row]->setAccessoryType(TableViewCellAccessoryType::Checkmark);
    const Mode& mode = modes()[row];
    // The title is copied from the cell, which already holds the localized text, so the key is not
    // looked up again.
    m_helpTitleLabel->setText(m_cells[row]->textLabel()->text());
    m_helpImageView->setImage(ImageAdditions::imageFromFile(QString::fromLatin1(mode.helpImage)));
    m_helpLabel->setText(localized(QString::fromLatin1(mode.helpTextKey)));
}

int OrientationSettingsViewController::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_cells.size());
}

std::shared_ptr<TableViewCell> OrientationSettingsViewController::tableViewCellForRowAtIndexPath(
    TableView*, const IndexPath& indexPath)
{
    if (indexPath.row < 0 || indexPath.row >= int(m_cells.size()))
        return nullptr;
    return m_cells[indexPath.row];
}

void OrientationSettingsViewController::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    const int row = indexPath.row;
    if (row < 0 || row >= int(m_cells.size()))
        return;
    // The display updates even when there is no item or store, so the checkmark moves without
    // anything being written.
    refreshContents(row);
    StoreStack* store = DataServices::sharedDataServices().storeStack();
    if (!m_shelfItem || !store)
        return;
    const Mode& mode = modes()[row];
    // All four attributes are written for every mode, which overwrites values left by an earlier
    // choice. For example, choosing DynamicOrientation writes alwaysInPortrait false, lock false,
    // orientation 0 and inverted false.
    m_shelfItem->setAlwaysInPortrait(mode.alwaysInPortrait);
    m_shelfItem->setOrientationLock(mode.orientationLock);
    m_shelfItem->setLockedOrientation(mode.lockedOrientation);
    m_shelfItem->setIsInverted(mode.isInverted);
    store->commitDataChanges();
}
