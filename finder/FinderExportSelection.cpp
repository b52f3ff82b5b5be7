/*
 * Runs the finder's page selection for export, keeping its state in m_exportMode and in the
 * checked flags of the thumbnails, which it reads through m_thumbnails on every use. build has to
 * run before layOut, since layOut moves and hides the buttons that build creates. Each action
 * changes the thumbnails' flags, then calls m_changed so the finder lays the toolbar out again,
 * and layOut shows or hides the buttons and rewrites the title from the current count. The
 * export-to action only collects the checked page indexes and passes them to m_exportTo.
 */
#include "finder/FinderExportSelection.h"

#include "core/store/Page.h"
#include "core/ui_common/LabeledButton.h"
#include "finder/PageThumbnailView.h"
#include "platform/foundation/StretchableImage.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"

#include <algorithm>

FinderExportSelection::FinderExportSelection(Guard owner,
    Thumbnails thumbnails, std::function<void()> changed, std::function<void(const std::set<unsigned>&)> exportTo)
    : m_owner(std::move(owner))
    , m_thumbnails(std::move(thumbnails))
    , m_changed(std::move(changed))
    , m_exportTo(std::move(exportTo))
{
}

Button* FinderExportSelection::exportButton() const
{
    return m_exportButton.get();
}

std::shared_ptr<LabeledButton> FinderExportSelection::makeButton(
    const char* captionKey, const char* image, double minimumWidth, void (FinderExportSelection::*action)())
{
    const QString caption = localized(QString::fromLatin1(captionKey));
    // The button is as wide as its caption needs, but never narrower than minimumWidth; for
    // example, a caption measuring 50 with a minimum of 61 gives 61.
    const double width = std::max<double>(LabeledButton::widthForCaption(caption), minimumWidth);
    // Every labeled button starts at x 10, y 8 with height 31; layOut later sets the x of the
    // export-to and Cancel buttons.
    auto button = std::make_shared<LabeledButton>(QRectF(10, 8, width, 31));
    button->captionLabel()->setText(caption);
    // The 15-point left and right margins stay unstretched while the middle of the image stretches
    // to the width.
    button->setBackgroundImage(
        StretchableImage(Bundle::imageNamed(QString::fromLatin1(image)), QMarginsF(15, 0, 15, 0)), ControlStateNormal);
    // The handler is registered with m_owner as its target and calls the given member function on
    // this object.
    button->addTarget(m_owner, [this, action] { (this->*action)(); }, ControlEventTouchUpInside);
    // Hidden at first; layOut shows them only in export mode.
    button->setHidden(true);
    return button;
}

void FinderExportSelection::build(View* toolbar)
{
    // Unlike the labeled buttons, this one is not hidden at creation; layOut hides it in export
    // mode.
    m_exportButton = std::make_shared<Button>(QRectF(0, 0, 35, 40));
    m_exportButton->setImage(Bundle::imageNamed(QStringLiteral("export-sel.png")), ControlStateNormal);
    m_exportButton->setImage(Bundle::imageNamed(QStringLiteral("export.png")), ControlStateSelected);
    m_exportButton->addTarget(m_owner, [this] { exportButtonAction(); }, ControlEventTouchUpInside);
    m_exportToButton = makeButton("Export", "buttonblack.png", 61, &FinderExportSelection::exportToButtonAction);
    m_selectAllButton = makeButton("SelectAll", "button.png", 80, &FinderExportSelection::selectAllButtonAction);
    // Deselect All shares Select All's action, which decides from the current count whether to
    // check or clear every page.
    m_deselectAllButton = makeButton("DeselectAll", "button.png", 94, &FinderExportSelection::selectAllButtonAction);
    m_exportCancelButton = makeButton("Cancel", "button.png", 61, &FinderExportSelection::exportCancelButtonAction);
    for (const std::shared_ptr<View>& button : std::initializer_list<std::shared_ptr<View>> {
             m_exportToButton, m_exportButton, m_selectAllButton, m_deselectAllButton, m_exportCancelButton })
        toolbar->addSubview(button);
}

void FinderExportSelection::layOut(double width, Label* title, Button* back, Button* filter)
{
    // Both counts are read fresh from the thumbnails on each layout.
    const int count = selectedPagesCount();
    const int total = int(m_thumbnails().size());
    back->setHidden(m_exportMode);
    if (filter)
        filter->setHidden(m_exportMode);
    m_exportButton->setHidden(m_exportMode);
    m_exportToButton->setHidden(!m_exportMode);
    m_exportCancelButton->setHidden(!m_exportMode);
    // In export mode exactly one of the two shows: Select All while a page is unchecked (3 of 5),
    // Deselect All once all are checked (5 of 5). With no thumbnails, 0 >= 0 shows Deselect All.
    m_selectAllButton->setHidden(!m_exportMode || count >= total);
    m_deselectAllButton->setHidden(!m_exportMode || count < total);
    // Outside export mode the title is left as it is.
    if (m_exportMode)
        title->setText(StringFormat::format(localized(QStringLiteral("SelectPagesToExportN")), count));

    QRectF frame = m_exportButton->frame();
    // The export button sits 50 points in from the right edge in both modes.
    frame.moveLeft(width - 50);
    m_exportButton->setFrame(frame);
    frame = m_exportCancelButton->frame();
    // Cancel's right edge sits 10 points in, and export-to sits 10 points left of Cancel; for
    // example, width 768 with both 61 wide puts Cancel at 697 and export-to at 768 - 61 - 10 - 61
    // - 10 = 626.
    frame.moveLeft(width - frame.width() - 10);
    m_exportCancelButton->setFrame(frame);
    const double cancelWidth = frame.width();
    frame = m_exportToButton->frame();
    frame.moveLeft(width - cancelWidth - 10 - frame.width() - 10);
    m_exportToButton->setFrame(frame);
}

void FinderExportSelection::prepare(PageThumbnailView* thumb) const
{
    if (!m_exportMode)
        return;
    // Edit mode goes off while checkmarks show; exportCancelButtonAction turns it back on.
    thumb->setEditMode(false);
    thumb->setCheckmarkVisible(true);
}

int FinderExportSelection::selectedPagesCount() const
{
    const auto& thumbs = m_thumbnails();
    // Counts every checked thumbnail, whether or not it has a page object.
    return int(std::count_if(thumbs.begin(), thumbs.end(), [](const auto& thumb) { return thumb->isChecked(); }));
}

std::set<unsigned> FinderExportSelection::checkedPageIndexes() const
{
    std::set<unsigned> pages;
    for (const auto& thumb : m_thumbnails()) {
        // Thumbnails without a page object are skipped, a page without an index maps to 0, and the
        // set drops duplicates, giving ascending 0-based indexes.
        if (thumb->isChecked() && thumb->pageManagedObject())
            pages.insert(unsigned(thumb->pageManagedObject()->pageIndex().value_or(0)));
    }
    return pages;
}

void FinderExportSelection::exportButtonAction()
{
    m_exportMode = true;
    for (const auto& thumb : m_thumbnails()) {
        prepare(thumb.get());
        // The check state is copied from the selection, so only the selected thumbnails start
        // checked.
        thumb->setChecked(thumb->isSelected());
    }
    m_changed();
}

void FinderExportSelection::pageThumbnailWasTapped(PageThumbnailView* thumb)
{
    thumb->setChecked(!thumb->isChecked());
    m_changed();
}

void FinderExportSelection::selectAllButtonAction()
{
    // If every thumbnail is checked, all are cleared; otherwise all are checked (2 of 5 becomes 5
    // of 5). An empty grid counts as all checked, and the loop then does nothing.
    const bool all = selectedPagesCount() == int(m_thumbnails().size());
    for (const auto& thumb : m_thumbnails())
        thumb->setChecked(!all);
    m_changed();
}

void FinderExportSelection::exportCancelButtonAction()
{
    m_exportMode = false;
    // Each thumbnail is put back to its normal state, so entering selection again starts from the
    // selected pages.
    for (const auto& thumb : m_thumbnails()) {
        thumb->setCheckmarkVisible(false);
        thumb->setChecked(false);
        thumb->setEditMode(true);
    }
    m_changed();
}

void FinderExportSelection::exportToButtonAction()
{
    // An empty set is passed on too, and selection mode is not left here.
    m_exportTo(checkedPageIndexes());
}
