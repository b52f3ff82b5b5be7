#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Keyboard.h"
#include "platform/foundation/RunLoop.h"
#include "platform/ui/StringDrawing.h"
#include "tests/driver/TestDriver.h"
#include "platform/ui/TextEditor.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/TextViewDelegate.h"
#include "platform/ui/Window.h"
#include "support/TestMain.h"
#include "support/TestPictures.h"

#include <QFontMetricsF>
#include <QGraphicsView>
#include <QTest>
#include <cmath>

namespace test_TextView {

namespace {

Font helvetica(double size)
{
    return Font::fontWithName(QStringLiteral("Helvetica"), size);
}

bool isCaretColour(const QColor& c)
{
    const QColor caret = TextEditor::caretColor();
    return qAbs(c.red() - caret.red()) < 40 && qAbs(c.green() - caret.green()) < 40
        && qAbs(c.blue() - caret.blue()) < 40;
}

class Recorder : public TextViewDelegate {
public:
    QStringList log;
    bool allowBegin = true;
    QString refuse; // edits whose replacement contains this are refused
    bool firstResponderAtEnd = true;

    bool textViewShouldBeginEditing(TextView*) override
    {
        log << "shouldBegin";
        return allowBegin;
    }
    void textViewDidBeginEditing(TextView*) override { log << "didBegin"; }
    bool textViewShouldChangeTextInRange(TextView*, TextRange range, const QString& text) override
    {
        log << QStringLiteral("shouldChange %1,%2 [%3]").arg(range.location).arg(range.length).arg(text);
        return refuse.isEmpty() || !text.contains(refuse);
    }
    void textViewDidChange(TextView* view) override { log << "didChange " + view->text(); }
    void textViewDidEndEditing(TextView* view) override
    {
        log << "didEnd";
        firstResponderAtEnd = view->isFirstResponder();
    }
};

} // namespace

class TestTextView : public QObject {
    Q_OBJECT
private slots:
    void init()
    {
        TestDriver::useManualClock();
        Keyboard::setOnScreenKeyboardEnabled(true);
    }

    // The caret rectangle is in the text view's own coordinates whatever its superviews' turns,
    // and the caret shows on screen where that rectangle converted to the window lies.
    void caretRectInQuarterTurnedView_data()
    {
        QTest::addColumn<double>("angle");
        QTest::newRow("upright") << 0.0;
        QTest::newRow("quarter turn") << M_PI / 2;
        QTest::newRow("quarter turn back") << -M_PI / 2;
    }
    void caretRectInQuarterTurnedView()
    {
        QFETCH(double, angle);
        Window window;
        window.setBackgroundColor(Qt::white);
        TestDriver driver(&window);
        auto holder = std::make_shared<View>(QRectF(150, 200, 400, 300));
        holder->setTransform(Geometry::makeRotation(angle));
        window.addSubview(holder);
        auto textView = std::make_shared<TextView>(QRectF(30, 40, 300, 200));
        const Font font = helvetica(20);
        textView->setFont(font);
        textView->setText(QStringLiteral("Hello\nWorld"));
        holder->addSubview(textView);

        const QRectF caret = textView->caretRectForPosition(8); // "Wo|rld"
        const double advance = QFontMetricsF(font.qfont()).horizontalAdvance(QStringLiteral("Wo"));
        QCOMPARE(caret.top(), TextView::kTextPaddingY + font.lineHeight());
        QCOMPARE(caret.height(), font.lineHeight());
        QVERIFY2(qAbs(caret.center().x() - (TextView::kTextPaddingX + advance)) < 0.5,
            qPrintable(QStringLiteral("caret x %1").arg(caret.center().x())));
        QCOMPARE(textView->caretRectForPosition(0).top(), TextView::kTextPaddingY);

        QVERIFY(textView->becomeFirstResponder());
        textView->setSelectedRange({ 8, 0 });
        QCOMPARE(textView->caretRectInWindow(), textView->convertRectToView(caret, nullptr));
        driver.advance(1);
        const QImage scene = driver.renderScene(2);
        TestPictures::save(scene, QStringLiteral("caret-%1.png").arg(int(std::round(angle * 100))));
        const QRectF shown = textView->convertRectToView(caret, nullptr);
        QVERIFY2(isCaretColour(scene.pixelColor((shown.center() * 2).toPoint())),
            qPrintable(QStringLiteral("no caret at %1,%2").arg(shown.center().x()).arg(shown.center().y())));
        // Beside the caret, across its thin side, lies the white background or text.
        const QPointF across = std::abs(std::sin(angle)) > 0.5 ? QPointF(0, 3) : QPointF(3, 0);
        QVERIFY(!isCaretColour(scene.pixelColor(((shown.center() + across) * 2).toPoint())));
    }

    // Content size: the view's width, and the text laid out at width - 16 plus 9 above and below,
    // at once after the text or the font changed; wrapping agrees with StringDrawing.
    void contentSizeFollowsTextAndFont_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<double>("size");
        QTest::addColumn<int>("lines"); // -1: as StringDrawing wraps it
        QTest::newRow("empty") << QString() << 17.0 << 1;
        QTest::newRow("one line") << QStringLiteral("Hello") << 17.0 << 1;
        QTest::newRow("two paragraphs") << QStringLiteral("Hello\nWorld") << 24.0 << 2;
        QTest::newRow("caret line after a line break") << QStringLiteral("Hello\n") << 17.0 << 2;
        QTest::newRow("wrapped") << QStringLiteral(
            "The quick brown fox jumps over the lazy dog again and again")
                                 << 17.0 << -1;
        QTest::newRow("wrapped large")
            << QStringLiteral("The quick brown fox jumps over the lazy dog") << 40.0 << -1;
        QTest::newRow("long word") << QStringLiteral("Pneumonoultramicroscopicsilicovolcanoconiosis") << 30.0
                                   << -1;
    }
    void contentSizeFollowsTextAndFont()
    {
        QFETCH(QString, text);
        QFETCH(double, size);
        QFETCH(int, lines);
        TextView textView(QRectF(0, 0, 216, 100));
        textView.setFont(helvetica(12));
        textView.setText(QStringLiteral("x"));
        QCOMPARE(textView.contentSize(), QSizeF(216, std::ceil(helvetica(12).lineHeight() - 1e-9) + 18));

        const Font font = helvetica(size);
        textView.setText(text);
        textView.setFont(font); // the font last: the size must follow it at once
        double expected;
        if (lines < 0) {
            expected
                = StringDrawing::sizeWithFont(text, font, QSizeF(200, 0), LineBreakMode::WordWrap).height();
            QVERIFY(expected > font.lineHeight()); // it did wrap
        } else {
            expected = std::ceil(lines * font.lineHeight() - 1e-9);
        }
        QCOMPARE(textView.contentSize(), QSizeF(216, expected + 2 * TextView::kTextPaddingY));
        // A narrower view lays the text out again.
        textView.setFrame(QRectF(0, 0, 116, 100));
        QVERIFY(textView.contentSize().height() >= expected + 2 * TextView::kTextPaddingY);
        QCOMPARE(textView.contentSize().width(), 116.0);
    }

    // Selection in UTF-16 units: an emoji is two units and one character.
    void selectedRangeCountsUtf16WithEmoji()
    {
        Window window;
        auto textView = std::make_shared<TextView>(QRectF(0, 100, 300, 200));
        window.addSubview(textView);
        textView->setText(QStringLiteral("a\U0001F600b"));
        QCOMPARE(textView->text().size(), 4);
        QCOMPARE(textView->selectedRange(), (TextRange { 4, 0 })); // set text: caret at the end
        textView->setSelectedRange({ 3, 0 });
        QCOMPARE(textView->selectedRange(), (TextRange { 3, 0 }));
        textView->setSelectedRange({ 2, 0 }); // between the halves of the emoji
        QCOMPARE(textView->selectedRange(), (TextRange { 1, 0 }));
        textView->setSelectedRange({ 1, 1 }); // half the emoji selects all of it
        QCOMPARE(textView->selectedRange(), (TextRange { 1, 2 }));
        textView->setSelectedRange({ 9, 3 });
        QCOMPARE(textView->selectedRange(), (TextRange { 4, 0 }));

        Recorder recorder;
        textView->setDelegate(&recorder);
        QVERIFY(textView->becomeFirstResponder());
        Keyboard* keyboard = Keyboard::forWindow(&window);
        textView->setSelectedRange({ 1, 0 });
        keyboard->pressKey(Qt::Key_Right);
        QCOMPARE(textView->selectedRange(), (TextRange { 3, 0 }));
        keyboard->pressKey(Qt::Key_Left, Qt::ShiftModifier);
        QCOMPARE(textView->selectedRange(), (TextRange { 1, 2 }));
        keyboard->pressKey(Qt::Key_Right);
        keyboard->typeText(QStringLiteral("x"));
        QCOMPARE(textView->text(), QStringLiteral("a\U0001F600xb"));
        QCOMPARE(textView->selectedRange(), (TextRange { 4, 0 }));
        keyboard->pressKey(Qt::Key_Left);
        keyboard->pressBackspace(); // the emoji goes whole
        QCOMPARE(textView->text(), QStringLiteral("axb"));
        QCOMPARE(textView->selectedRange(), (TextRange { 1, 0 }));
        QVERIFY(recorder.log.contains(QStringLiteral("shouldChange 1,2 []")));
    }

    // Delegate order; resigning ends editing inside resignFirstResponder; refused edits change
    // nothing.
    void delegateOrderAndSynchronousEnd()
    {
        Window window;
        auto textView = std::make_shared<TextView>(QRectF(0, 100, 300, 200));
        window.addSubview(textView);
        Recorder recorder;
        recorder.refuse = QStringLiteral("!");
        textView->setDelegate(&recorder);
        Keyboard* keyboard = Keyboard::forWindow(&window);

        QVERIFY(textView->becomeFirstResponder());
        keyboard->typeText(QStringLiteral("a!"));
        keyboard->pressReturn();
        QCOMPARE(textView->text(), QStringLiteral("a\n"));
        QVERIFY(textView->resignFirstResponder());
        QCOMPARE(recorder.log,
            QStringList({ "shouldBegin", "didBegin", "shouldChange 0,0 [a]", "didChange a",
                "shouldChange 1,0 [!]", "shouldChange 1,0 [\n]", "didChange a\n", "didEnd" }));
        QVERIFY(!recorder.firstResponderAtEnd);
        QVERIFY(!textView->isFirstResponder());

        // Setting the text in code tells the delegate nothing.
        recorder.log.clear();
        textView->setText(QStringLiteral("quiet"));
        QVERIFY(recorder.log.isEmpty());

        // A refusal to begin keeps the view out of editing, without the keyboard.
        recorder.allowBegin = false;
        QVERIFY(!textView->becomeFirstResponder());
        QVERIFY(!textView->isFirstResponder());
        QVERIFY(!keyboard->isShown());

        // Leaving the window ends editing too.
        recorder.allowBegin = true;
        QVERIFY(textView->becomeFirstResponder());
        recorder.log.clear();
        textView->removeFromSuperview();
        QCOMPARE(recorder.log, QStringList({ "didEnd" }));
    }

    void becomeFirstResponderOutsideWindowFails()
    {
        auto textView = std::make_shared<TextView>(QRectF(0, 0, 300, 200));
        Recorder recorder;
        textView->setDelegate(&recorder);
        QVERIFY(!textView->becomeFirstResponder());
        QVERIFY(!textView->isFirstResponder());
        QVERIFY(recorder.log.isEmpty());
        auto field = std::make_shared<TextField>(QRectF(0, 0, 200, 30));
        QVERIFY(!field->becomeFirstResponder());
        QVERIFY(!field->isEditing());
        // Not editable: refused inside a window as well.
        Window window;
        window.addSubview(textView);
        textView->setEditable(false);
        QVERIFY(!textView->becomeFirstResponder());
        textView->setEditable(true);
        QVERIFY(textView->becomeFirstResponder());
    }

    // Real key presses in the window type into the first responder.
    void realKeyPressesType()
    {
        Window window;
        auto textView = std::make_shared<TextView>(QRectF(0, 100, 300, 200));
        window.addSubview(textView);
        QGraphicsView* view = window.graphicsView();
        QTest::keyClicks(view, QStringLiteral("hi"));
        QCOMPARE(textView->text(), QString()); // nobody is editing
        QVERIFY(textView->becomeFirstResponder());
        QTest::keyClicks(view, QStringLiteral("hello"));
        QTest::keyClick(view, Qt::Key_Backspace);
        QTest::keyClick(view, Qt::Key_Return);
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClick(view, Qt::Key_Left);
        QTest::keyClicks(view, QStringLiteral("p"));
        QTest::keyClick(view, Qt::Key_A, Qt::ControlModifier); // a shortcut, not text
        QCOMPARE(textView->text(), QStringLiteral("helpl\n"));
        QCOMPARE(textView->selectedRange(), (TextRange { 4, 0 }));
        QTest::keyClick(view, Qt::Key_Down);
        QCOMPARE(textView->selectedRange(), (TextRange { 6, 0 }));
    }

    // Tapping an editable text view begins editing with the caret at the tap; a drag over a
    // scrollable one scrolls it.
    void tapsAndDrags()
    {
        Window window;
        TestDriver driver(&window);
        auto textView = std::make_shared<TextView>(QRectF(100, 100, 300, 100));
        textView->setFont(helvetica(20));
        textView->setText(QStringLiteral("one\ntwo\nthree\nfour\nfive\nsix"));
        window.addSubview(textView);
        const QRectF second = textView->caretRectForPosition(5); // "t|wo"
        driver.tap(textView->convertPointToView(second.center(), nullptr));
        QVERIFY(textView->isFirstResponder());
        QCOMPARE(textView->selectedRange(), (TextRange { 5, 0 }));
        // Caret keys keep the caret in sight.
        Keyboard* keyboard = Keyboard::forWindow(&window);
        keyboard->pressKey(Qt::Key_End, Qt::ControlModifier);
        QVERIFY(textView->contentOffset().y() > 0);
        QVERIFY(qAbs(textView->contentOffset().y() - (textView->contentSize().height() - 100)) < 1);
        // A drag down scrolls back to the top, and no further.
        const int id = driver.began(QPointF(250, 110));
        driver.moved(id, QPointF(250, 150));
        QVERIFY(textView->isDragging());
        driver.moved(id, QPointF(250, 400));
        driver.ended(id);
        QVERIFY(!textView->isDragging());
        QCOMPARE(textView->contentOffset(), QPointF(0, 0));
        // With scrolling off, the same drag leaves the offset alone.
        textView->setScrollEnabled(false);
        const int again = driver.began(QPointF(250, 190));
        driver.moved(again, QPointF(250, 110));
        driver.ended(again);
        QCOMPARE(textView->contentOffset(), QPointF(0, 0));
    }

    // The text renders with renderInContext, also in a box turned a quarter, and the caret
    // does not.
    void rendersTextInContextWhenTurned()
    {
        Window window;
        auto layer = std::make_shared<View>(QRectF(0, 0, 400, 400));
        window.addSubview(layer);
        auto box = std::make_shared<View>(QRectF(100, 50, 200, 100));
        box->setTransform(Geometry::makeRotation(-M_PI / 2));
        layer->addSubview(box);
        auto textView = std::make_shared<TextView>(QRectF(0, 0, 200, 100));
        textView->setBackgroundColor(Qt::transparent);
        textView->setFont(helvetica(30));
        textView->setText(QStringLiteral("MMMM"));
        box->addSubview(textView);
        QVERIFY(textView->becomeFirstResponder());
        const QImage image = layer->renderToImage(1);
        TestPictures::save(image, QStringLiteral("textview-turned.png"));
        // The box covers x 150-250, y 0-200 of the layer; the text runs upward along its left.
        const QRect outline = box->frame().toAlignedRect();
        int inside = 0, outside = 0, caret = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x) {
                const QColor c = image.pixelColor(x, y);
                if (c.alpha() < 128)
                    continue;
                (outline.contains(x, y) ? inside : outside)++;
                caret += isCaretColour(c);
            }
        QVERIFY2(inside > 300, qPrintable(QString::number(inside)));
        QCOMPARE(outside, 0);
        QCOMPARE(caret, 0);
        // Upward text: the first letter lies at the box's bottom (high y), in its left part.
        const QRectF first = textView->convertRectToView(QRectF(8, 9, 20, 30), layer.get());
        int firstInk = 0;
        for (int y = int(first.top()); y < int(first.bottom()); ++y)
            for (int x = int(first.left()); x < int(first.right()); ++x)
                firstInk += image.pixelColor(x, y).alpha() > 128;
        QVERIFY(firstInk > 30);
        QVERIFY(first.top() > 150);
    }
};

INKWARDEN_TEST_MAIN(TestTextView)

} // namespace test_TextView

#include "test_TextView.moc"
