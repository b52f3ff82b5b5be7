#pragma once
// One page in a page list: the page's ink over its paper's thumbnail, and its number under it.
// The spinner and the check mark are for lists that show progress or a choice.
#include "platform/ui/TableViewCell.h"

#include <memory>

class ActivityIndicatorView;
class ImageView;
class Label;

class PageListCell : public TableViewCell {
public:
    static constexpr const char* kIdentifier = "PageListCell";
    PageListCell();
    ImageView* pageContentsImageView() const { return m_contents.get(); }
    ImageView* pageBackgroundImageView() const { return m_background.get(); }
    Label* pageNumberLabel() const { return m_number.get(); }
    ActivityIndicatorView* spinner() const { return m_spinner.get(); }
    ImageView* checkMarkImageView() const { return m_checkMark.get(); }

private:
    std::shared_ptr<ImageView> m_contents, m_background, m_checkMark;
    std::shared_ptr<Label> m_number;
    std::shared_ptr<ActivityIndicatorView> m_spinner;
};
