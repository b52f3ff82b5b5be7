#pragma once
// A settings row: a blue caption on the left, a right-aligned value of any number of lines, and a
// small picture at the right (a colour swatch). Selected, both texts turn white.
#include "platform/ui/TableViewCell.h"

class MultilineTextCell : public TableViewCell {
    Q_OBJECT
public:
    static QColor captionColor() { return QColor::fromRgbF(0, 66 / 255.0, 129 / 255.0); }

    MultilineTextCell(TableViewCellStyle style, const QString& reuseIdentifier);

    Label* captionLabel() const { return m_captionLabel.get(); }
    Label* contentLabel() const { return m_contentLabel.get(); }
    ImageView* contentImageView() const { return m_contentImageView.get(); }

    void layoutSubviews() override;
    void setSelected(bool selected, bool animated) override;

private:
    std::shared_ptr<Label> m_captionLabel;
    std::shared_ptr<Label> m_contentLabel;
    std::shared_ptr<ImageView> m_contentImageView;
};
