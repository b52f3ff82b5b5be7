/*
 * Lists the styles of the current font's family, one row per FontOption, and checks the face whose
 * name equals the current font name. The family comes from resolving the current name through
 * TextBoxFont at the picker's chosen size, and the rows are built once, in the constructor. A
 * tapped row goes to the delegate as a font of that same size. The sender is the navigation
 * controller when there is one, or else this controller.
 */
#include "page_objects/text/FontOptionsViewController.h"

#include "page_objects/text/FontPickerViewController.h"
#include "page_objects/text/TextBoxFont.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"

FontOptionsViewController::FontOptionsViewController(TableViewStyle style, const QString& currentFontName)
    : TableViewController(style)
    , m_currentFontName(currentFontName)
{
    const QString family = TextBoxFont::fontNamed(currentFontName, FontPickerViewController::kChosenFontSize)
                               .familyName();
    m_options = FontOptions::getFontOptionsForFamily(family);
    setTitle(family);
}

FontOptionsViewController::~FontOptionsViewController() = default;

QRectF FontOptionsViewController::tableViewFrame() const
{
    return QRectF(0, 0, 300, 500);
}

int FontOptionsViewController::tableViewNumberOfRowsInSection(TableView* tableView, int section)
{
    Q_UNUSED(tableView);
    Q_UNUSED(section);
    return int(m_options.size());
}

std::shared_ptr<TableViewCell> FontOptionsViewController::tableViewCellForRowAtIndexPath(
    TableView* tableView, const IndexPath& indexPath)
{
    const QString identifier = QString::fromLatin1(kCellIdentifier);
    auto cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell)
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
    // Each label is drawn in its own face at the label font size, so the row previews the style.
    const FontOption& option = m_options[indexPath.row];
    cell->textLabel()->setText(option.displayName);
    cell->textLabel()->setFont(Font::fontWithName(option.fontName, Font::labelFontSize()));
    cell->setAccessoryType(option.fontName == m_currentFontName ? TableViewCellAccessoryType::Checkmark
                                                                : TableViewCellAccessoryType::None);
    return cell;
}

void FontOptionsViewController::tableViewDidSelectRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    Q_UNUSED(tableView);
    // A tap is ignored without a delegate or when the row is outside the options.
    if (!m_delegate || indexPath.row < 0 || indexPath.row >= m_options.size())
        return;
    const Font font
        = Font::fontWithName(m_options[indexPath.row].fontName, FontPickerViewController::kChosenFontSize);
    ViewController* sender = navigationController();
    m_delegate->fontPickerViewControllerDidSelectFont(sender ? static_cast<ViewController*>(sender) : this, font);
}
