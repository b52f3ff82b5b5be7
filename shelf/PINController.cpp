/*
 * Runs one passcode keypad whose behaviour depends on m_pinMode. Set mode collects four digits and
 * pushes a second keypad in confirm mode that carries them as m_firstPIN. Confirm mode compares
 * the new entry and stores the passcode when OK is pressed on a match. Verify mode compares the
 * entry with the stored passcode and counts wrong entries. Digits reach m_nums through
 * numpadBtnHit, from taps or from the keyboard event filter, and updateDisplay acts once the
 * fourth arrives. Attempt counters live on the item reached through the weak tile pointer and are
 * committed at once; m_attempts is a working copy, and every outcome goes only to the delegate.
 */
#include "shelf/PINController.h"

#include "core/store/DataServices.h"
#include "core/store/ShelfItem.h"
#include "core/store/StoreStack.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringFormat.h"
#include "platform/services/StringTable.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/Window.h"
#include "platform/foundation/StretchableImage.h"
#include "shelf/PINControllerInterface.h"
#include "shelf/ShelfItemHolder.h"

#include <QGraphicsView>
#include <QKeyEvent>
#include <algorithm>
#include <cmath>

PINController::PINController()
{
    // Forces loadView, so m_ui exists before any accessor or mode setter dereferences it.
    view();
}

PINController::~PINController() = default;

void PINController::loadView()
{
    m_ui = std::make_unique<PINControllerInterface>();
    // Every digit key and the delete key share one handler, and the key's tag decides what the
    // press does.
    for (const auto& key : m_ui->keys)
        key->addTarget(
            this, [this](Control* sender) { numpadBtnHit(dynamic_cast<Button*>(sender)); },
            ControlEventTouchUpInside);
    m_ui->doneBtn->addTarget(this, [this](Control*) { doneBtnHit(); }, ControlEventTouchUpInside);
    setView(m_ui->view);
}

void PINController::viewDidLoad()
{
    // The content size equals the panel's frame, so scrolling can reach the whole panel.
    m_ui->scroller->addSubview(m_ui->content);
    m_ui->scroller->setContentSize(m_ui->content->frame().size());
    applyScrollEnabled();
    setContentSizeForViewInPopover(view()->frame().size());
}

void PINController::applyScrollEnabled()
{
    const int orientation = interfaceOrientation();
    // Scrolling is enabled only when interfaceOrientation() returns 3 or 4, and fixed for any
    // other value.
    m_ui->scroller->setScrollEnabled(orientation == 3 || orientation == 4);
}

ShelfItem* PINController::item() const
{
    // If the tile is gone, item() returns null and every step that depends on the item does
    // nothing.
    const auto tile = m_shelfItemView.lock();
    return tile ? tile->shelfItemManagedObject() : nullptr;
}

void PINController::commit() const
{
    if (StoreStack* store = DataServices::sharedDataServices().storeStack())
        store->commitDataChanges();
}

double PINController::now() const
{
    return RunLoop::main().now();
}

double PINController::lastTrial() const
{
    ShelfItem* shelfItem = item();
    if (!shelfItem)
        return 0;
    // An absent time reads as 0. A stored time later than now is rewritten as now and committed,
    // so the lock-out is measured from now and not from a future moment.
    const double stored = shelfItem->pinLastTrial().value_or(0);
    if (stored <= now())
        return stored;
    shelfItem->setPinLastTrial(now());
    commit();
    return now();
}

void PINController::resetCounters()
{
    if (ShelfItem* shelfItem = item()) {
        shelfItem->setPinAttempts(0);
        // Both stored counters return to zero, together with the working copy below.
        shelfItem->setPinLastTrial(0.0);
        commit();
    }
    m_attempts = 0;
}

void PINController::setPinMode(int mode)
{
    m_pinMode = mode;
    if (mode == PinModeVerify) {
        // Counters reset only when more than 300 s have passed since the last wrong entry. For
        // example, with the last wrong entry at t = 1000, t = 1301 resets the counters but t =
        // 1300 does not.
        if (now() - lastTrial() > kLockOutSeconds)
            resetCounters();
    } else if (mode == PinModeSet) {
        // Only the working count is cleared; the counters stored on the item are left unchanged.
        m_attempts = 0;
    }
}

bool PINController::PINIsSet() const
{
    ShelfItem* shelfItem = item();
    return shelfItem && shelfItem->passcode().has_value();
}

int PINController::prevPIN() const
{
    ShelfItem* shelfItem = item();
    // Returns ShelfItem::kUnreadablePasscode both when the tile is gone and when no passcode is
    // stored.
    return shelfItem ? shelfItem->passcode().value_or(ShelfItem::kUnreadablePasscode)
                     : ShelfItem::kUnreadablePasscode;
}

void PINController::clearPIN()
{
    if (ShelfItem* shelfItem = item()) {
        shelfItem->setPasscode(std::nullopt);
        commit();
    }
}

int PINController::pinIntFromNums() const
{
    // Example: digits 0, 4, 0, 7 give 407.
    return m_nums[0] * 1000 + m_nums[1] * 100 + m_nums[2] * 10 + m_nums[3];
}

void PINController::resetController()
{
    // m_nums is not cleared. Its old digits are hidden and are overwritten as new ones are typed.
    m_numsEntered = 0;
    updateDisplay();
}

int PINController::minutesLeft(double elapsed)
{
    // Examples: elapsed 61 gives ceil(239 / 60) = 4. Elapsed 299.5 gives ceil(0.008) = 1. Any
    // elapsed past 300 gives a negative value, which max raises to 1.
    return std::max(1, int(std::ceil((kLockOutSeconds - elapsed) / 60)));
}

void PINController::viewWillAppear(bool animated)
{
    updateLeftBarItem();
    if (m_pinMode == PinModeConfirm)
        m_ui->prompt->setText(localized("PasscodeReentry"));
    if (m_pinMode == PinModeSet) {
        m_ui->doneLabel->setText(localized("ForgottenPasskeyCaution"));
        m_ui->doneLabel->setTextColor(Qt::red);
        m_ui->doneLabel->setHidden(false);
    }
    // The keys are re-enabled on every appearance, and the lock-out is applied again below only
    // while its window is still open.
    m_disabled = false;
    if (m_pinMode == PinModeVerify && item()) {
        const double elapsed = now() - lastTrial();
        if (elapsed <= kLockOutSeconds) {
            // The working count is reloaded from the item, and 10 or more disables the keys again.
            m_attempts = item()->pinAttempts().value_or(0);
            if (m_attempts >= kMaxAttempts)
                showLockOut(elapsed);
        }
    }
    if (NavigationController* navigation = navigationController())
        navigation->setToolbarHidden(true);
}

void PINController::updateLeftBarItem()
{
    if (m_pinMode == PinModeVerify) {
        // In verify mode an empty custom view replaces the left item, so no Cancel is offered. The
        // other modes get a Cancel that reports pinCanceled.
        navigationItem()->setLeftBarButtonItem(BarButtonItem::withCustomView(std::make_shared<View>()));
        return;
    }
    navigationItem()->setLeftBarButtonItem(BarButtonItem::withSystemItem(
        BarButtonItem::SystemItem::Cancel, this, [this](BarButtonItem*) { cancelBtnHit(); }));
}

void PINController::showLockOut(double elapsed)
{
    m_ui->doneLabel->setText(localized("PasscodeTrialsExpired"));
    m_ui->doneLabel->setHidden(false);
    // While m_disabled is set, numpadBtnHit ignores every key, including presses from the
    // keyboard.
    m_disabled = true;
    m_ui->attemptLabel->setText(StringFormat::format(localized("PasscodeTryAgainAfter"), minutesLeft(elapsed)));
    m_ui->attemptLabel->setHidden(false);
}

void PINController::numpadBtnHit(Button* key)
{
    if (m_disabled || !key)
        return;
    const int tag = key->tag();
    // Delete on an empty entry is ignored. Digit tags run from 0 down to -9, so -tag is the digit:
    // the 7 key, tagged -7, stores 7. A fifth digit and any unknown tag return without redrawing.
    if (tag == kDeleteKeyTag) {
        if (m_numsEntered == 0)
            return;
        --m_numsEntered;
    } else if (tag <= 0 && tag > -10) {
        if (m_numsEntered >= 4)
            return;
        m_nums[m_numsEntered++] = -tag;
    } else {
        return;
    }
    updateDisplay();
}

void PINController::updateDisplay()
{
    for (int i = 0; i < 4; ++i)
        m_ui->bolus[i]->setHidden(i >= m_numsEntered);
    // Every redraw hides the messages and OK. Only showConfirmation, verifyEntry or showLockOut
    // show them again.
    m_ui->attemptLabel->setHidden(true);
    m_ui->doneLabel->setHidden(true);
    m_ui->doneBtn->setHidden(true);
    if (m_numsEntered < 4)
        return;
    // This is reached at four digits. Deleting back to three and typing again reaches it again.
    switch (m_pinMode) {
    case PinModeSet:
        pushConfirmKeypad();
        break;
    case PinModeConfirm:
        showConfirmation();
        break;
    case PinModeVerify:
        verifyEntry();
        break;
    default:
        break;
    }
}

void PINController::pushConfirmKeypad()
{
    // The new keypad inherits the title, popover size, tile and delegate. Its mode is set after
    // its tile, as setPinMode requires. This keypad keeps its four digits until the confirm
    // keypad's mismatch path resets it.
    auto confirm = std::make_shared<PINController>();
    confirm->setTitle(title());
    confirm->setContentSizeForViewInPopover(contentSizeForViewInPopover());
    confirm->setShelfItemView(m_shelfItemView.lock());
    confirm->setDelegate(m_delegate);
    confirm->setPinMode(PinModeConfirm);
    confirm->setFirstPIN(pinIntFromNums());
    if (NavigationController* navigation = navigationController())
        navigation->pushViewController(confirm, true);
}

void PINController::showConfirmation()
{
    m_ui->doneLabel->setHidden(false);
    m_ui->doneBtn->setHidden(false);
    // A match only turns OK blue; doneBtnHit does the actual storing.
    if (pinIntFromNums() == m_firstPIN) {
        // A match after a mismatch must not keep the mismatch's texts.
        m_ui->restoreDoneTexts();
        skinButton(m_ui->doneBtn.get(), kBlueSkin);
        return;
    }
    m_ui->doneLabel->setText(localized("PasscodesDoNotMatch"));
    m_ui->doneBtn->setTitle(localized("PressOKToTryAgain"), ControlStateNormal);
    skinButton(m_ui->doneBtn.get(), kGraySkin);
}

void PINController::verifyEntry()
{
    ShelfItem* shelfItem = item();
    if (!shelfItem)
        return;
    // On a match, counters reset before pinVerified is sent.
    if (pinIntFromNums() == prevPIN()) {
        resetCounters();
        if (m_delegate)
            m_delegate->pinVerified(this);
        return;
    }
    // The wrong entry is counted and committed before the delegate is told. For example, the ninth
    // wrong entry shows 1 attempt remaining, and the tenth sends pinReset with no message.
    ++m_attempts;
    shelfItem->setPinAttempts(m_attempts);
    shelfItem->setPinLastTrial(now());
    commit();
    if (m_attempts >= kMaxAttempts) {
        if (m_delegate)
            m_delegate->pinReset(this);
        return;
    }
    m_ui->doneLabel->setText(localized("InvalidPasscode"));
    m_ui->doneBtn->setTitle(localized("PressOKToTryAgain"), ControlStateNormal);
    skinButton(m_ui->doneBtn.get(), kBlueSkin);
    m_ui->attemptLabel->setText(StringFormat::format(localized("NAttemptsRemaining"), kMaxAttempts - m_attempts));
    m_ui->doneLabel->setHidden(false);
    m_ui->doneBtn->setHidden(false);
    m_ui->attemptLabel->setHidden(false);
}

void PINController::doneBtnHit()
{
    switch (m_pinMode) {
    case PinModeVerify:
        // In verify mode OK clears the entry for another try.
        resetController();
        break;
    case PinModeConfirm:
        // The match is checked again here because OK is also shown after a mismatch.
        if (m_numsEntered == 4 && pinIntFromNums() == m_firstPIN) {
            if (ShelfItem* shelfItem = item()) {
                shelfItem->setPasscode(pinIntFromNums());
                commit();
                if (m_delegate)
                    m_delegate->pinSet(this);
            }
        } else if (NavigationController* navigation = navigationController()) {
            // The set keypad sits just below the top of the stack. It is cleared before the pop so
            // it shows empty when it returns.
            const auto stack = navigation->viewControllers();
            if (stack.size() >= 2)
                if (auto* setKeypad = dynamic_cast<PINController*>(stack[stack.size() - 2].get()))
                    setKeypad->resetController();
            navigation->popViewControllerAnimated(true);
        }
        break;
    default:
        break;
    }
}

void PINController::cancelBtnHit()
{
    if (m_delegate)
        m_delegate->pinCanceled(this);
}

void PINController::skinButton(Button* button, const QString& base)
{
    if (!button)
        return;
    // Example: kBlueSkin loads "stdButtonBlue.png" and "stdButtonBlueHi.png".
    const QImage normal = Bundle::imageFromFile(base + QStringLiteral(".png"));
    const QImage pressed = Bundle::imageFromFile(base + QStringLiteral("Hi.png"));
    button->setBackgroundImage(StretchableImage::withLeftCapWidth(normal, 28, 0), ControlStateNormal);
    button->setBackgroundImage(StretchableImage::withLeftCapWidth(pressed, 28, 0), ControlStateHighlighted);
    button->setTitleColor(Qt::white, ControlStateNormal);
    button->setTitleColor(Qt::white, ControlStateHighlighted);
}

Button* PINController::doneBtn() const
{
    return m_ui->doneBtn.get();
}
ScrollView* PINController::scroller() const
{
    return m_ui->scroller.get();
}
View* PINController::content() const
{
    return m_ui->content.get();
}
ImageView* PINController::bolus(int index) const
{
    // An index outside 0 to 3 gives null.
    return index >= 0 && index < 4 ? m_ui->bolus[index].get() : nullptr;
}
Label* PINController::prompt() const
{
    return m_ui->prompt.get();
}
Label* PINController::doneLabel() const
{
    return m_ui->doneLabel.get();
}
Label* PINController::attemptLabel() const
{
    return m_ui->attemptLabel.get();
}
void PINController::viewDidAppear(bool)
{
    // The keyboard is listened to only between appearing and disappearing.
    listenToKeys(true);
}

void PINController::viewWillDisappear(bool)
{
    listenToKeys(false);
}

void PINController::listenToKeys(bool listen)
{
    // Any earlier filter is removed first, so repeated calls never install the filter twice. The
    // QPointer becomes null if the widget is destroyed.
    if (m_keySource)
        m_keySource->removeEventFilter(this);
    m_keySource = nullptr;
    Window* window = listen ? view()->window() : nullptr;
    if (QGraphicsView* widget = window ? window->graphicsView() : nullptr) {
        m_keySource = widget;
        widget->installEventFilter(this);
    }
}

bool PINController::eventFilter(QObject* watched, QEvent* event)
{
    // Returning false passes the event on, here for anything other than a key press on the watched
    // widget.
    if (event->type() != QEvent::KeyPress || watched != m_keySource)
        return false;
    Window* window = view()->window();
    // When another view is in front of the keypad, that view gets the keys.
    if (!window || !window->isInFront(view().get()))
        return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    return pressKeyFor(key->key(), key->modifiers());
}

// Through the on-screen key, as a tap on it.
bool PINController::pressKeyFor(int qtKey, Qt::KeyboardModifiers modifiers)
{
    // Any modifier other than the keypad one declines the event. Keypad digits therefore work,
    // while Ctrl+1 does not.
    if ((modifiers & ~Qt::KeypadModifier) != Qt::NoModifier)
        return false;
    Button* button = nullptr;
    if (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9)
        button = key(qtKey - Qt::Key_0);
    else if (qtKey == Qt::Key_Backspace)
        button = key(kDeleteKeyTag);
    if (!button)
        return false;
    // The press takes the same path as a tap, so the disabled state and the four-digit limit
    // apply. The event is consumed even when numpadBtnHit ignores it.
    numpadBtnHit(button);
    return true;
}

Button* PINController::key(int digitOrTag) const
{
    if (digitOrTag == kDeleteKeyTag)
        return m_ui->keys[10].get();
    return digitOrTag >= 0 && digitOrTag <= 9 ? m_ui->keys[digitOrTag].get() : nullptr;
}
