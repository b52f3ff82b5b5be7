#pragma once
// Where the notebook sheet hands over making or editing a paper from a photo: the create tile of
// the "CUSTOM" strip (no GUID) or a paper tile's edit button (that paper's GUID) was tapped. The
// sheet has already set its customPaperGUID, customPaperTitle and customPaperButton; the flow
// keeps its popovers in the sheet (setCustomPaperPopover, setPhotosPopover) so that
// dismissPopovers closes them, and reports a saved paper with customPaperSaved().
#include <QString>

class AddNotebookView;
class Control;

class AddNotebookCustomPaperDelegate {
public:
    virtual ~AddNotebookCustomPaperDelegate() = default;
    virtual void addNotebookViewEditCustomPaper(AddNotebookView* sheet, Control* anchor, const QString& paperGUID) = 0;
};
