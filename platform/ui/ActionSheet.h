#pragma once
// A list of choices offered over the screen, answered by one tap.
//
// Buttons and their indices: the destructive button (when given) is 0, the other buttons follow
// in order, the cancel button (when given) is last; addButtonWithTitle appends. cancelButtonIndex
// and destructiveButtonIndex are -1 without such a button.
//
// Showing: from a rectangle of a view, the sheet shows in a popover of its own pointing at the
// rectangle (any arrow direction); in a view, in such a popover without an arrow, centred in the
// view. These lie above popovers and take every touch on them; the cancel button is not shown in
// them, because a touch outside is the cancel: it dismisses the sheet with cancelButtonIndex (-1
// without a cancel button) and is taken. A sheet shown in a view (or from a rectangle of a view)
// inside a popover instead covers the popover's content, cancel button included, and is modal
// within it; dismissing that popover dismisses the sheet with its cancel index.
//
// Answers: a tap on a button sends actionSheetClickedButtonAtIndex, then dismisses with that
// index. Dismissing (by tap, by a touch outside, or dismissWithClickedButtonIndex) sends
// actionSheetWillDismissWithButtonIndex at once and actionSheetDidDismissWithButtonIndex when
// the sheet has faded out (at once without animation). Without a delegate nothing is sent.
//
// Ownership: a shown sheet is held by what shows it until it has gone; QPointer<ActionSheet>
// (the application's visibleActionSheet) turns null when it is destroyed.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ActionSheetDelegate.h"
#include "platform/ui/PopoverView.h"
#include "platform/ui/View.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class BarButtonItem;
class Button;
class Label;
class PopoverPresentation;

class ActionSheet : public View {
    Q_OBJECT
public:
    static constexpr double kWidth = 272; // content width of a sheet in its own popover
    static constexpr double kMargin = 10;
    static constexpr double kButtonHeight = 44;
    static constexpr double kButtonSpacing = 8;
    static constexpr double kFadeDuration = 0.2;

    ActionSheet(const QString& title, ActionSheetDelegate* delegate, const QString& cancelButtonTitle,
        const QString& destructiveButtonTitle, const QStringList& otherButtonTitles);
    ~ActionSheet() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    ActionSheetDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(ActionSheetDelegate* delegate) { m_delegate = delegate; }

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return int(m_titles.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index);
    int destructiveButtonIndex() const { return m_destructiveIndex; }
    void setDestructiveButtonIndex(int index);
    // The first button that is neither destructive nor cancel; -1 without one.
    int firstOtherButtonIndex() const;

    // The sheet must be held by a std::shared_ptr (make_shared) to be shown.
    void showFromRect(const QRectF& rect, View* view, bool animated);
    void showInView(View* view);
    void showFromBarButtonItem(BarButtonItem* item, bool animated);
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // Shown and not dismissed.
    bool isVisible() const { return m_visible; }
    // Whether it covers a popover's content (else it is in a popover of its own).
    bool isInPopover() const { return m_coveredPopover != nullptr; }
    // The button showing an index while shown (null for the cancel button of a sheet in its own
    // popover, and when not shown).
    Button* buttonAtIndex(int index) const;
    // The sheet's own popover while shown there (null otherwise), for its geometry.
    PopoverPresentation* presentation() const;

    // Sheets shown now, oldest first.
    static QList<ActionSheet*> visibleActionSheets();
    // Dismisses, with their cancel indices, the sheets shown inside `view` (a popover going away).
    static void dismissSheetsInView(View* view, bool animated);

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    void show(const QRectF& rect, View* view, bool animated);
    void buildButtons();
    bool showsButton(int index) const;
    double panelHeight(double width) const;
    void layoutPanel(double width);
    void buttonTapped(int index);
    void finishDismissal(int buttonIndex);

    QString m_title;
    DelegatePointer<ActionSheetDelegate> m_delegate;
    QStringList m_titles;
    int m_cancelIndex = -1;
    int m_destructiveIndex = -1;

    bool m_visible = false;
    std::shared_ptr<View> m_panel; // title and buttons
    std::shared_ptr<Label> m_titleLabel;
    std::vector<std::shared_ptr<Button>> m_buttons; // by index; null when not shown
    QPointer<PopoverView> m_coveredPopover;
    std::unique_ptr<PopoverPresentation> m_presentation;
};
