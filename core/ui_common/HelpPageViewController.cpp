#include "core/ui_common/HelpPageViewController.h"

#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Toolbar.h"

namespace {
const QColor kHelpBackground(43, 43, 43);
// The picture lies on a sheet of paper with a margin of the background around it.
const QRectF kHelpSheetFrame(16, 24, 736, 924);
const QRectF kHelpPictureFrame(16, 24, 736, 864);
} // namespace

HelpPageViewController::HelpPageViewController()
{
    setModalPresentationStyle(ModalPresentationStyle::FullScreen);
}

HelpPageViewController::~HelpPageViewController() = default;

void HelpPageViewController::loadView()
{
    ViewController::loadView();
    View* root = view().get();
    root->setBackgroundColor(kHelpBackground);
    const double width = root->bounds().width();

    m_toolbar = std::make_shared<Toolbar>(QRectF(0, 0, width, Toolbar::kHeight));
    m_toolbar->setBarStyle(BarStyle::Black);
    m_toolbar->setAutoresizingMask(View::FlexibleWidth);
    auto title = std::make_shared<Label>(QRectF(0, 0, 200, 44));
    title->setText(localized("ShowUserGuide"));
    title->setFont(Font::boldSystemFontOfSize(18));
    title->setTextColor(Qt::white);
    title->setBackgroundColor(Qt::transparent);
    title->setTextAlignment(TextAlignment::Center);
    auto done = BarButtonItem::withSystemItem(BarButtonItem::SystemItem::Done, this, [this](BarButtonItem*) { doneButtonAction(); });
    // The spaces keep the title in the middle of the bar.
    m_toolbar->setItems({ BarButtonItem::fixedSpace(60), BarButtonItem::flexibleSpace(), BarButtonItem::withCustomView(title),
        BarButtonItem::flexibleSpace(), done });
    root->addSubview(m_toolbar);

    m_scrollView = std::make_shared<ScrollView>(QRectF(0, Toolbar::kHeight, width, root->bounds().height() - Toolbar::kHeight));
    m_scrollView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->addSubview(m_scrollView);

    auto sheet = std::make_shared<View>(kHelpSheetFrame);
    sheet->setBackgroundColor(Qt::white);
    m_scrollView->addSubview(sheet);
    m_imageView = std::make_shared<ImageView>(kHelpPictureFrame);
    m_imageView->setContentMode(ContentMode::ScaleAspectFit);
    m_scrollView->addSubview(m_imageView);
}

void HelpPageViewController::viewDidLoad()
{
    ViewController::viewDidLoad();
    m_scrollView->setContentSize(QSizeF(kContentWidth, kContentHeight));
}

void HelpPageViewController::doneButtonAction()
{
    dismissModalViewControllerAnimated(true);
}
