#pragma once
// A text box over the ink: a clear view holding a multi-line text area 20 points inside its edges,
// a close button, and (while selected) an outline and a resize grip. It writes at most one
// TextEntry record, created through its owner at the first save with text and deleted when its
// text becomes blank. While it is being typed in, it saves kStoreDelay seconds after the last
// key, so that what was typed is kept before the editing ends; the keys themselves only note
// their time.
//
// A landscape box is turned about its centre by -pi/2 (+pi/2 when inverted); its own size stays
// W x H while its frame in the layer is H wide and W high. The record keeps the text area's
// top-left corner in layer points and the text's content size in the box's own axes; a box
// rebuilt from the record (rebuiltFromTextEntry) covers the same rectangle.
//
// Boxes without an owner (drawn pages, the off-screen text layer) never select, edit or save.
#include "platform/foundation/DelegatePointer.h"
#include "page_objects/text/FlexibleTextViewDelegate.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/View.h"

#include <memory>

class ActionSheet;
class Button;
class ManagedObjectContext;
class TextBoxOutlineView;
class TextEntry;
class TextViewInternal;
class Timer;

class FlexibleTextView : public View, public TextViewDelegate, public ActionSheetDelegate {
    Q_OBJECT
public:
    static constexpr double kMargin = 20;
    static constexpr double kCloseButtonSize = 22;
    static constexpr double kMinimumSide = 100;
    // The highest top-left corner a move may reach, in layer points.
    static constexpr double kMaxOriginX = 696;
    static constexpr double kMaxOriginY = 824;
    static constexpr double kLayerWidth = 736;
    static constexpr int kOrientationSheetTag = 1;
    static constexpr int kDeleteSheetTag = 2;
    // Seconds without a key after which the text being typed is saved.
    static constexpr double kStoreDelay = 0.5;

    explicit FlexibleTextView(const QRectF& frame = QRectF());
    ~FlexibleTextView() override;

    // A box drawn from a record: frame, font, alignment, colour, text, orientation and turn.
    // No owner and no record attached. TextEntryDrawing draws a record's text with the same
    // pixels without building the box; a change to the box's layout must go there too.
    static std::shared_ptr<FlexibleTextView> rebuiltFromTextEntry(TextEntry* entry);
    // The rotation of a box of that orientation.
    static double rotationFor(bool isLandscape, bool isInverted);

    TextViewInternal* textView() const { return m_textView.get(); }
    Button* closeButton() const { return m_closeButton.get(); }

    FlexibleTextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(FlexibleTextViewDelegate* delegate) { m_delegate = delegate; }

    // Not owned: records live as long as their context.
    TextEntry* textEntryManagedObject() const { return m_textEntry; }
    void setTextEntryManagedObject(TextEntry* entry) { m_textEntry = entry; }

    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool landscape) { m_isLandscape = landscape; }
    bool isInverted() const { return m_isInverted; }
    void setIsInverted(bool inverted) { m_isInverted = inverted; }
    bool isMoving() const { return m_isMoving; }
    bool isScaling() const { return m_isScaling; }
    // Deleted through the close button, or its record was deleted elsewhere: it no longer edits
    // or writes.
    bool isMarkedDeleted() const { return m_markedDeleted; }

    void setFont(const Font& font);
    void setFontColor(const QColor& color);
    void setTextAlignment(int alignment);

    bool editMode() const;
    void setEditMode(bool editing);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);

    void saveToDatabase();
    void saveTextEntryAttributes();
    void resizeTextViewAsNeeded();
    void scrollToEditingPoint();
    void closeButtonAction();

    // The rectangle scrollToEditingPoint asks the owner to show.
    QRectF editingPointRect() const;

    void layoutSubviews() override;

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // TextViewDelegate.
    void textViewDidBeginEditing(TextView* textView) override;
    void textViewDidChange(TextView* textView) override;
    void textViewDidEndEditing(TextView* textView) override;

    // ActionSheetDelegate.
    void actionSheetDidDismissWithButtonIndex(ActionSheet* actionSheet, int buttonIndex) override;

private:
    bool mismatchesPage() const;
    void showOrientationSheet(const QPointF& point);
    void showSheet(std::shared_ptr<ActionSheet> sheet, const QRectF& rect, View* view);
    void layoutTextView();
    void dragBy(const QPointF& delta);
    void endDrag();
    // The record, unless it was deleted (here or by another part of the application); a record
    // found gone is dropped and the box marked deleted.
    TextEntry* liveTextEntry();
    static void commit(ManagedObjectContext* context);
    void didChange();
    void scheduleStore();
    void storeDue();

    std::shared_ptr<TextBoxOutlineView> m_outline;
    std::shared_ptr<TextViewInternal> m_textView;
    std::shared_ptr<Button> m_closeButton;
    std::shared_ptr<ActionSheet> m_sheet;
    DelegatePointer<FlexibleTextViewDelegate> m_delegate;
    TextEntry* m_textEntry = nullptr;
    bool m_selected = false;
    bool m_isLandscape = false;
    bool m_isInverted = false;
    bool m_isMoving = false;
    bool m_isScaling = false;
    bool m_markedDeleted = false;
    std::shared_ptr<Timer> m_storeTimer; // the save of the text being typed
    double m_lastKey = 0;
};
