/*
 * Loads the installed font families once, at construction, and sorts them into the rows of a
 * single-section table. m_currentFont is the state the row callbacks share: it decides which row
 * is selected after appearing, which style a family tap keeps, and which style the pushed style
 * list checks. The accessory-button handler can change it, so later taps and later appearances
 * follow the last family opened. Every choice goes to the delegate, at kChosenFontSize.
 */
#include "page_objects/text/FontPickerViewController.h"

#include "page_objects/text/FontOptions.h"
#include "page_objects/text/FontOptionsViewController.h"
#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <QCollator>
#include <algorithm>

FontPickerViewController::FontPickerViewController()
    : TableViewController(TableViewStyle::Plain)
{
    setTitle(localized(QStringLiteral("SelectFont")));
    navigationItem()->setBackBarButtonItem(
        BarButtonItem::withTitle(localized(QStringLiteral("Back")), BarButtonItem::Style::Bordered));
    Font::loadSystemFamilies();
    m_families = Font::familyNames();
    // Case-insensitive collation; stable_sort keeps names that compare equal in familyNames'
    // order. For example, plain QString ordering would put 'Zeta' before 'alpha' because upper
    // case codes come first, while here 'alpha' sorts first.
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(m_families.begin(), m_families.end(),
        [&](const QString& a, const QString& b) { return collator.compare(a, b) < 0; });
}

FontPickerViewController::~FontPickerViewController() = default;

QRectF FontPickerViewController::tableViewFrame() const
{
    // A fixed 300 x 500 frame, the same size the accessory bar asks for as the popover content.
    return QRectF(0, 0, 300, 500);
}

QString FontPickerViewController::familyAt(int row) const
{
    // Any row outside the list gives an empty name; the tap handler then does nothing.
    return row >= 0 && row < m_families.size() ? m_families[row] : QString();
}

QString FontPickerViewController::currentFamily() const
{
    // The family that Font resolves the current name to. The tap handlers compare it with the
    // tapped family to decide whether the current style is kept.
    return Font::fontWithName(m_currentFont, kChosenFontSize).familyName();
}

void FontPickerViewController::viewWillAppear(bool animated)
{
    ViewController::viewWillAppear(animated);
    // Runs with zero delay on a later pass of the main run loop, after this appearance step has
    // returned, and it is tied to the table view through Guard.
    RunLoop::main().performAfterDelay(Guard(tableView()), 0, [this] { selectCurrentFamily(); });
}

void FontPickerViewController::selectCurrentFamily()
{
    for (int row = 0; row < m_families.size(); ++row) {
        // Selects and centres the first family whose style names contain the current PostScript
        // name. If no family has it, no row is selected.
        if (Font::fontNamesForFamilyName(m_families[row]).contains(m_currentFont)) {
            tableView()->selectRowAtIndexPath(IndexPath::indexPathForRow(row, 0), false, TableViewScrollPosition::Middle);
            return;
        }
    }
}

void FontPickerViewController::willRotateToInterfaceOrientation(int orientation, double duration)
{
    Q_UNUSED(orientation);
    Q_UNUSED(duration);
    // A rotation to any orientation asks the delegate to close the picker. Without a delegate,
    // nothing happens.
    if (m_delegate)
        m_delegate->fontPickerViewControllerDismiss(this);
}

int FontPickerViewController::tableViewNumberOfRowsInSection(TableView* tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    // The section is ignored, so the row count is always the full family count.
    return int(m_families.size());
}

std::shared_ptr<TableViewCell> FontPickerViewController::tableViewCellForRowAtIndexPath(
    TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    // A queued cell is reused when there is one; otherwise a new cell is made with the same
    // identifier.
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
    const QString family = familyAt(indexPath.row);
    const QList<FontOption> options = FontOptions::getFontOptionsForFamily(family);
    cell->textLabel()->setText(family);
    // A family without options sets no font here, so the label keeps whatever font the cell
    // already had.
    if (!options.isEmpty())
        cell->textLabel()->setFont(Font::fontWithName(options.first().fontName, Font::labelFontSize()));
    // Only families with two or more styles get the button, because one style leaves nothing to
    // choose.
    cell->setAccessoryType(options.size() >= 2 ? TableViewCellAccessoryType::DetailDisclosureButton
                                               : TableViewCellAccessoryType::None);
    return cell;
}

void FontPickerViewController::tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    // With no delegate there is no receiver, so the tap is dropped before any font is resolved.
    if (!m_delegate)
        return;
    const QString family = familyAt(indexPath.row);
    if (family.isEmpty())
        return;
    Font chosen;
    // Tapping the family that the current font belongs to reports that exact style. For example,
    // if the current font is a family's bold face, a tap on that family reports the bold face,
    // while a tap on another family reports that family's first option.
    if (currentFamily() == family) {
        chosen = Font::fontWithName(m_currentFont, kChosenFontSize);
    } else {
        const QList<FontOption> options = FontOptions::getFontOptionsForFamily(family);
        if (options.isEmpty())
            return;
        chosen = Font::fontWithName(options.first().fontName, kChosenFontSize);
    }
    m_delegate->fontPickerViewControllerDidSelectFont(this, chosen);
}

void FontPickerViewController::tableViewAccessoryButtonTappedForRowWithIndexPath(
    TableView* tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    const QString family = familyAt(indexPath.row);
    const QList<FontOption> options = FontOptions::getFontOptionsForFamily(family);
    if (options.isEmpty())
        return;
    // Moving the current font to the tapped family's first option makes the style list check that
    // style. A later appearance of this list then selects this family's row.
    if (currentFamily() != family)
        m_currentFont = options.first().fontName;
    auto styles = std::make_shared<FontOptionsViewController>(TableViewStyle::Plain, m_currentFont);
    // The style list takes this list's popover size, so pushing it keeps the popover's size.
    styles->setContentSizeForViewInPopover(contentSizeForViewInPopover());
    // The same delegate is passed on, so a style tap reaches the same receiver as a family tap.
    styles->setDelegate(m_delegate);
    // Without a navigation controller, the style list is built but never shown.
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(styles, true);
}
