#pragma once
// One cover theme in the notebook sheet's cover strip: its shelf picture as a button, its name
// under it, a selection mark and, for a pack cover installed in the last week, a "new" badge.
// Building the tile makes its cover the catalogue's current one. The tile is selected exactly
// while its selection image shows.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"
#include "shelf/CoverPreviewThumbnailDelegate.h"

#include <QString>
#include <memory>

class Button;
class ImageView;
class Label;

class CoverPreviewThumbnailView : public View {
    Q_OBJECT
public:
    CoverPreviewThumbnailView(const QRectF& frame, const QString& coverGUID);
    ~CoverPreviewThumbnailView() override;

    QString coverGUID() const { return m_coverGUID; }
    CoverPreviewThumbnailDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(CoverPreviewThumbnailDelegate* delegate) { m_delegate = delegate; }

    Button* coverThumbnailImageButton() const { return m_button.get(); }
    ImageView* selectionImageView() const { return m_selection.get(); }
    Label* coverTitleLabel() const { return m_titleLabel.get(); }
    // The "new" badge inside the picture button; null for a cover that is not new.
    ImageView* newBadgeView() const { return m_newBadge.get(); }

    void setSelected(bool selected);
    bool getSelected() const;

    void coverThumbnailImageButtonAction();

private:
    QString m_coverGUID;
    DelegatePointer<CoverPreviewThumbnailDelegate> m_delegate;
    std::shared_ptr<Button> m_button;
    std::shared_ptr<ImageView> m_selection;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<ImageView> m_newBadge;
};
