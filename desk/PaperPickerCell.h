#pragma once
// One paper in the paper picker: its thumbnail, its name under it, and a mark on new papers.
#include "platform/ui/TableViewCell.h"

#include <memory>

class ImageView;
class Label;

class PaperPickerCell : public TableViewCell {
public:
    static constexpr const char* kIdentifier = "Cell";
    PaperPickerCell();
    ImageView* paperTemplateImageView() const { return m_image.get(); }
    Label* paperTemplateTitle() const { return m_title.get(); }
    View* isNewIndicator() const { return m_new.get(); }

private:
    std::shared_ptr<ImageView> m_image;
    std::shared_ptr<Label> m_title;
    std::shared_ptr<Label> m_new;
};
