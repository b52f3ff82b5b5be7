#pragma once
// The layer of the desk's text mode, lying exactly over the writing area (736 x 864 points). It
// shows the current page's text boxes as live views, places a new box where a double tap lands
// (sized by the drag that follows, or given a default size), turns single-tap drags into scrolling
// of the desk, keeps track of the one active box and owns the keyboard toolbar, whose commands
// act on that box. It owns its boxes and is their delegate; it reports to the desk through its
// TextPlacementDelegate.
//
// A touch that is cancelled ends a drag or a sizing like a lifted one (the layer never stays
// blocked); the caret keys never leave the text.
#include "page_objects/text/FlexibleTextViewDelegate.h"
#include "page_objects/text/TextInputAccessoryViewDeletage.h"
#include "page_objects/text/TextPlacementDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"

#include <QList>
#include <memory>

class FlexibleTextView;
class Page;
class ShelfItem;
class TextEntry;
class TextInputAccessoryView;

class TextPlacementView : public View, public FlexibleTextViewDelegate, public TextInputAccessoryViewDeletage {
    Q_OBJECT
public:
    // A new box lies this far up and left of the double tap (its text starts at the tap).
    static constexpr double kCreationOffset = 20;
    // A box placed without a drag: this long along its text and this deep, before fitting.
    static constexpr double kDefaultLength = 350;
    static constexpr double kDefaultDepth = 200;
    static constexpr double kMinimumSide = 100;

    explicit TextPlacementView(const QRectF& frame = QRectF());
    ~TextPlacementView() override;

    ShelfItem* shelfItemManagedObject() const { return m_shelfItem; }
    void setShelfItemManagedObject(ShelfItem* item) { m_shelfItem = item; }
    TextPlacementDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextPlacementDelegate* delegate) { m_delegate = delegate; }
    FlexibleTextView* activeFlexTextView() const { return m_activeFlexTextView.get(); }
    TextInputAccessoryView* textInputAccessoryView() const { return m_textInputAccessoryView.get(); }
    bool isLandscape() const { return m_isLandscape; }
    void setIsLandscape(bool landscape) { m_isLandscape = landscape; }
    bool isInverted() const { return m_isInverted; }
    void setIsInverted(bool inverted) { m_isInverted = inverted; }
    bool isScrolling() const { return m_isScrolling; }
    bool isSizing() const { return m_isSizing; }
    bool didResize() const { return m_didResize; }

    // The boxes, back to front, hidden ones included.
    QList<FlexibleTextView*> textBoxes() const;

    // With save, the active box saves first; then every box goes and none is active.
    void clearTextEntries(bool save);
    // One box per record of the page (a null page shows none), then the desk is told.
    void showTextForPage(Page* page);
    // A box rebuilt from the record, owned here and on top; neither selected nor editing.
    FlexibleTextView* showTextEntry(TextEntry* entry);
    // The active box saves.
    void finalizeTextPlacement();

    // The outer frame of a box placed at `creationPoint` without a drag, in a layer of that size.
    static QRectF defaultBoxFrame(const QPointF& creationPoint, const QSizeF& layerSize, bool landscape, bool inverted);
    // The outer frame while a new box is sized by a touch at `touch`; the corner where its text
    // starts stays put and no side is shorter than kMinimumSide.
    static QRectF sizedBoxFrame(const QRectF& outer, const QPointF& touch, bool landscape, bool inverted);

    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // FlexibleTextViewDelegate.
    void flexibleTextViewCreateManagedObject(FlexibleTextView* box) override;
    void flexibleTextViewRequestsRectToVisibile(FlexibleTextView* box, const QRectF& rect) override;
    void flexibleTextViewRotateToCurrentOrientation(FlexibleTextView* box) override;
    void flexibleTextViewBecameActive(FlexibleTextView* box) override;
    void flexibleTextViewDidChange(FlexibleTextView* box) override;
    bool isPageLandscape() const override { return m_isLandscape; }
    bool isPageInverted() const override { return m_isInverted; }

    // TextInputAccessoryViewDeletage.
    void textInputAccessoryDoneAction() override;
    void textInputAccessoryFontLineSizeAction() override;
    void textInputAccessoryFontChangedAction(const Font& font) override;
    void textInputAccessoryFontSizeChangedAction(int size) override;
    void textInputAccessoryColorChangedAction(const QColor& color) override;
    void textInputAccessoryTextAlignmentChangedAction(int alignment) override;
    void previousKeyPressed() override;
    void nextKeyPressed() override;

private:
    std::shared_ptr<FlexibleTextView> sharedBox(FlexibleTextView* box) const;
    void createBoxAt(const QPointF& point);
    // Every visible box but `keep` leaves editing, deselected when asked; one without a record hides.
    void endEditingOfBoxes(FlexibleTextView* keep, bool deselect);
    void finishSizing(bool edit);
    void endScrollingOrSizing(bool startEditing);
    void turnBox(FlexibleTextView* box) const;
    void moveCaret(bool forward);
    void changed();

    ShelfItem* m_shelfItem = nullptr;
    DelegatePointer<TextPlacementDelegate> m_delegate;
    std::shared_ptr<FlexibleTextView> m_activeFlexTextView;
    std::shared_ptr<TextInputAccessoryView> m_textInputAccessoryView;
    bool m_isLandscape = false;
    bool m_isInverted = false;
    bool m_isScrolling = false;
    bool m_isSizing = false;
    bool m_didResize = false;
    QPointF m_creationPoint; // of the box being placed: 20 points up and left of the double tap
};
