#pragma once
// A modal message with buttons, in the middle of the screen over everything but the keyboard.
//
// Buttons and indices: the cancel button (when given) is 0, the other buttons follow in order;
// addButtonWithTitle appends. Two buttons sit side by side, other counts one above the other.
//
// Showing never blocks: show() puts the alert up and returns; answers come later, through the
// delegate, from the run loop. While any alert shows, a layer over the window (dimmed) takes
// every touch that misses the top alert; the keyboard and the edit menu stay above it. Alerts
// shown while one is up stack: the newest shows on top, the older ones wait hidden below it and
// show again as those above go.
//
// The alert is a view 284 points wide, its height fitting the title, message and buttons: the
// title (bold, 18) from y 16, the message (16) from y 45 when there is a one-line title, the
// buttons 16 points below the message. Callers may add views of their own (a text field at
// (14, 45, 255, 25) over a one-blank message) and set the alert's transform before show(); the
// alert keeps both. It is centred in the current interface orientation and turns with it; while the
// keyboard is up it rises (with the keyboard's slide) until the keyboard leaves it whole.
//
// Calls: willPresentAlertView, then didPresentAlertView when the show animation
// (kShowDuration) has run; a tap on a button sends alertViewClickedButtonAtIndex, then dismisses
// with that index; dismissing sends alertViewWillDismissWithButtonIndex at once and
// alertViewDidDismissWithButtonIndex when the alert has faded (kDismissDuration; at once without
// animation). Without a delegate nothing is sent.
//
// Ownership: the window holds a shown alert until it has gone. Make alerts with make_shared.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/AlertViewDelegate.h"
#include "platform/ui/View.h"

#include <QList>
#include <QStringList>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

class Button;
class Label;

class AlertView : public View {
    Q_OBJECT
public:
    static constexpr double kWidth = 284;
    static constexpr double kMargin = 16;
    static constexpr double kSideMargin = 11;
    static constexpr double kButtonHeight = 43;
    static constexpr double kButtonSpacing = 8;
    static constexpr double kButtonFontSize = 18; // OverlayButtons' alert buttons
    static constexpr double kButtonTitlePadding = 8; // each side of a title
    static constexpr double kShowDuration = 0.2;
    static constexpr double kDismissDuration = 0.2;

    AlertView(const QString& title, const QString& message, AlertViewDelegate* delegate,
        const QString& cancelButtonTitle, const QStringList& otherButtonTitles);
    ~AlertView() override;

    QString title() const { return m_title; }
    void setTitle(const QString& title);
    QString message() const { return m_message; }
    void setMessage(const QString& message);
    AlertViewDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(AlertViewDelegate* delegate) { m_delegate = delegate; }

    int addButtonWithTitle(const QString& title);
    int numberOfButtons() const { return int(m_titles.size()); }
    QString buttonTitleAtIndex(int index) const;
    int cancelButtonIndex() const { return m_cancelIndex; }
    void setCancelButtonIndex(int index);
    // The first button that is not the cancel button; -1 without one.
    int firstOtherButtonIndex() const;

    // In the application's window (else the key window). Refused with a warning when there is
    // none or the alert is up already.
    void show();
    void dismissWithClickedButtonIndex(int buttonIndex, bool animated);

    // Shown and not dismissed (also while waiting below a newer alert).
    bool isVisible() const { return m_visible; }
    // The button of an index while shown.
    Button* buttonAtIndex(int index) const;
    Label* titleLabel() const { return m_titleLabel.get(); }
    Label* messageLabel() const { return m_messageLabel.get(); }

    // Alerts up now, oldest first; the last one is on top.
    static QList<AlertView*> visibleAlerts();

    // The height the alert takes at its width.
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    void buildButtons();
    void buttonTapped(int index);
    // Where each part goes, from the top.
    struct Layout {
        QRectF title, message;
        std::vector<QRectF> buttons;
        double height = 0;
    };
    Layout computeLayout() const;
    // The widths of two buttons side by side within `textWidth`; none when their titles need
    // more room than a row has.
    std::optional<std::pair<double, double>> sideBySideWidths(double textWidth) const;

    QString m_title;
    QString m_message;
    DelegatePointer<AlertViewDelegate> m_delegate;
    QStringList m_titles;
    int m_cancelIndex = -1;
    bool m_visible = false;
    bool m_presented = false; // the show animation has run
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<Label> m_messageLabel;
    std::vector<std::shared_ptr<Button>> m_buttons;
};
