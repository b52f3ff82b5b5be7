/*
 * Drives TextField, TextView and SearchBar editing through key commands, the on-screen Keyboard
 * and TestDriver taps, and checks text, selection and what gets reported. TokenDelegate, Events
 * and SearchRecorder log delegate calls and control events as strings, so each test compares the
 * exact order of callbacks. init switches to a manual clock and enables the on-screen keyboard
 * before every slot. Each typing test adds its field to a Window and makes it first responder
 * before typing through Keyboard::forWindow.
 */
#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Keyboard.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/SearchBarDelegate.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextFieldDelegate.h"
#include "platform/ui/TextView.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QFontMetricsF>
#include <QTest>
#include <cmath>

namespace test_TextField {

namespace {

// The zero-width space U+200B: one UTF-16 unit that the caret steps over, yet it takes no width
// when drawn.
const QString kFiller = QStringLiteral("\u200B");

// Answers the way a token field does: the filler never goes, ',' is never inserted, at most 21
// units.
class TokenDelegate : public TextFieldDelegate {
public:
    QStringList log;
    // When false, shouldEnd refuses, so the field stays first responder unless ending is forced.
    bool allowEnd = true;

    bool textFieldShouldBeginEditing(TextField*) override
    {
        log << "shouldBegin";
        return true;
    }
    void textFieldDidBeginEditing(TextField*) override { log << "didBegin"; }
    bool textFieldShouldEndEditing(TextField*) override
    {
        log << "shouldEnd";
        return allowEnd;
    }
    void textFieldDidEndEditing(TextField* field) override
    {
        // Logs whether the field is still first responder when told editing ended; the tests
        // expect 0.
        log << QStringLiteral("didEnd %1").arg(field->isFirstResponder());
    }
    bool textFieldShouldReturn(TextField*) override
    {
        log << "shouldReturn";
        return true;
    }
    bool textFieldShouldChangeCharactersInRange(
        TextField* field, TextRange range, const QString& text) override
    {
        log << QStringLiteral("change %1,%2 [%3]").arg(range.location).arg(range.length).arg(text);
        // Length after the edit is the current length, minus the replaced range, plus the inserted
        // text. At 21 units, inserting "x" gives 22 and is refused. Deleting the lone filler gives
        // 0 and is refused too.
        const qsizetype n = field->text().size() - range.length + text.size();
        return n > 0 && n < 22 && !text.contains(',');
    }
};

struct Events {
    QStringList log;
    // Each target is tied to the guard QObject: a target whose guard is destroyed is not called,
    // and removeTarget(&guard) drops all three.
    void attach(TextField* field, QObject* guard)
    {
        field->addTarget(
            Guard(guard), [this](Control*) { log << "begin"; }, ControlEventEditingDidBegin);
        field->addTarget(
            Guard(guard), [this](Control* c) { log << "changed " + static_cast<TextField*>(c)->text(); },
            ControlEventEditingChanged);
        field->addTarget(
            Guard(guard), [this](Control*) { log << "end"; }, ControlEventEditingDidEnd);
    }
};

class SearchRecorder : public SearchBarDelegate {
public:
    QStringList texts;
    // Collects each text the delegate is told about, in order, so tests can check which edits were
    // reported.
    void searchBarTextDidChange(SearchBar*, const QString& text) override { texts << text; }
};

} // namespace

class TestTextField : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        // Enabled for every slot; gallery checks the keyboard's frame at the bottom of the window.
        Keyboard::setOnScreenKeyboardEnabled(true);
    }

    // Caret keys and Delete on one line: the free end moves, a shift-extended selection keeps
    // its anchor, up/Home and down/End go to the text's ends.
    void caretKeys_data()
    {
        // Columns are the starting selection (location, length), the keys, whether Shift is held,
        // and then the expected text and selection.
        QTest::addColumn<int>("start");
        QTest::addColumn<int>("length");
        QTest::addColumn<QList<int>>("keys");
        QTest::addColumn<bool>("shift");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("location");
        QTest::addColumn<int>("selected");
        const QList<int> left { Qt::Key_Left }, right { Qt::Key_Right };
        QTest::newRow("left") << 3 << 0 << left << false << "abc def" << 2 << 0;
        QTest::newRow("left collapses a selection") << 2 << 3 << left << false << "abc def" << 2 << 0;
        QTest::newRow("right collapses a selection") << 2 << 3 << right << false << "abc def" << 5 << 0;
        QTest::newRow("shift left twice")
            << 4 << 0 << QList<int> { Qt::Key_Left, Qt::Key_Left } << true << "abc def" << 2 << 2;
        QTest::newRow("home") << 4 << 0 << QList<int> { Qt::Key_Home } << false << "abc def" << 0 << 0;
        // Shift-Up from caret 4 extends to the start while the anchor stays at 4, giving {0, 4}.
        QTest::newRow("shift up") << 4 << 0 << QList<int> { Qt::Key_Up } << true << "abc def" << 0 << 4;
        // Shift-End from 4 selects to the end of the seven-unit text, giving {4, 3}.
        QTest::newRow("shift end") << 4 << 0 << QList<int> { Qt::Key_End } << true << "abc def" << 4 << 3;
        QTest::newRow("down") << 1 << 0 << QList<int> { Qt::Key_Down } << false << "abc def" << 7 << 0;
        // Delete removes the character after the caret, so "abc def" with the caret at 3 loses the
        // space.
        QTest::newRow("delete a character")
            << 3 << 0 << QList<int> { Qt::Key_Delete } << false << "abcdef" << 3 << 0;
        // With {1, 2} selected, Delete removes "bc" and leaves the caret at 1.
        QTest::newRow("delete the selection")
            << 1 << 2 << QList<int> { Qt::Key_Delete } << false << "a def" << 1 << 0;
        // With the caret at the end there is nothing after it, so the text stays the same.
        QTest::newRow("delete at the end")
            << 7 << 0 << QList<int> { Qt::Key_Delete } << false << "abc def" << 7 << 0;
    }

    void caretKeys()
    {
        QFETCH(int, start);
        QFETCH(int, length);
        QFETCH(QList<int>, keys);
        QFETCH(bool, shift);
        QFETCH(QString, text);
        QFETCH(int, location);
        QFETCH(int, selected);
        auto field = std::make_shared<TextField>(QRectF(50, 100, 300, 30));
        field->setText("abc def");
        field->setSelectedRange({ start, length });
        for (int key : keys)
            QVERIFY(field->handleKeyCommand(key, shift ? Qt::ShiftModifier : Qt::NoModifier));
        QCOMPARE(field->text(), text);
        QCOMPARE(field->selectedRange(), (TextRange { location, selected }));
        // A plain letter is not a key command, so handleKeyCommand returns false for it.
        QVERIFY(!field->handleKeyCommand(Qt::Key_A, Qt::NoModifier));
    }

    // Every user edit is asked for; refused edits change nothing and send no editing-changed.
    void shouldChangeCharactersRefusesEdits()
    {
        Window window;
        auto field = std::make_shared<TextField>(QRectF(50, 100, 300, 30));
        window.addSubview(field);
        TokenDelegate delegate;
        field->setDelegate(&delegate);
        QObject guard;
        Events events;
        events.attach(field.get(), &guard);
        field->setText(kFiller);
        QVERIFY(events.log.isEmpty()); // text set in code: nothing sent
        QVERIFY(field->becomeFirstResponder());
        Keyboard* keyboard = Keyboard::forWindow(&window);
        // The filler sits at 0, so the requests come at 1, 2 and 3. The comma is refused at 3,
        // which is why "c" asks at 3 as well.
        keyboard->typeText(QStringLiteral("ab,c"));
        QCOMPARE(field->text(), kFiller + "abc");
        QCOMPARE(field->selectedRange(), (TextRange { 4, 0 }));
        // The refused comma sends no "changed", and "begin" comes first, from
        // becomeFirstResponder.
        QCOMPARE(events.log,
            QStringList({ "begin", "changed " + kFiller + "a", "changed " + kFiller + "ab",
                "changed " + kFiller + "abc" }));
        // mid(2) skips the shouldBegin and didBegin entries.
        QCOMPARE(delegate.log.mid(2),
            QStringList({ "change 1,0 [a]", "change 2,0 [b]", "change 3,0 [,]", "change 3,0 [c]" }));
        // Twenty-one units at most.
        keyboard->typeText(QString(30, 'x'));
        // The first 17 x's take the text from 4 to 21 units. Each further x would make 22 and is
        // refused.
        QCOMPARE(field->text().size(), 21);
        // Return asks and does nothing else.
        delegate.log.clear();
        keyboard->pressReturn();
        QCOMPARE(delegate.log, QStringList({ "shouldReturn" }));
        QVERIFY(field->isFirstResponder());
        QCOMPARE(field->text().size(), 21);
    }

    // Backspace asks for the character before the caret; on the lone filler the refusal keeps
    // it. U+200B is one step for the caret.
    void backspaceOnZeroWidthSpace()
    {
        Window window;
        auto field = std::make_shared<TextField>(QRectF(50, 100, 300, 30));
        window.addSubview(field);
        TokenDelegate delegate;
        field->setDelegate(&delegate);
        field->setText(kFiller + "ab");
        QVERIFY(field->becomeFirstResponder());
        Keyboard* keyboard = Keyboard::forWindow(&window);
        // Two backspaces delete "b" and then "a"; both are accepted because the length stays above
        // 0.
        keyboard->pressBackspace();
        keyboard->pressBackspace();
        QCOMPARE(field->text(), kFiller);
        delegate.log.clear();
        keyboard->pressBackspace();
        // Deleting the filler asks for range {0, 1} with empty text. The new length would be 0, so
        // the delegate refuses it and the caret stays at 1.
        QCOMPARE(delegate.log, QStringList({ "change 0,1 []" }));
        QCOMPARE(field->text(), kFiller);
        QCOMPARE(field->selectedRange(), (TextRange { 1, 0 }));
        // The filler is one unit wide for the caret: one step left reaches the start.
        keyboard->pressKey(Qt::Key_Left);
        QCOMPARE(field->selectedRange(), (TextRange { 0, 0 }));
        delegate.log.clear();
        keyboard->pressBackspace(); // nothing before the caret: nothing to ask
        QVERIFY(delegate.log.isEmpty());
        keyboard->pressKey(Qt::Key_Right);
        // Typed after the filler, so the text becomes the filler followed by "t".
        keyboard->typeText(QStringLiteral("t"));
        QCOMPARE(field->text(), kFiller + "t");
        // It is zero-width: the caret after it stands where the text starts.
        QVERIFY(qAbs(field->caretRectForPosition(1).left() - field->caretRectForPosition(0).left()) < 0.01);
    }

    // The clear button empties the field and sends editing-changed (beginning editing first).
    void clearButtonSendsEditingChanged_data()
    {
        // Columns are the clear-button mode, whether the field is editing before the tap, and
        // whether the button should show.
        QTest::addColumn<int>("mode");
        QTest::addColumn<bool>("editing");
        QTest::addColumn<bool>("shown");
        QTest::newRow("never") << int(TextField::ViewMode::Never) << true << false;
        QTest::newRow("while editing, editing") << int(TextField::ViewMode::WhileEditing) << true << true;
        QTest::newRow("while editing, idle") << int(TextField::ViewMode::WhileEditing) << false << false;
        QTest::newRow("unless editing, idle") << int(TextField::ViewMode::UnlessEditing) << false << true;
        QTest::newRow("always, idle") << int(TextField::ViewMode::Always) << false << true;
        QTest::newRow("always, editing") << int(TextField::ViewMode::Always) << true << true;
    }
    void clearButtonSendsEditingChanged()
    {
        QFETCH(int, mode);
        QFETCH(bool, editing);
        QFETCH(bool, shown);
        Window window;
        TestDriver driver(&window);
        auto field = std::make_shared<TextField>(QRectF(50, 100, 300, 31));
        field->setBorderStyle(TextField::BorderStyle::RoundedRect);
        field->setClearButtonMode(TextField::ViewMode(mode));
        window.addSubview(field);
        QObject guard;
        Events events;
        events.attach(field.get(), &guard);
        field->setText(QStringLiteral("search"));
        if (editing)
            QVERIFY(field->becomeFirstResponder());
        QCOMPARE(field->isClearButtonShown(), shown);
        // When the button shows, the text area ends at the button's left edge; otherwise it stays
        // within the field's 300-point width.
        QVERIFY(field->textRect().right() <= (shown ? field->clearButtonRect().left() : 300.0));
        events.log.clear();
        // The button's centre is converted out of the field's coordinates for the driver's tap.
        driver.tap(field->convertPointToView(field->clearButtonRect().center(), nullptr));
        if (!shown) {
            // The tap lands on the text instead.
            QCOMPARE(field->text(), QStringLiteral("search"));
            QVERIFY(field->isFirstResponder());
            return;
        }
        QCOMPARE(field->text(), QString());
        QVERIFY(field->isFirstResponder());
        // When the field was idle, the tap first begins editing, so "begin" comes before "changed
        // " for the emptied text.
        QCOMPARE(events.log, editing ? QStringList({ "changed " }) : QStringList({ "begin", "changed " }));
        QVERIFY(!field->isClearButtonShown()); // nothing left to clear
    }

    void editingEventsAndEndingRules()
    {
        Window window;
        auto field = std::make_shared<TextField>(QRectF(50, 100, 300, 30));
        auto other = std::make_shared<TextField>(QRectF(50, 200, 300, 30));
        window.addSubview(field);
        window.addSubview(other);
        TokenDelegate delegate;
        field->setDelegate(&delegate);
        QObject guard;
        Events events;
        events.attach(field.get(), &guard);

        QVERIFY(field->becomeFirstResponder());
        QVERIFY(field->isEditing());
        // With ending refused, another field cannot take first responder, and a non-forced
        // endEditing fails.
        delegate.allowEnd = false;
        QVERIFY(!other->becomeFirstResponder()); // the field keeps the focus
        QVERIFY(field->isFirstResponder());
        QVERIFY(!window.endEditing(false));
        QVERIFY(field->isFirstResponder());
        QVERIFY(window.endEditing(true)); // forced: no asking
        QVERIFY(!field->isFirstResponder());
        // shouldEnd is asked twice: once for other's becomeFirstResponder and once for
        // endEditing(false). The forced end asks nothing, and didEnd reports 0 because the field
        // has already resigned.
        QCOMPARE(
            delegate.log, QStringList({ "shouldBegin", "didBegin", "shouldEnd", "shouldEnd", "didEnd 0" }));
        QCOMPARE(events.log, QStringList({ "begin", "end" }));

        // A target that died is not called.
        {
            // shortLived is destroyed at the end of this block, before editing begins again, so
            // its QFAIL target must be skipped.
            QObject shortLived;
            field->addTarget(
                Guard(&shortLived), [](Control*) { QFAIL("dead"); }, ControlEventEditingDidBegin);
        }
        delegate.allowEnd = true;
        QVERIFY(field->becomeFirstResponder());
        // The "begin" from becomeFirstResponder above is logged first. Once the guard's targets
        // are removed, typing "x" adds no "changed x".
        field->removeTarget(&guard);
        Keyboard::forWindow(&window)->typeText(QStringLiteral("x"));
        QCOMPARE(events.log, QStringList({ "begin", "end", "begin" }));
        QCOMPARE(field->text(), QStringLiteral("x"));
        // A disabled field ends editing and takes none.
        field->setEnabled(false);
        QVERIFY(!field->isFirstResponder());
        QVERIFY(!field->becomeFirstResponder());
    }

    // Secure entry shows a bullet per character; the text stays as typed.
    void secureEntryShowsBullets()
    {
        Window window;
        auto field = std::make_shared<TextField>(QRectF(50, 100, 300, 30));
        field->setFont(Font::fontWithName(QStringLiteral("Helvetica"), 16));
        field->setSecureTextEntry(true);
        window.addSubview(field);
        QVERIFY(field->becomeFirstResponder());
        // The emoji is two UTF-16 units, so the text is four units long but holds three
        // characters, and position 4 is its end.
        Keyboard::forWindow(&window)->typeText(QStringLiteral("pa\U0001F600"));
        QCOMPARE(field->text(), QStringLiteral("pa\U0001F600"));
        QVERIFY(field->textInputTraits().secureTextEntry);
        const double bullet = QFontMetricsF(field->font().qfont()).horizontalAdvance(QChar(0x2022));
        const double caret
            = field->caretRectForPosition(4).center().x() - field->caretRectForPosition(0).center().x();
        // The end caret sits three bullet widths from the start: one bullet per character, the
        // two-unit emoji included.
        QVERIFY2(qAbs(caret - 3 * bullet) < 0.5, qPrintable(QString::number(caret)));
    }

    // A line longer than the field scrolls to keep the caret in sight while editing.
    void longLineFollowsCaret()
    {
        Window window;
        auto field = std::make_shared<TextField>(QRectF(50, 100, 120, 30));
        window.addSubview(field);
        QVERIFY(field->becomeFirstResponder());
        Keyboard::forWindow(&window)->typeText(QStringLiteral("a rather long line of text"));
        const QRectF caret = field->caretRectForPosition(int(field->text().size()));
        // While editing, the end caret lies inside textRect and position 0 has scrolled out past
        // the left edge.
        QVERIFY(caret.right() <= field->textRect().right() + 0.01);
        QVERIFY(caret.left() >= field->textRect().left());
        QVERIFY(field->caretRectForPosition(0).left() < field->textRect().left());
        QVERIFY(field->resignFirstResponder());
        // After resigning, the text scrolls back, so position 0 is again within about a point of
        // textRect's left edge.
        QVERIFY(qAbs(field->caretRectForPosition(0).center().x() - field->textRect().left()) < 1.01);
    }

    // The search bar reports user edits only, and its text is never absent.
    void searchBarReportsUserEdits()
    {
        Window window;
        TestDriver driver(&window);
        auto bar = std::make_shared<SearchBar>(QRectF(0, 100, 320, 50));
        window.addSubview(bar);
        SearchRecorder recorder;
        bar->setDelegate(&recorder);
        // text() is an empty, non-null QString before any text has been set.
        QVERIFY(!bar->text().isNull());
        QCOMPARE(bar->text(), QString(""));
        bar->setText(QStringLiteral("kept"));
        QVERIFY(recorder.texts.isEmpty());
        // A tap at (40, 25) inside the bar reaches its text field and starts editing.
        driver.tap(bar->convertPointToView(QPointF(40, 25), nullptr));
        QVERIFY(bar->textField()->isFirstResponder());
        Keyboard* keyboard = Keyboard::forWindow(&window);
        // End puts the caret after "kept". Typing "er" and then one backspace gives three reported
        // edits.
        keyboard->pressKey(Qt::Key_End);
        keyboard->typeText(QStringLiteral("er"));
        keyboard->pressBackspace();
        QCOMPARE(recorder.texts, QStringList({ "kepte", "kepter", "kepte" }));
        driver.tap(
            bar->textField()->convertPointToView(bar->textField()->clearButtonRect().center(), nullptr));
        // Clearing through the field's clear button is reported as the empty string.
        QCOMPARE(recorder.texts.last(), QString(""));
        QCOMPARE(bar->textField()->returnKeyType(), ReturnKeyType::Search);
    }

    // A picture of text fields and a text view, with the keyboard up, to look at.
    void gallery()
    {
        Window window;
        window.setBackgroundColor(QColor(220, 224, 230));
        TestDriver driver(&window);
        const Font font = Font::fontWithName(QStringLiteral("Helvetica"), 17);
        auto placeholder = std::make_shared<TextField>(QRectF(40, 60, 300, 31));
        placeholder->setBorderStyle(TextField::BorderStyle::RoundedRect);
        placeholder->setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
        placeholder->setPlaceholder(QStringLiteral("Placeholder"));
        placeholder->setFont(font);
        auto line = std::make_shared<TextField>(QRectF(40, 110, 300, 31));
        line->setBorderStyle(TextField::BorderStyle::Line);
        line->setTextAlignment(1);
        line->setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
        line->setBackgroundColor(Qt::white);
        line->setFont(font);
        line->setText(QStringLiteral("Centred on a line"));
        auto bezel = std::make_shared<TextField>(QRectF(40, 160, 300, 31));
        bezel->setBorderStyle(TextField::BorderStyle::Bezel);
        bezel->setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
        bezel->setSecureTextEntry(true);
        bezel->setFont(font);
        bezel->setText(QStringLiteral("secret"));
        auto editing = std::make_shared<TextField>(QRectF(40, 210, 300, 31));
        editing->setBorderStyle(TextField::BorderStyle::RoundedRect);
        editing->setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
        editing->setClearButtonMode(TextField::ViewMode::Always);
        editing->setTextAlignment(2);
        editing->setTextColor(QColor(56, 84, 135));
        editing->setFont(font);
        editing->setText(QStringLiteral("Right, with clear"));
        auto textView = std::make_shared<TextView>(QRectF(380, 60, 340, 180));
        textView->setFont(Font::fontWithName(QStringLiteral("TimesNewRomanPSMT"), 22));
        textView->setTextColor(QColor(120, 20, 20));
        textView->setText(
            QStringLiteral("A text view wraps its lines at its width, and shows the caret while editing."));
        auto turned = std::make_shared<TextView>(QRectF(-30, 500, 260, 120)); // turned: (40, 430, 120, 260)
        turned->setTextAlignment(1);
        turned->setText(QStringLiteral("Turned a quarter"));
        // A quarter turn keeps the centre (100, 560) and makes the 260 x 120 frame 120 x 260,
        // which gives the rect in the comment above.
        turned->setTransform(Geometry::makeRotation(M_PI / 2));
        auto bar = std::make_shared<SearchBar>(QRectF(380, 280, 340, 50));
        bar->setPlaceholder(QStringLiteral("Search"));
        // Only its 44-point height is given; the keyboard frame checked below includes it.
        auto accessory = std::make_shared<View>(QRectF(0, 0, 0, 44));
        accessory->setBackgroundColor(QColor(40, 40, 40));
        textView->setInputAccessoryView(accessory);
        for (const auto& v : std::initializer_list<std::shared_ptr<View>> {
                 placeholder, line, bezel, editing, textView, turned, bar })
            window.addSubview(v);
        QVERIFY(textView->becomeFirstResponder());
        // Selects "view": "A text " is seven units, so units 7 to 10 are the four letters.
        textView->setSelectedRange({ 7, 4 });
        driver.advance(1);
        const QImage scene = driver.renderScene(2);
        TestPictures::save(scene, "text-gallery.png");
        // The keyboard and its accessory fill the bottom of the screen.
        const QRectF keyboard = Keyboard::forWindow(&window)->frame();
        // The keyboard is 264 points tall plus the 44-point accessory, at the bottom of a 768 x
        // 1024 screen, so its top is 1024 - 308 = 716.
        QCOMPARE(keyboard, QRectF(0, 1024 - 264 - 44, 768, 264 + 44));
        // At scale 2, the sample is 20 points below that top, inside the accessory bar, so it has
        // the accessory's colour.
        QCOMPARE(scene.pixelColor(QPoint(10, 2 * int(keyboard.top() + 20))), QColor(40, 40, 40));
        // Rendered without the window, the text view keeps its text but shows no selection.
        const QImage alone = textView->renderToImage(2);
        TestPictures::save(alone, QStringLiteral("textview-alone.png"));
        QVERIFY(!alone.isNull());
    }
};

INKWARDEN_TEST_MAIN(TestTextField)

} // namespace test_TextField

#include "test_TextField.moc"
