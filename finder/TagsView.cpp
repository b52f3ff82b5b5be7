/*
 * Pairs the token field with a table of stored tags offered as suggestions. m_selectedTags follows
 * the chips. m_filteredTags holds the stored tags whose names begin with the typed text, minus the
 * selected ones, and feeds the table. Typed names go through the token-field callbacks here, which
 * find the Tag, or create one when allowed. Tapped suggestions are added directly. Each change to
 * the selection reloads the suggestions and, except in loadSelectedTags, tells the delegate.
 */
#include "finder/TagsView.h"

#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "core/store/Tag.h"
#include "finder/TagsInputScrollView.h"
#include "platform/objectstore/FetchRequest.h"
#include "platform/objectstore/KeyPathExpression.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/objectstore/TextFolding.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

#include <algorithm>

namespace {

// Store matching ignores case and accents, like the token field's duplicate check.
constexpr int kTagNameFolding = Predicate::CaseDiacriticInsensitive;

} // namespace

TagsView::TagsView(const QRectF& frame, DataServices& services)
    : View(frame)
    , m_services(services)
{
    const double w = frame.width();
    setBackgroundColor(Qt::white);
    m_iconView = std::make_shared<ImageView>(QRectF(10, 8, 29, 29));
    m_iconView->setImage(Bundle::imageNamed(QStringLiteral("icon-tags.png")));
    addSubview(m_iconView);

    // The field sits right of the 29-point icon. Its height of 300 is replaced by
    // positionEntryTextField at once.
    m_tagsInputView = std::make_shared<TagsInputScrollView>(QRectF(44, 5, w - 44, 300));
    m_tagsInputView->setBackgroundColor(Qt::transparent);
    m_tagsInputView->setTagEntryDelegate(this);
    addSubview(m_tagsInputView);
    // The resize callback this fires does nothing yet, because the table is created below.
    m_tagsInputView->positionEntryTextField();

    m_tagsTableView = std::make_shared<TableView>(QRectF(), TableViewStyle::Grouped);
    m_tagsTableView->setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    m_tagsTableView->setDelegate(this);
    m_tagsTableView->setDataSource(this);
    addSubview(m_tagsTableView);
    m_horizontalLineView = std::make_shared<View>();
    m_horizontalLineView->setBackgroundColor(m_tagsTableView->separatorColor());
    addSubview(m_horizontalLineView);
    m_topLineView = std::make_shared<View>(QRectF(0, 0, w, 1));
    m_topLineView->setBackgroundColor(m_tagsTableView->separatorColor());
    addSubview(m_topLineView);
    placeTable(12, 1);

    refreshSuggestions();
}

TagsView::~TagsView()
{
    m_tagsInputView->setTagEntryDelegate(nullptr);
    m_tagsTableView->setDelegate(nullptr);
    m_tagsTableView->setDataSource(nullptr);
}

void TagsView::placeTable(double gap, double lineHeight)
{
    m_tableGap = gap;
    m_lineHeight = lineHeight;
    const QSizeF size = bounds().size();
    // For a one-row field 32 high with gap 12, the table starts at 44 and the line fills the point
    // above it. The table height is never negative.
    const double top = m_tagsInputView->frame().height() + gap;
    m_tagsTableView->setFrame(QRectF(0, top, size.width(), std::max(0.0, size.height() - top)));
    m_horizontalLineView->setFrame(QRectF(0, top - lineHeight, size.width(), lineHeight));
    m_topLineView->setFrame(QRectF(0, 0, size.width(), 1));
}

void TagsView::layoutSubviews()
{
    View::layoutSubviews();
    placeTable(12, 1);
}

void TagsView::tagsInputScrollViewDidResize(TagsInputScrollView*)
{
    // Once the field has grown or shrunk, the table and line follow it.
    if (m_tagsTableView)
        placeTable(10, 2);
}

void TagsView::touchesEnded(const TouchSet&, Event*)
{
    m_tagsInputView->showKeyboard();
}

void TagsView::setCanAddNewTags(bool canAdd)
{
    m_canAddNewTags = canAdd;
    m_tagsInputView->entryTextFieldPlaceholderLabel()->setText(
        localized(canAdd ? QStringLiteral("AddTag") : QStringLiteral("TagSearch")));
}

void TagsView::loadSelectedTags(const QList<Tag*>& tags)
{
    // Chips are rebuilt without telling the delegate. A tag that folds alike to an earlier one
    // gets no chip and is not selected.
    m_tagsInputView->clearAllTags();
    m_selectedTags.clear();
    for (Tag* tag : tags) {
        if (m_tagsInputView->addTagEntry(tag->tagName()))
            m_selectedTags.append(tag);
    }
    refreshSuggestions();
}

void TagsView::refreshSuggestions(const QString& text)
{
    // Selected tags are left out, so a chosen tag is not offered again.
    m_filteredTags = getFilteredTagsFromDatabase(text, m_selectedTags);
    m_tagsTableView->reloadData();
}

// The store.
Tag* TagsView::getTagFromDatabase(const QString& name) const
{
    StoreStack* store = m_services.storeStack();
    if (!store)
        return nullptr;
    FetchRequest request(Tag::kEntityName);
    request.setPredicate(Predicate::key(Tag::Keys::tagName).matches(name, kTagNameFolding));
    request.setSortDescriptors({ SortDescriptor(Tag::Keys::tagName, true) });
    const QList<Tag*> found = store->fetchObjects<Tag>(request);
    // Of names that fold alike, the one spelt as typed is the one meant.
    for (Tag* tag : found) {
        // With "Cafe" and "café" both stored, typing "café" picks the second. Without an exact
        // match, the first by name is taken, or null if none match.
        if (tag->tagName() == name)
            return tag;
    }
    return found.value(0);
}

QList<Tag*> TagsView::getFilteredTagsFromDatabase(const QString& text, const QList<Tag*>& exclude) const
{
    StoreStack* store = m_services.storeStack();
    if (!store)
        return {};
    FetchRequest request(Tag::kEntityName);
    // The prefix match ignores case and accents and leaves out the tags given.
    request.setPredicate(
        Predicate::key(Tag::Keys::tagName).beginsWith(text, kTagNameFolding) && !Predicate::self().in(exclude));
    request.setSortDescriptors({ SortDescriptor(Tag::Keys::tagName, true) });
    QList<Tag*> tags = store->fetchObjects<Tag>(request);
    // Name order as a reader sees it: "apple" before "Zebra".
    QList<QPair<QString, Tag*>> keyed;
    for (Tag* tag : tags)
        keyed.append({ TextFolding::fold(tag->tagName(), kTagNameFolding), tag });
    // Re-sorts on the folded name. The stable sort keeps the store's order among names that fold
    // alike.
    std::stable_sort(keyed.begin(), keyed.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    tags.clear();
    for (const auto& entry : keyed)
        tags.append(entry.second);
    return tags;
}

Tag* TagsView::addTagToDatabase(const QString& name)
{
    StoreStack* store = m_services.storeStack();
    if (!store)
        return nullptr;
    auto* tag = store->managedObjectContext()->insertNewObject<Tag>(Tag::kEntityName);
    tag->setTagName(name);
    // Each new tag is committed to the store at once.
    store->commitDataChanges();
    return tag;
}

// The token field.
bool TagsView::tagsInputScrollViewCanAddTagEntry(TagsInputScrollView*, const QString& name)
{
    // When new tags are not allowed, only a name found in the store may become a chip.
    return m_canAddNewTags || getTagFromDatabase(name);
}

QString TagsView::tagsInputScrollViewGetTagNameFromDatabase(TagsInputScrollView*, const QString& name)
{
    Tag* tag = getTagFromDatabase(name);
    return tag ? tag->tagName() : name;
}

void TagsView::tagsInputScrollViewDidAddTagEntry(TagsInputScrollView*, const QString& name)
{
    Tag* tag = getTagFromDatabase(name);
    // If no tag is found or made, nothing is selected or reported.
    if (!tag && m_canAddNewTags)
        tag = addTagToDatabase(name);
    if (!tag)
        return;
    m_selectedTags.append(tag);
    if (m_delegate)
        m_delegate->tagAdded(tag);
    refreshSuggestions();
}

void TagsView::tagsInputScrollViewDidDeleteTagEntry(TagsInputScrollView*, const QString& text)
{
    for (int i = 0; i < m_selectedTags.size(); ++i) {
        Tag* tag = m_selectedTags[i];
        // Chips show the stored spelling, so exact comparison finds the tag. Only the first match
        // is removed.
        if (tag->tagName() != text)
            continue;
        m_selectedTags.removeAt(i);
        if (m_delegate)
            m_delegate->tagRemoved(tag);
        refreshSuggestions();
        return;
    }
}

void TagsView::tagsInputScrollViewTagInputChanged(TagsInputScrollView*, const QString& text)
{
    refreshSuggestions(text);
}

// The suggestions.
int TagsView::tableViewNumberOfRowsInSection(TableView*, int)
{
    return int(m_filteredTags.size());
}

std::shared_ptr<TableViewCell> TagsView::tableViewCellForRowAtIndexPath(TableView* tableView, const IndexPath& indexPath)
{
    static const QString identifier = QStringLiteral("TagCell");
    std::shared_ptr<TableViewCell> cell = tableView->dequeueReusableCellWithIdentifier(identifier);
    if (!cell) {
        cell = std::make_shared<TableViewCell>(TableViewCellStyle::Default, identifier);
        cell->textLabel()->setFont(Font::systemFontOfSize(kCellFontSize));
    }
    // value() gives null past the end, which leaves an empty row.
    Tag* tag = m_filteredTags.value(indexPath.row);
    cell->textLabel()->setText(tag ? tag->tagName() : QString());
    return cell;
}

void TagsView::tableViewDidSelectRowAtIndexPath(TableView*, const IndexPath& indexPath)
{
    Tag* tag = m_filteredTags.value(indexPath.row);
    // A tag whose chip is already there is neither selected again nor reported.
    if (!tag || !m_tagsInputView->addTagEntry(tag->tagName()))
        return;
    m_selectedTags.append(tag);
    refreshSuggestions();
    if (m_delegate)
        m_delegate->tagAdded(tag);
}
