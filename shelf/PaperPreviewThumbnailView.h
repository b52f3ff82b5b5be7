#pragma once
// One paper theme in the notebook sheet's paper strip: its thumbnail as a button with the name
// over its bottom edge, a selection mark, a "new" badge for a pack paper installed in the last
// week, and edit and delete buttons (the sheet shows them for papers made from photos only).
// Deleting asks first. Building the tile makes its paper the catalogue's current one. The tile
// is selected exactly while its selection image shows.
#include "platform/ui/ActionSheet.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"
#include "shelf/PaperPreviewThumbnailDelegate.h"

#include <QPointer>
#include <QString>
#include <functional>
#include <memory>

class Button;
class ImageView;
class Label;

class PaperPreviewThumbnailView : public View, public ActionSheetDelegate {
    Q_OBJECT
public:
    PaperPreviewThumbnailView(const QRectF& frame, const QString& paperGUID);
    ~PaperPreviewThumbnailView() override;

    QString paperGUID() const { return m_paperGUID; }
    PaperPreviewThumbnailDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(PaperPreviewThumbnailDelegate* delegate) { m_delegate = delegate; }

    Button* paperThumbnailImageButton() const { return m_button.get(); }
    ImageView* selectionImageView() const { return m_selection.get(); }
    Label* paperTitleLabel() const { return m_titleLabel.get(); }
    Button* editPaperButton() const { return m_editButton.get(); }
    Button* deletePaperButton() const { return m_deleteButton.get(); }
    // The "new" badge inside the picture button; null for a paper that is not new.
    ImageView* newBadgeView() const { return m_newBadge.get(); }
    // The delete confirmation while it shows.
    ActionSheet* deleteConfirmation() const { return m_confirmation; }
    // Told of the confirmation when it shows and (with none) when it has gone: the application's
    // record of the action sheet on screen, which a rotating screen dismisses.
    using ActionSheetRecorder = std::function<void(ActionSheet*)>;
    void setVisibleActionSheetRecorder(ActionSheetRecorder recorder) { m_recordSheet = std::move(recorder); }

    void setSelected(bool selected);
    bool getSelected() const;

    void paperThumbnailImageButtonAction();
    void editPaperButtonAction();
    void deletePaperButtonAction();
    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;

private:
    std::shared_ptr<Button> iconButton(const QRectF& frame, const QString& image);

    QString m_paperGUID;
    DelegatePointer<PaperPreviewThumbnailDelegate> m_delegate;
    std::shared_ptr<Button> m_button;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_selection;
    std::shared_ptr<Button> m_editButton;
    std::shared_ptr<Button> m_deleteButton;
    std::shared_ptr<ImageView> m_newBadge;
    QPointer<ActionSheet> m_confirmation;
    ActionSheetRecorder m_recordSheet;
};
