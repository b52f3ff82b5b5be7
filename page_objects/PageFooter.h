#pragma once
// The footer of a notebook page, one definition for the desk's live page (PageView) and the page
// renderer: page number in the middle, notebook title on the left, date on the right, and the
// smart-pen indicator beside the date, in grey 15-point Helvetica over the bottom 60 points.
#include <QSizeF>
#include <memory>

class ImageView;
class Label;
class PageContent;

class PageFooter {
public:
    static constexpr double kHeight = 60;
    static constexpr const char* kPenIndicatorImage = "penconnected.png";

    // Parts laid out along the bottom of a page of `pageSize` points, empty, the indicator hidden.
    explicit PageFooter(const QSizeF& pageSize);

    // Puts the content's texts into the parts and shows the indicator when a pen is connected.
    void show(const PageContent& content);

    std::shared_ptr<Label> pageNumberLabel;
    std::shared_ptr<Label> notebookTitleLabel;
    std::shared_ptr<Label> dateLabel;
    std::shared_ptr<ImageView> smartPenIndicator;
};
