#pragma once
// The finder's export selection: the toolbar's export button enters it; the thumbnails then show
// checkmarks (the current page checked), a tap checks or unchecks a page, Select All / Deselect
// All check or clear every page, Cancel leaves, and the export-to button hands the checked pages
// to the export host. The title counts the checked pages.
#include "platform/foundation/Guard.h"

#include <QList>
#include <functional>
#include <memory>
#include <set>

class Button;
class Label;
class LabeledButton;
class PageThumbnailView;
class View;

class FinderExportSelection {
public:
    using Thumbnails = std::function<const QList<std::shared_ptr<PageThumbnailView>>&()>;

    // `thumbnails` gives the grid's thumbnails; `changed` refreshes the finder's toolbar;
    // `exportTo` opens the export options for the checked pages. The buttons act only while
    // `owner` lives.
    FinderExportSelection(Guard owner, Thumbnails thumbnails, std::function<void()> changed,
        std::function<void(const std::set<unsigned>&)> exportTo);

    // Adds the buttons to the toolbar.
    void build(View* toolbar);
    // Lays the toolbar out for `width`: in selection the back and filter buttons hide and the
    // title counts the checked pages.
    void layOut(double width, Label* title, Button* back, Button* filter);
    // A thumbnail made while selecting (the grid was loaded again) shows its checkmark.
    void prepare(PageThumbnailView* thumb) const;

    bool exportMode() const { return m_exportMode; }
    int selectedPagesCount() const;
    std::set<unsigned> checkedPageIndexes() const;

    void exportButtonAction();
    void pageThumbnailWasTapped(PageThumbnailView* thumb);
    void selectAllButtonAction();
    void exportCancelButtonAction();
    void exportToButtonAction();

    Button* exportButton() const;
    LabeledButton* exportToButton() const { return m_exportToButton.get(); }
    LabeledButton* selectAllButton() const { return m_selectAllButton.get(); }
    LabeledButton* deselectAllButton() const { return m_deselectAllButton.get(); }
    LabeledButton* exportCancelButton() const { return m_exportCancelButton.get(); }

private:
    std::shared_ptr<LabeledButton> makeButton(const char* captionKey, const char* image, double minimumWidth,
        void (FinderExportSelection::*action)());

    Guard m_owner;
    Thumbnails m_thumbnails;
    std::function<void()> m_changed;
    std::function<void(const std::set<unsigned>&)> m_exportTo;
    bool m_exportMode = false;
    std::shared_ptr<Button> m_exportButton;
    std::shared_ptr<LabeledButton> m_exportToButton;
    std::shared_ptr<LabeledButton> m_selectAllButton;
    std::shared_ptr<LabeledButton> m_deselectAllButton;
    std::shared_ptr<LabeledButton> m_exportCancelButton;
};
