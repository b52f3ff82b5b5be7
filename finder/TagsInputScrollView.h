#pragma once
// A token field for tag names: the chosen names stand as chips (TagLabel) flowing in rows of
// 22-point chips 5 points apart, and a text field after the last chip takes a new name, which
// Return, "," or ";" commits. Backspace in the empty-looking field selects the last chip; a
// backspace on a selected chip removes it. The field grows with its rows up to 113 points and
// scrolls beyond. It knows nothing of the store: its delegate decides whether a name may be
// added and how it is spelt.
//
// The text field always holds one ZERO WIDTH SPACE (kFiller) besides what is typed, so that a
// backspace in a field that shows nothing still reaches the delegate check; names are taken
// without it and without white space at their ends. At most 21 UTF-16 units fit, the filler
// included. A chip whose name equals another's after folding case and accents is refused.
#include "finder/TagLabelDelegate.h"
#include "finder/TagsInputScrollViewDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TextFieldDelegate.h"

#include <QList>
#include <memory>

class Label;
class TagLabel;
class TextField;

class TagsInputScrollView : public ScrollView, public TextFieldDelegate, public TagLabelDelegate {
    Q_OBJECT
public:
    static constexpr QChar kFiller = QChar(0x200B);
    static constexpr double kChipHeight = 22, kGap = 5, kChipPadding = 15, kFontSize = 13;
    static constexpr double kMinimumEntryWidth = 50, kMaximumHeight = 113;
    static constexpr int kMaximumLength = 21; // UTF-16 units, the filler included

    explicit TagsInputScrollView(const QRectF& frame = QRectF());
    ~TagsInputScrollView() override;

    TagsInputScrollViewDelegate* tagEntryDelegate() const { return m_delegate; }
    void setTagEntryDelegate(TagsInputScrollViewDelegate* delegate) { m_delegate = delegate; }
    TextField* entryTextField() const { return m_entryTextField.get(); }
    Label* entryTextFieldPlaceholderLabel() const { return m_placeholderLabel.get(); }
    QPointF newEntryOffset() const { return m_newEntryOffset; }
    QList<TagLabel*> tagEntryLabels() const;

    // The name typed so far: without the filler, trimmed of white space and line breaks.
    static QString trimmedName(const QString& text);
    // A chip's width for a name.
    static double chipWidth(const QString& name);

    // Adds a chip for the name (spelt as the delegate says); false when a chip of that name is
    // there already. The text field is emptied either way.
    bool addTagEntry(const QString& name);
    void clearAllTags();
    void showKeyboard();
    void positionEntryTextField();
    void repositionTagEntries();

    // TextFieldDelegate.
    void textFieldDidBeginEditing(TextField* textField) override;
    void textFieldDidEndEditing(TextField* textField) override;
    bool textFieldShouldReturn(TextField* textField) override;
    bool textFieldShouldChangeCharactersInRange(
        TextField* textField, TextRange range, const QString& replacementString) override;
    void textFieldDidChange();

    // TagLabelDelegate.
    void tagLabelBackspaceAction(TagLabel* label) override;
    void tagLabelReturnAction(TagLabel* label) override;

private:
    void commit();
    void commitPieces(const QString& text);
    void resetEntry();
    void keepFiller();
    void refreshPlaceholder();
    double contentWidth() const { return bounds().width(); }
    bool hasChipNamed(const QString& name) const;

    DelegatePointer<TagsInputScrollViewDelegate> m_delegate;
    std::shared_ptr<TextField> m_entryTextField;
    std::shared_ptr<Label> m_placeholderLabel;
    QPointF m_newEntryOffset { 5, 5 };
    QList<std::shared_ptr<TagLabel>> m_tagEntryLabels;
};
