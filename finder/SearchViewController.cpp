/*
 * Builds the filter popover's views and passes each edit to the delegate as the full
 * keyword-and-tags pair. loadView stacks the search bar, hint, heading and TagsView top to bottom.
 * loadFilters and clearButtonAction both call view() before touching the subviews. report is the
 * one path to the delegate: it rereads both parts, so a callback never sends only the piece that
 * changed.
 */
#include "finder/SearchViewController.h"

#include "finder/TagsView.h"
#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/SearchBar.h"

SearchViewController::SearchViewController(DataServices& services)
    : m_services(services)
{
    setTitle(localized(QStringLiteral("Filter")));
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
    navigationItem()->setRightBarButtonItem(BarButtonItem::withTitle(localized(QStringLiteral("ClearFilters")),
        BarButtonItem::Style::Bordered, Guard(this), [this](BarButtonItem*) { clearButtonAction(); }));
}

SearchViewController::~SearchViewController()
{
    // The search bar and tags view are held by shared pointers and may outlive this controller, so
    // they are unhooked here and cannot call back into it.
    if (m_searchBar)
        m_searchBar->setDelegate(nullptr);
    if (m_tagsView)
        m_tagsView->setDelegate(nullptr);
}

std::shared_ptr<Label> SearchViewController::makeLabel(const QRectF& frame, const Font& font)
{
    auto label = std::make_shared<Label>(frame.toAlignedRect());
    label->setFont(font);
    label->setTextColor(QColor::fromRgbF(1.0f / 3, 1.0f / 3, 1.0f / 3)); // dark grey
    label->setShadowColor(Qt::white);
    label->setShadowOffset(QSizeF(1, 1));
    label->setNumberOfLines(0);
    label->setBackgroundColor(Qt::transparent);
    view()->addSubview(label);
    return label;
}

void SearchViewController::loadView()
{
    // The size is the popover content size set in the constructor, 300 x 400.
    const QSizeF size = contentSizeForViewInPopover();
    const double w = size.width(), h = size.height();
    auto root = std::make_shared<View>(QRectF(0, 0, w, h));
    root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    root->setBackgroundColor(QColor(220, 223, 229));
    setView(root);

    m_searchBar = std::make_shared<SearchBar>(QRectF(0, 0, w, 50));
    m_searchBar->setDelegate(this);
    root->addSubview(m_searchBar);
    m_hintLabel = makeLabel(QRectF(0, 50, w, 20), Font::systemFontOfSize(13));
    m_hintLabel->setTextAlignment(TextAlignment::Center);
    m_hintLabel->setText(localized(QStringLiteral("FilterHint")));
    m_headingLabel = makeLabel(QRectF(10, 70, w - 10, 30), Font::boldSystemFontOfSize(15));
    m_headingLabel->setText(localized(QStringLiteral("Tags")));

    // The tag area starts below the bar (50), hint (20) and heading (30), at y 100, and takes the
    // rest: 400 - 100 = 300 points high.
    m_tagsView = std::make_shared<TagsView>(QRectF(0, 100, w, h - 50 - 20 - 30), m_services);
    m_tagsView->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_tagsView->setDelegate(this);
    m_tagsView->setCanAddNewTags(false);
    root->addSubview(m_tagsView);
}

void SearchViewController::loadFilters(const QString& keyword, const QList<Tag*>& tags)
{
    // view() is called for its side effect of building the subviews, so m_searchBar and m_tagsView
    // exist even if the popover has not been shown yet.
    view();
    m_searchBar->setText(keyword);
    m_tagsView->loadSelectedTags(tags);
}

void SearchViewController::report()
{
    // With no delegate set, the change is dropped.
    if (m_delegate)
        m_delegate->searchViewFilterChanged(m_searchBar->text(), m_tagsView->selectedTags());
}

void SearchViewController::clearButtonAction()
{
    view();
    m_searchBar->setText(QString());
    // An empty list removes every chip and selected tag and refreshes the suggestions for empty
    // text.
    m_tagsView->loadSelectedTags({});
    report();
}

// The arguments are ignored because report rereads the current text and tags.
void SearchViewController::searchBarTextDidChange(SearchBar*, const QString&)
{
    report();
}

void SearchViewController::tagAdded(Tag*)
{
    report();
}

void SearchViewController::tagRemoved(Tag*)
{
    report();
}
