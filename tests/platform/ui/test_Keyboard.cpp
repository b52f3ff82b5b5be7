/*
 * Checks how the on-screen keyboard announces and places itself. Each test builds a Window and a
 * TestDriver on a manual clock, makes a view first responder, advances time, and compares what
 * KeyboardLog recorded: the will/did show/hide notifications, their frames, duration and curve.
 * KeyboardLog subscribes in its constructor, so it records only what is posted after it exists.
 * Several tests build it once the keyboard is already up, so the first show is left out. rootFor
 * gives a root view turned like a controller's, so that window frames can be converted into
 * interface coordinates. init and cleanup set and restore the on-screen keyboard setting around
 * every test.
 */
#include "platform/foundation/Geometry.h"
#include "platform/ui/KeyInput.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardView.h"
#include "platform/foundation/NotificationCenter.h"
#include "platform/foundation/RunLoop.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewAnimation.h"
#include "platform/ui/Window.h"
#include "support/RecordingViewController.h"
#include "support/TestAccess.h"
#include "support/TestMain.h"

#include <QGraphicsView>
#include <QTest>

namespace test_Keyboard {

namespace {

// One recorded notification: the short name plus the userInfo values. A missing key reads as a
// null rect or 0, because QVariantMap::value returns an invalid QVariant.
struct Posted {
    QString name;
    QRectF begin;
    QRectF end;
    double duration;
    int curve;
};

// Every keyboard notification, in order, with short names.
class KeyboardLog {
public:
    KeyboardLog()
    {
        // Pairs each of the four notification names with the short name that the tests compare
        // against.
        const std::pair<QString, QString> names[] = {
            { KeyboardWillShowNotification, "willShow" },
            { KeyboardDidShowNotification, "didShow" },
            { KeyboardWillHideNotification, "willHide" },
            { KeyboardDidHideNotification, "didHide" },
        };
        // The observers capture this, so a KeyboardLog must stay where it was built. The
        // registrations are held for as long as the log lives.
        for (const auto& [name, shortName] : names)
            m_registrations.push_back(NotificationCenter::defaultCenter().addObserver(
                Guard(), name, nullptr, [this, shortName](const Notification& n) {
                    // The frames are kept as posted, in window coordinates. Tests convert them
                    // into a root view with convertRectFromView(..., nullptr).
                    posted.push_back({ shortName, n.userInfo.value(KeyboardFrameBeginUserInfoKey).toRectF(),
                        n.userInfo.value(KeyboardFrameEndUserInfoKey).toRectF(),
                        n.userInfo.value(KeyboardAnimationDurationUserInfoKey).toDouble(),
                        n.userInfo.value(KeyboardAnimationCurveUserInfoKey).toInt() });
                }));
    }
    // Gives the names in arrival order, for one QCOMPARE against a list.
    QStringList names() const
    {
        QStringList out;
        for (const Posted& p : posted)
            out << p.name;
        return out;
    }
    // Public so that tests can clear it and look only at what a later step posts.
    std::vector<Posted> posted;

private:
    std::vector<NotificationCenter::Registration> m_registrations;
};

// Compares each component within 1e-6, for frames that passed through a rotation and picked up
// rounding.
bool near(const QRectF& a, const QRectF& b)
{
    return qAbs(a.x() - b.x()) < 1e-6 && qAbs(a.y() - b.y()) < 1e-6 && qAbs(a.width() - b.width()) < 1e-6
        && qAbs(a.height() - b.height()) < 1e-6;
}

// Formats a rect for QVERIFY2 failure messages.
QString describe(const QRectF& r)
{
    return QStringLiteral("(%1, %2, %3, %4)").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

// A root view turned with the interface, as a screen's controller has it.
std::shared_ptr<View> rootFor(Window& window, int orientation)
{
    // The bounds are the interface size for the orientation. For orientations 3 and 4 that is the
    // landscape size, which the transform then turns to fit the window.
    auto root = std::make_shared<View>();
    root->setBounds(QRectF(QPointF(0, 0), Window::interfaceSize(orientation)));
    // The middle of the 768 x 1024 window, so the turned root covers the window exactly.
    root->setCenter(QPointF(384, 512));
    // Only the linear part is used; the placement comes from the center set above.
    root->setTransform(Geometry::linearPart(Window::interfaceTransform(orientation)));
    window.addSubview(root);
    return root;
}

// A chip that takes key input without being a text view.
class Chip : public View, public KeyInput {
public:
    using View::View;
    // Chip becomes first responder and takes keys through KeyInput while reporting no text. Every
    // call is appended to log so the test can compare the exact sequence.
    bool canBecomeFirstResponder() const override { return true; }
    bool hasText() const override { return false; }
    void insertText(const QString& text) override { log << "insert " + text; }
    void deleteBackward() override { log << "delete"; }
    QStringList log;
};

// Plain can become first responder but does not implement KeyInput, so focusing it makes the
// keyboard go.
class Plain : public View {
public:
    using View::View;
    bool canBecomeFirstResponder() const override { return true; }
};

// TouchLog counts touchesBegan calls, to show that taps on keys never reach the view underneath.
class TouchLog : public View {
public:
    using View::View;
    void touchesBegan(const TouchSet&, Event*) override { ++touches; }
    int touches = 0;
};

} // namespace

class TestKeyboard : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        // With the manual clock, animations advance only through driver.advance, so the timings
        // below are exact.
        TestDriver::useManualClock();
        Keyboard::setOnScreenKeyboardEnabled(true);
    }
    // Restores the setting, because some tests switch the on-screen keyboard off.
    void cleanup() { TestAccess::resetOnScreenKeyboardSetting(); }

    // Converted into the root view, the keyboard rose by begin y - end y in every orientation.
    void risenHeightInEveryOrientation_data()
    {
        QTest::addColumn<int>("orientation");
        QTest::addColumn<double>("accessory");
        QTest::addColumn<double>("risen");
        for (int o = 1; o <= 4; ++o) {
            // Orientations 1 and 2 use the 264-point keyboard and 3 and 4 the 352-point one. An
            // accessory adds its own height, so orientation 3 with a 44-point bar rises 396.
            const double keys = o <= 2 ? 264 : 352;
            QTest::addRow("orientation %d", o) << o << 0.0 << keys;
            QTest::addRow("orientation %d with accessory", o) << o << 44.0 << keys + 44;
        }
    }
    void risenHeightInEveryOrientation()
    {
        QFETCH(int, orientation);
        QFETCH(double, accessory);
        QFETCH(double, risen);
        Window window;
        TestDriver driver(&window);
        window.setInterfaceOrientation(orientation);
        auto root = rootFor(window, orientation);
        auto textView = std::make_shared<TextView>(QRectF(100, 100, 300, 200));
        if (accessory > 0)
            textView->setInputAccessoryView(std::make_shared<View>(QRectF(0, 0, 0, accessory)));
        root->addSubview(textView);
        KeyboardLog log;
        // willShow is posted as soon as focus is taken. didShow comes only once the slide ends,
        // somewhere between 0.2 s and 0.25 s.
        QVERIFY(textView->becomeFirstResponder());
        QCOMPARE(log.names(), QStringList({ "willShow" }));
        driver.advance(0.2);
        QCOMPARE(log.names(), QStringList({ "willShow" }));
        driver.advance(0.05);
        QCOMPARE(log.names(), QStringList({ "willShow", "didShow" }));

        // The screen size in interface coordinates, the space of root.
        const QSizeF screen = Window::interfaceSize(orientation);
        for (const Posted& p : log.posted) {
            // nullptr stands for the window, so these frames end up in the root's turned
            // coordinates.
            const QRectF begin = root->convertRectFromView(p.begin, nullptr);
            const QRectF end = root->convertRectFromView(p.end, nullptr);
            QVERIFY2(qAbs(begin.y() - end.y() - risen) < 1e-6, qPrintable(describe(begin) + describe(end)));
            // The end frame is a full-width strip on the bottom edge of the interface. Portrait
            // without an accessory gives (0, 760, 768, 264).
            QVERIFY2(near(end, QRectF(0, screen.height() - risen, screen.width(), risen)),
                qPrintable(describe(end)));
            QCOMPARE(p.duration, Keyboard::kSlideDuration);
            QCOMPARE(p.curve, int(AnimationCurve::EaseInOut));
        }
        // In landscape the frames are strips at the window's left or right edge.
        const QRectF end = log.posted.front().end;
        // The frames are posted in window coordinates, where a landscape keyboard is a 1024-tall
        // vertical strip.
        if (orientation >= 3)
            QVERIFY(end.height() == 1024 && (end.left() == 0 || end.right() == 768));
        else
            QVERIFY(end.width() == 768 && (end.top() == 0 || end.bottom() == 1024));
        Keyboard* keyboard = Keyboard::forWindow(&window);
        QVERIFY(keyboard->isShown());
        QVERIFY(near(keyboard->frame(), end));
        QVERIFY(near(keyboard->view()->frame(), end));
        if (accessory > 0) {
            View* bar = textView->inputAccessoryView().get();
            QVERIFY(keyboard->containsView(bar));
            // The bar was made 0 wide; the keyboard stretches it to the screen width and puts it
            // at the top left of its superview.
            QCOMPARE(bar->frame(), QRectF(0, 0, screen.width(), accessory)); // widened
        }
    }

    // Focus moving between key inputs keeps the keyboard: no hide; the shared accessory moves
    // along. Leaving the last one hides it.
    void switchingInputsPostsNoHide()
    {
        Window window;
        TestDriver driver(&window);
        // A 0-wide, 44-tall bar shared by both text views, so switching between them keeps one
        // accessory.
        auto accessory = std::make_shared<View>(QRectF(0, 0, 0, 44));
        auto first = std::make_shared<TextView>(QRectF(50, 100, 300, 100));
        auto second = std::make_shared<TextView>(QRectF(50, 250, 300, 100));
        first->setInputAccessoryView(accessory);
        second->setInputAccessoryView(accessory);
        auto field = std::make_shared<TextField>(QRectF(50, 400, 300, 30));
        auto chip = std::make_shared<Chip>(QRectF(50, 450, 60, 22));
        auto plain = std::make_shared<Plain>(QRectF(50, 500, 60, 22));
        for (const auto& v :
            std::initializer_list<std::shared_ptr<View>> { first, second, field, chip, plain })
            window.addSubview(v);
        Keyboard* keyboard = Keyboard::forWindow(&window);
        KeyboardLog log;

        QVERIFY(first->becomeFirstResponder());
        driver.advance(1);
        QCOMPARE(log.names(), QStringList({ "willShow", "didShow" }));
        // Cleared after the first show, so the following checks see only what switching posts.
        log.posted.clear();

        QVERIFY(second->becomeFirstResponder());
        driver.advance(1);
        // Moving between inputs with the same accessory keeps the same height, so no notification
        // is posted at all.
        QVERIFY(log.names().isEmpty()); // same height: nothing at all
        QVERIFY(keyboard->containsView(accessory.get()));
        // In portrait the shared bar keeps its widened 768-point width.
        QCOMPARE(accessory->frame().width(), 768.0);

        // Without an accessory the keyboard is lower: a show, never a hide.
        QVERIFY(field->becomeFirstResponder());
        // chip takes focus straight after field without advancing the clock. The one
        // willShow/didShow pair therefore goes from the 308-point frame (264 + 44 accessory) down
        // to 264.
        QVERIFY(chip->becomeFirstResponder());
        driver.advance(1);
        QCOMPARE(log.names(), QStringList({ "willShow", "didShow" }));
        QCOMPARE(log.posted.front().begin, QRectF(0, 1024 - 308, 768, 308));
        QCOMPARE(log.posted.front().end, QRectF(0, 1024 - 264, 768, 264));
        // The accessory leaves the view hierarchy once an input without one takes over.
        QVERIFY(accessory->superview() == nullptr);
        QVERIFY(keyboard->isShown());

        // The custom input takes the keys.
        keyboard->typeText(QStringLiteral("t"));
        // Return reaches insertText as "\n", and backspace arrives as deleteBackward.
        keyboard->pressReturn();
        keyboard->pressBackspace();
        QCOMPARE(chip->log, QStringList({ "insert t", "insert \n", "delete" }));

        // A responder that takes no keys: the keyboard goes.
        log.posted.clear();
        QVERIFY(plain->becomeFirstResponder());
        // willHide is posted at once; the keyboard stops counting as shown and its frame is null
        // before the slide ends.
        QCOMPARE(log.names(), QStringList({ "willHide" }));
        QVERIFY(!keyboard->isShown());
        QVERIFY(keyboard->frame().isNull() || Geometry::isNull(keyboard->frame()));
        driver.advance(0.25);
        QCOMPARE(log.names(), QStringList({ "willHide", "didHide" }));
        // posted[1] is didHide, sliding from y 760 (1024 - 264) to 1024, just below the window.
        QCOMPARE(log.posted[1].begin, QRectF(0, 760, 768, 264));
        QCOMPARE(log.posted[1].end, QRectF(0, 1024, 768, 264));
        // The keyboard view leaves the window once the hide finishes.
        QVERIFY(keyboard->view()->superview() == nullptr);
    }

    // Turning the interface with the keyboard up: hide, then show for the new orientation.
    void rotationPostsHideThenShow()
    {
        Window window;
        TestDriver driver(&window);
        auto textView = std::make_shared<TextView>(QRectF(50, 100, 300, 100));
        window.addSubview(textView);
        QVERIFY(textView->becomeFirstResponder());
        driver.advance(1);
        KeyboardLog log;
        // A turn with the keyboard up posts willHide, didHide and willShow at once. didShow
        // follows after the 0.25 s slide.
        window.setInterfaceOrientation(4);
        QCOMPARE(log.names(), QStringList({ "willHide", "didHide", "willShow" }));
        // The hide starts from the portrait frame.
        QCOMPARE(log.posted[0].begin, QRectF(0, 760, 768, 264));
        driver.advance(0.25);
        QCOMPARE(log.names(), QStringList({ "willHide", "didHide", "willShow", "didShow" }));
        // In window coordinates the landscape keyboard is 352 wide and 1024 tall.
        QCOMPARE(log.posted[3].end.size(), QSizeF(352, 1024));
        // Turning while hidden posts nothing.
        QVERIFY(textView->resignFirstResponder());
        driver.advance(1);
        log.posted.clear();
        // With no first responder the keyboard is hidden, so turning posts nothing.
        window.setInterfaceOrientation(1);
        QVERIFY(log.posted.empty());
    }

    // A rotation of the screen: the keyboard hides before the controller hears of it and shows for
    // the new orientation once the rotation is over.
    void rotationOfTheScreenHidesThenShows()
    {
        Window window;
        TestDriver driver(&window);
        QStringList calls;
        auto desk = std::make_shared<RecordingViewController>(
            QStringLiteral("desk"), &calls, std::set<int> { 1, 3 });
        window.addSubview(desk->view());
        auto textView = std::make_shared<TextView>(QRectF(100, 100, 300, 100));
        desk->view()->addSubview(textView);
        QVERIFY(textView->becomeFirstResponder());
        driver.advance(1);
        KeyboardLog log;
        QStringList seenAtWillRotate;
        // Records the log at the moment the controller is told of the rotation; the whole hide
        // must already be over by then.
        desk->onWillRotate = [&] { seenAtWillRotate = log.names(); };
        window.setDeviceOrientation(3);
        QCOMPARE(seenAtWillRotate, QStringList({ "willHide", "didHide" }));
        QCOMPARE(log.names(), QStringList({ "willHide", "didHide" }));
        // willShow arrives only after the full rotation duration, and didShow one slide later.
        driver.advance(window.rotationDuration(1, 3));
        QCOMPARE(log.names(), QStringList({ "willHide", "didHide", "willShow" }));
        driver.advance(Keyboard::kSlideDuration);
        QCOMPARE(log.names(), QStringList({ "willHide", "didHide", "willShow", "didShow" }));
        View* root = desk->view().get();
        // posted[3] is didShow, converted into the controller's root view.
        const QRectF begin = root->convertRectFromView(log.posted[3].begin, nullptr);
        const QRectF end = root->convertRectFromView(log.posted[3].end, nullptr);
        // The frame rose by the landscape height and sits on the root's bottom edge.
        QVERIFY(qAbs(begin.y() - end.y() - Keyboard::kLandscapeHeight) < 1e-6);
        QVERIFY(qAbs(end.bottom() - root->bounds().bottom()) < 1e-6);
    }

    // Without the on-screen keyboard only an accessory shows, and only then is anything posted.
    void hardwareKeyboardShowsOnlyTheAccessory()
    {
        // Hardware keyboard only; cleanup restores the setting.
        Keyboard::setOnScreenKeyboardEnabled(false);
        Window window;
        TestDriver driver(&window);
        auto bare = std::make_shared<TextView>(QRectF(50, 100, 300, 100));
        auto equipped = std::make_shared<TextView>(QRectF(50, 300, 300, 100));
        equipped->setInputAccessoryView(std::make_shared<View>(QRectF(0, 0, 0, 44)));
        window.addSubview(bare);
        window.addSubview(equipped);
        Keyboard* keyboard = Keyboard::forWindow(&window);
        KeyboardLog log;
        QVERIFY(bare->becomeFirstResponder());
        driver.advance(1);
        QVERIFY(log.posted.empty());
        QVERIFY(!keyboard->isShown());
        // The keyboard view may not exist at all, or may exist outside any window.
        QVERIFY(!keyboard->view() || !keyboard->view()->window());
        // Real key events typed through the graphics view reach the focused text view.
        QTest::keyClicks(window.graphicsView(), QStringLiteral("typed"));
        QCOMPARE(bare->text(), QStringLiteral("typed"));

        QVERIFY(equipped->becomeFirstResponder());
        driver.advance(1);
        QCOMPARE(log.names(), QStringList({ "willShow", "didShow" }));
        // Only the 44-point accessory strip rises, so it ends at y 980 (1024 - 44).
        QCOMPARE(log.posted[0].end, QRectF(0, 980, 768, 44));
        auto* keys = static_cast<KeyboardView*>(keyboard->view());
        // The keyboard view holds the accessory but no keys.
        QVERIFY(keys->keys().isEmpty());
    }

    // Real key presses are checked by code points: emoji (surrogate pairs) and other scripts
    // type, control characters and lone surrogates do not.
    void keyTextByCodePoints_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("typed");
        QTest::newRow("emoji") << QStringLiteral("\U0001F600") << true;
        QTest::newRow("emoji with skin tone") << QStringLiteral("\U0001F44D\U0001F3FD") << true;
        QTest::newRow("emoji joined by ZWJ") << QStringLiteral("\U0001F468\u200D\U0001F469\u200D\U0001F467") << true;
        QTest::newRow("musical symbol") << QStringLiteral("\U0001D11E") << true;
        QTest::newRow("Cyrillic") << QStringLiteral("\u0416") << true;
        QTest::newRow("Han") << QStringLiteral("\u4E2D") << true;
        QTest::newRow("Hangul") << QStringLiteral("\uD55C") << true;
        QTest::newRow("accented") << QStringLiteral("e\u0301") << true;
        QTest::newRow("Escape") << QStringLiteral("\x1b") << false;
        QTest::newRow("Tab") << QStringLiteral("\t") << false;
        QTest::newRow("lone high surrogate") << QString(QChar(0xD83D)) << false;
        QTest::newRow("lone low surrogate") << QString(QChar(0xDE00)) << false;
        // One control character rejects the whole text, even after a valid emoji.
        QTest::newRow("emoji and a bell") << QStringLiteral("\U0001F600\a") << false;
    }
    void keyTextByCodePoints()
    {
        QFETCH(QString, text);
        QFETCH(bool, typed);
        Keyboard::setOnScreenKeyboardEnabled(false);
        Window window;
        auto chip = std::make_shared<Chip>(QRectF(50, 100, 300, 100));
        window.addSubview(chip);
        QVERIFY(chip->becomeFirstResponder());
        // Key_unknown with no modifiers, so only the text decides what is typed. The event goes
        // straight to the graphics view without a driver.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(window.graphicsView(), &press);
        // Accepted text arrives in a single insertText call.
        QCOMPARE(chip->log, typed ? QStringList { "insert " + text } : QStringList());
    }

    // Taps on the keys type into the first responder and reach nothing below the keyboard.
    void keysTypeWhenTapped()
    {
        Window window;
        TestDriver driver(&window);
        // Landscape, so the taps go through the turned keyboard view and its coordinate
        // conversion.
        window.setInterfaceOrientation(3);
        auto root = rootFor(window, 3);
        // TouchLog covers the whole root, so it lies under every key.
        auto under = std::make_shared<TouchLog>(root->bounds());
        root->addSubview(under);
        auto textView = std::make_shared<TextView>(QRectF(100, 100, 300, 100));
        root->addSubview(textView);
        QVERIFY(textView->becomeFirstResponder());
        driver.advance(1);
        auto* keys = static_cast<KeyboardView*>(Keyboard::forWindow(&window)->view());
        // tapKey fails on a key that was not found (null rect), then taps the key's center
        // converted into window coordinates.
        auto tapKey = [&](const QRectF& key) {
            QVERIFY(!Geometry::isNull(key));
            driver.tap(keys->convertPointToView(key.center(), nullptr));
        };
        tapKey(keys->rectOfKey(QStringLiteral("h")));
        tapKey(keys->rectOfKey(KeyboardView::KeyKind::Shift));
        tapKey(keys->rectOfKey(QStringLiteral("i")));
        tapKey(keys->rectOfKey(KeyboardView::KeyKind::Space));
        tapKey(keys->rectOfKey(KeyboardView::KeyKind::Layout));
        tapKey(keys->rectOfKey(QStringLiteral("7")));
        tapKey(keys->rectOfKey(QStringLiteral("8")));
        tapKey(keys->rectOfKey(KeyboardView::KeyKind::Backspace));
        tapKey(keys->rectOfKey(KeyboardView::KeyKind::Return));
        // Tracing the taps: h, then Shift capitalises the next letter only (I), space, Layout
        // switches to digits, 7 and 8, Backspace removes 8, and Return adds "\n".
        QCOMPARE(textView->text(), QStringLiteral("hI 7\n"));
        QCOMPARE(under->touches, 0);
        // Views added later stay below the keyboard.
        auto late = std::make_shared<View>(window.bounds());
        window.addSubview(late);
        // The keyboard view stays last among the window's subviews, above the late view.
        QCOMPARE(window.subviews().back().get(), static_cast<View*>(keys));
        KeyboardLog log;
        // The Hide key resigns the first responder, and willHide is posted at once.
        tapKey(keys->rectOfKey(KeyboardView::KeyKind::Hide));
        QVERIFY(!textView->isFirstResponder());
        QCOMPARE(log.names(), QStringList({ "willHide" }));
    }
};

// Generates main for this test class.
INKWARDEN_TEST_MAIN(TestKeyboard)

} // namespace test_Keyboard

#include "test_Keyboard.moc"
