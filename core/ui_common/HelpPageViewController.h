#pragma once
// A full-screen modal page of help: one picture on a page of paper in a scrolling area of
// 768 x 960 points, under a bar with Done. The presenter puts the picture into imageView() after
// presenting; Done dismisses the page and nothing else.
#include "platform/ui/ViewController.h"

#include <memory>

class ImageView;
class ScrollView;
class Toolbar;

class HelpPageViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr double kContentWidth = 768;
    static constexpr double kContentHeight = 960;

    HelpPageViewController();
    ~HelpPageViewController() override;

    ImageView* imageView() { return (view(), m_imageView.get()); }
    ScrollView* scrollView() { return (view(), m_scrollView.get()); }
    Toolbar* toolbar() { return (view(), m_toolbar.get()); }

    void loadView() override;
    void viewDidLoad() override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
    void doneButtonAction();

private:
    std::shared_ptr<Toolbar> m_toolbar;
    std::shared_ptr<ScrollView> m_scrollView;
    std::shared_ptr<ImageView> m_imageView;
};
