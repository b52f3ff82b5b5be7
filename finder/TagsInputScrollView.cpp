/*
 * Places chips left to right in rows and keeps the entry field after the last one, with
 * m_newEntryOffset marking the next free spot. Every edit passes through
 * textFieldShouldChangeCharactersInRange. That method turns separators into commits, turns a
 * backspace in an empty field into chip selection, and caps the length. textFieldDidChange then
 * restores the filler and reports the typed text. commit asks the delegate before addTagEntry and
 * tells it afterwards. positionEntryTextField also resizes this view and notifies the delegate, so
 * it follows every change to the chips.
 */
#include "finder/TagsInputScrollView.h"

#include "finder/TagLabel.h"
#include "platform/objectstore/TextFolding.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/StringDrawing.h"
#include "platform/ui/TextField.h"

#include <QRegularExpression>
#include <algorithm>

namespace {

constexpr int kTagFolding = TextFolding::CaseInsensitive | TextFolding::DiacriticInsensitive;

bool isSeparator(QChar c)
{
    return c == QLatin1Char(',') || c == QLatin1Char(';');
}

} // namespace

TagsInputScrollView::TagsInputScrollView(const QRectF& frame)
    : ScrollView(frame)
{
    // The content height of 8 is replaced once positionEntryTextField runs.
    setContentSize(QSizeF(frame.width(), 8));
    m_entryTextField = std::make_shared<TextField>();
    m_entryTextField->setBackgroundColor(Qt::transparent);
    m_entryTextField->setFont(Font::systemFontOfSize(kFontSize));
    m_entryTextField->setText(QString(kFiller));
    m_entryTextField->setDelegate(this);
    m_entryTextField->addTarget(this, &TagsInputScrollView::textFieldDidChange, ControlEventEditingChanged);
    addSubview(m_entryTextField);
    positionEntryTextField();

    // The placeholder takes the field's frame after it is positioned. positionEntryTextField has
    // already run once while the placeholder was still null, hence its null check.
    m_placeholderLabel = std::make_shared<Label>(m_entryTextField->frame());
    m_placeholderLabel->setBackgroundColor(Qt::transparent);
    m_placeholderLabel->setFont(Font::systemFontOfSize(kFontSize));
    m_placeholderLabel->setTextColor(QColor::fromRgbF(2.0f / 3, 2.0f / 3, 2.0f / 3)); // light grey
    insertSubviewBelowSubview(m_placeholderLabel, m_entryTextField.get());
}

TagsInputScrollView::~TagsInputScrollView()
{
    m_entryTextField->setDelegate(nullptr);
    for (const auto& label : m_tagEntryLabels)
        label->setDelegate(nullptr);
}

QList<TagLabel*> TagsInputScrollView::tagEntryLabels() const
{
    QList<TagLabel*> labels;
    for (const auto& label : m_tagEntryLabels)
        labels << label.get();
    return labels;
}

QString TagsInputScrollView::trimmedName(const QString& text)
{
    QString name = text;
    // Every filler is removed before trimming: filler + " tea " gives "tea".
    name.remove(kFiller);
    return name.trimmed();
}

double TagsInputScrollView::chipWidth(const QString& name)
{
    // The text width is measured in a 1024 x 1024 box, and 15 points of padding are added: a name
    // 40 wide makes a 55-point chip.
    return StringDrawing::sizeWithFont(name, Font::systemFontOfSize(kFontSize), QSizeF(1024, 1024), LineBreakMode::WordWrap).width() + kChipPadding;
}

// Names that fold alike are one tag: "cafe" beside "Café" would be a second chip for it.
bool TagsInputScrollView::hasChipNamed(const QString& name) const
{
    const QString folded = TextFolding::fold(name, kTagFolding);
    return std::any_of(m_tagEntryLabels.begin(), m_tagEntryLabels.end(),
        [&](const auto& label) { return TextFolding::fold(label->text(), kTagFolding) == folded; });
}

// Chips.
bool TagsInputScrollView::addTagEntry(const QString& name)
{
    // The check uses the typed name, not the stored spelling. Folding makes the two compare alike.
    if (hasChipNamed(name)) {
        resetEntry();
        return false;
    }
    // With a delegate, the chip shows the name as stored rather than as typed.
    const QString shown = m_delegate ? m_delegate->tagsInputScrollViewGetTagNameFromDatabase(this, name) : name;
    resetEntry();
    // The width is capped at the content width minus both side gaps, so a long name still fits on
    // one row.
    const double width = std::min(chipWidth(shown), contentWidth() - 2 * kGap);
    // A chip wider than what is left starts a row; the first of a row never leaves one empty.
    if (m_newEntryOffset.x() > kGap && m_newEntryOffset.x() + width + kGap > contentWidth())
        m_newEntryOffset = QPointF(kGap, m_newEntryOffset.y() + kChipHeight + kGap);
    auto label = std::make_shared<TagLabel>(QRectF(m_newEntryOffset, QSizeF(width, kChipHeight)));
    label->setText(shown);
    label->setDelegate(this);
    addSubview(label);
    m_tagEntryLabels.append(label);
    m_newEntryOffset.rx() += width + kGap;
    setContentSize(QSizeF(bounds().width(), m_newEntryOffset.y() + kChipHeight + kGap));
    positionEntryTextField();
    return true;
}

void TagsInputScrollView::clearAllTags()
{
    for (const auto& label : m_tagEntryLabels) {
        label->setDelegate(nullptr);
        label->removeFromSuperview();
    }
    m_tagEntryLabels.clear();
    // Resets the next free spot to the top-left corner, 5 points in.
    m_newEntryOffset = QPointF(kGap, kGap);
    positionEntryTextField();
}

void TagsInputScrollView::showKeyboard()
{
    positionEntryTextField();
    m_entryTextField->becomeFirstResponder();
}

void TagsInputScrollView::positionEntryTextField()
{
    const double x0 = m_newEntryOffset.x(), y0 = m_newEntryOffset.y(), w = contentWidth();
    double x = x0, y = y0, width = w - kGap - x0;
    // The field needs at least 50 points. With width 300 and x0 at 260: 260 + 50 + 5 > 300, so it
    // moves to x 5 on the next row and is 290 points wide.
    if (x0 + kMinimumEntryWidth + kGap > w) {
        x = kGap;
        y = y0 + kChipHeight + kGap;
        width = w - 2 * kGap;
    }
    m_entryTextField->setFrame(QRectF(x, y + 3, width, kChipHeight));
    if (m_placeholderLabel)
        m_placeholderLabel->setFrame(QRectF(x, y + 1, width, kChipHeight));
    const double contentHeight = y + kChipHeight + kGap;
    setContentSize(QSizeF(bounds().width(), contentHeight));
    const QRectF own = frame();
    // The frame grows with its rows and then stops. One row gives 5 + 22 + 5 = 32. The fourth row
    // ends at 86 + 27 = 113, the cap, and taller content scrolls.
    setFrame(QRectF(own.topLeft(), QSizeF(w, std::min(contentHeight, kMaximumHeight))));
    // The delegate is told after the frame changes, so it can lay out around the new height.
    if (m_delegate)
        m_delegate->tagsInputScrollViewDidResize(this);
    // Scrolls to the bottom so the field stays in view; the offset is never negative.
    setContentOffset(QPointF(0, std::max(0.0, contentHeight - bounds().height())), true);
}

void TagsInputScrollView::repositionTagEntries()
{
    // Reflows every chip from the top left at its current size, with the same row-break rule as
    // addTagEntry. It is needed after a chip is removed from the middle.
    m_newEntryOffset = QPointF(kGap, kGap);
    for (const auto& label : m_tagEntryLabels) {
        const QSizeF size = label->frame().size();
        if (m_newEntryOffset.x() > kGap && contentWidth() < m_newEntryOffset.x() + size.width() + kGap)
            m_newEntryOffset = QPointF(kGap, m_newEntryOffset.y() + size.height() + kGap);
        label->setFrame(QRectF(m_newEntryOffset, size));
        m_newEntryOffset.rx() += size.width() + kGap;
    }
}

// Typing.
void TagsInputScrollView::resetEntry()
{
    m_entryTextField->setText(QString(kFiller));
}

void TagsInputScrollView::refreshPlaceholder()
{
    // The placeholder is hidden while the field has focus or holds a name.
    const bool typing = m_entryTextField->isFirstResponder() || !trimmedName(m_entryTextField->text()).isEmpty();
    m_placeholderLabel->setHidden(typing);
}

void TagsInputScrollView::commit()
{
    const QString name = trimmedName(m_entryTextField->text());
    if (name.isEmpty())
        return;
    // A refused name empties the field, and the delegate is told the input is now empty.
    if (m_delegate && !m_delegate->tagsInputScrollViewCanAddTagEntry(this, name)) {
        resetEntry();
        if (m_delegate)
            m_delegate->tagsInputScrollViewTagInputChanged(this, QString());
        refreshPlaceholder();
        return;
    }
    // The delegate hears of the name only if a chip was made; a duplicate just empties the field.
    if (addTagEntry(name) && m_delegate)
        m_delegate->tagsInputScrollViewDidAddTagEntry(this, name);
    refreshPlaceholder();
}

// Text holding "," or ";" (typed, or pasted with names around them): each piece before a
// separator is committed as if typed, the piece after it stays in the field.
void TagsInputScrollView::commitPieces(const QString& replaced)
{
    // Pasting "a,b;c" gives pieces "a", "b" and "c". The first two are committed, and "c" stays in
    // the field. Pieces after the first get a new filler, because the first piece still carries
    // the field's own.
    const QStringList pieces = replaced.split(QRegularExpression(QStringLiteral("[,;]")));
    for (int i = 0; i < pieces.size(); ++i) {
        const QString text = i == 0 ? pieces[0] : QString(kFiller) + pieces[i];
        // A piece of 21 or more units is not put in the field.
        if (text.size() < kMaximumLength + 1)
            m_entryTextField->setText(text);
        else if (i > 0)
            resetEntry();
        if (i + 1 < pieces.size())
            commit();
    }
    // Reports what is left in the field and refreshes the placeholder once, after all pieces.
    textFieldDidChange();
}

bool TagsInputScrollView::textFieldShouldChangeCharactersInRange(
    TextField* textField, TextRange range, const QString& replacement)
{
    const QString text = textField->text();
    // The edit is applied here instead of by the field, which is why false is returned.
    if (std::any_of(replacement.begin(), replacement.end(), isSeparator)) {
        QString replaced = text;
        replaced.replace(range.location, range.length, QString());
        // Clamps a range that starts past the end of the text.
        const qsizetype at = std::min<qsizetype>(range.location, replaced.size());
        commitPieces(replaced.insert(at, replacement));
        return false;
    }
    // A backspace in a field holding only the filler gives 1 - 1 + 0 = 0 and selects the last
    // chip. Selecting filler + "ab" as a whole, (0, 3), and deleting also gives 0, but that field
    // held a name, so it is reset.
    const qsizetype length = text.size() - range.length + replacement.size();
    if (length <= 0) {
        if (!trimmedName(text).isEmpty()) {
            // Everything typed was selected and deleted: the field empties, the filler stays.
            resetEntry();
            textFieldDidChange();
        } else if (!m_tagEntryLabels.isEmpty()) {
            m_tagEntryLabels.last()->becomeFirstResponder();
        }
        return false;
    }
    // The result may be 21 units at most, so 20 can be typed besides the filler.
    return length < kMaximumLength + 1;
}

// An edit that took the filler away but left text (the caret moved before it) puts it back.
void TagsInputScrollView::keepFiller()
{
    const QString text = m_entryTextField->text();
    // Typing "x" before the filler gives "x" + filler, which is rewritten to filler + "x".
    if (!text.startsWith(kFiller))
        m_entryTextField->setText(QString(kFiller) + QString(text).remove(kFiller));
}

void TagsInputScrollView::textFieldDidChange()
{
    keepFiller();
    if (m_delegate)
        m_delegate->tagsInputScrollViewTagInputChanged(this, trimmedName(m_entryTextField->text()));
    refreshPlaceholder();
}

bool TagsInputScrollView::textFieldShouldReturn(TextField*)
{
    commit();
    return true;
}

void TagsInputScrollView::textFieldDidBeginEditing(TextField*)
{
    refreshPlaceholder();
}

void TagsInputScrollView::textFieldDidEndEditing(TextField*)
{
    refreshPlaceholder();
}

// Chips.
void TagsInputScrollView::tagLabelBackspaceAction(TagLabel* label)
{
    // Holds the chip alive while it is removed from the list and its superview, since this method
    // still uses it afterwards.
    const auto keep = label->shared_from_this();
    if (m_delegate)
        m_delegate->tagsInputScrollViewDidDeleteTagEntry(this, label->text());
    for (int i = 0; i < m_tagEntryLabels.size(); ++i) {
        if (m_tagEntryLabels[i].get() == label) {
            m_tagEntryLabels.removeAt(i);
            break;
        }
    }
    label->setDelegate(nullptr);
    label->removeFromSuperview();
    repositionTagEntries();
    positionEntryTextField();
    // The keyboard goes back to the entry field after the removal.
    m_entryTextField->becomeFirstResponder();
}

void TagsInputScrollView::tagLabelReturnAction(TagLabel*)
{
    showKeyboard();
}
