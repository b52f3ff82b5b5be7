#pragma once
// The four-digit passcode keypad of a notebook or group, shown in a navigation controller inside
// a popover. Modes: set a new passcode (pushes a confirm keypad after four digits), confirm it
// (stores it on OK when it matches), and verify the stored one, with the lock-out: ten wrong
// entries within five minutes of each other lock the keys until five minutes after the last.
// The counters live on the ShelfItem, so the lock-out survives closing the popover and
// restarting. Every change is committed at once. Passcodes are never logged or shown.
#include "shelf/PINControllerDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <array>
#include <memory>

class Button;
class ImageView;
class Label;
class PINControllerInterface;
class ScrollView;
class ShelfItem;
class ShelfItemHolder;

class PINController : public ViewController {
    Q_OBJECT
public:
    enum PinMode { PinModeSet = 0, PinModeConfirm = 1, PinModeVerify = 2 };
    static constexpr int kMaxAttempts = 10;
    static constexpr double kLockOutSeconds = 300;
    static constexpr int kDeleteKeyTag = -10;
    static constexpr const char* kBlueSkin = "stdButtonBlue";
    static constexpr const char* kGraySkin = "stdButtonGray";

    // Builds the keypad's interface at once.
    PINController();
    ~PINController() override;

    // Set the title, delegate and tile first, then the mode (verify reads the tile's item).
    int pinMode() const { return m_pinMode; }
    void setPinMode(int mode);
    int firstPIN() const { return m_firstPIN; }
    void setFirstPIN(int pin) { m_firstPIN = pin; }
    // The tile is not owned: it owns the popover that holds the keypad.
    std::shared_ptr<ShelfItemHolder> shelfItemView() const { return m_shelfItemView.lock(); }
    void setShelfItemView(const std::shared_ptr<ShelfItemHolder>& tile) { m_shelfItemView = tile; }
    PINControllerDelegate* delegate() const { return m_delegate; }
    void setDelegate(PINControllerDelegate* delegate) { m_delegate = delegate; }

    // Whether the tile's item has a passcode (a stored 0 is one), and its value.
    bool PINIsSet() const;
    int prevPIN() const;
    // Removes the passcode and commits.
    void clearPIN();
    // d1*1000 + d2*100 + d3*10 + d4 of the digits entered.
    int pinIntFromNums() const;
    void resetController();
    void updateDisplay();
    void applyScrollEnabled();

    // Actions.
    void numpadBtnHit(Button* key);
    void doneBtnHit();
    void cancelBtnHit();

    // Background of `button`: <base>.png, <base>Hi.png when pressed, left cap 28; white title.
    static void skinButton(Button* button, const QString& base);

    // Minutes the locked keypad tells the user to wait, `elapsed` seconds after the last wrong
    // entry: the whole minutes left, rounded up, at least 1.
    static int minutesLeft(double elapsed);

    // Keypad state.
    int numsEntered() const { return m_numsEntered; }
    int attempts() const { return m_attempts; }
    bool isDisabled() const { return m_disabled; }

    // The views of the interface.
    Button* doneBtn() const;
    ScrollView* scroller() const;
    View* content() const;
    ImageView* bolus(int index) const;
    Label* prompt() const;
    Label* doneLabel() const;
    Label* attemptLabel() const;
    // The key of digit d (0-9), or the delete key for kDeleteKeyTag.
    Button* key(int digitOrTag) const;

    // ViewController.
    void loadView() override;
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    // The keyboard's digits (the keypad's too) and Backspace press the keys while the keypad is
    // on screen with nothing over it.
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool shouldAutorotateToInterfaceOrientation(int) const override { return true; }
    void didRotateFromInterfaceOrientation(int fromOrientation) override { applyScrollEnabled(); }

private:
    ShelfItem* item() const;
    void commit() const;
    double now() const;
    // The last wrong entry's time; one in the future (the clock was set back) is stored as now.
    double lastTrial() const;
    void resetCounters();
    void showLockOut(double elapsed);
    void updateLeftBarItem();
    void pushConfirmKeypad();
    void showConfirmation();
    void verifyEntry();
    void listenToKeys(bool listen);
    bool pressKeyFor(int qtKey, Qt::KeyboardModifiers modifiers);

    std::unique_ptr<PINControllerInterface> m_ui;
    std::array<int, 4> m_nums {};
    int m_numsEntered = 0;
    int m_pinMode = PinModeSet;
    int m_firstPIN = 0;
    int m_attempts = 0;
    bool m_disabled = false;
    std::weak_ptr<ShelfItemHolder> m_shelfItemView;
    DelegatePointer<PINControllerDelegate> m_delegate;
    QPointer<QObject> m_keySource; // the window's widget while listening
};
