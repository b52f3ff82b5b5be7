// The tag entry field: the keys that commit a name (physical and on-screen), names refused when
// they fold to a chip's name, the 21-unit limit, backspace selecting then removing a chip (and
// removing an emoji whole), chips flowing in rows with the field growing to 113 points and then
// scrolling, chips selected by touch, and the placeholder.
#include "TagsScene.h"
#include "platform/ui/Label.h"
#include "platform/ui/Layer.h"

#include <QInputMethodEvent>
#include "support/TestMain.h"

namespace test_TagsInputScrollView {

struct FieldLog : TagsInputScrollViewDelegate {
    QStringList log;
    QStringList refused;
    QHash<QString, QString> stored; // typed name -> stored spelling
    QString typed;
    int resizes = 0;

    bool tagsInputScrollViewCanAddTagEntry(TagsInputScrollView*, const QString& name) override
    {
        log << "can " + name;
        return !refused.contains(name);
    }
    void tagsInputScrollViewDidAddTagEntry(TagsInputScrollView*, const QString& name) override { log << "add " + name; }
    void tagsInputScrollViewDidDeleteTagEntry(TagsInputScrollView*, const QString& text) override
    {
        log << "delete " + text;
    }
    void tagsInputScrollViewDidResize(TagsInputScrollView*) override { ++resizes; }
    void tagsInputScrollViewTagInputChanged(TagsInputScrollView*, const QString& text) override { typed = text; }
    QString tagsInputScrollViewGetTagNameFromDatabase(TagsInputScrollView*, const QString& name) override
    {
        return stored.value(name, name);
    }
};

struct FieldScene : TagsScene {
    std::shared_ptr<TagsInputScrollView> field;
    FieldLog delegate;

    explicit FieldScene(double width = 300)
        : TagsScene(1)
    {
        auto panel = std::make_shared<View>(QRectF(100, 100, width + 44, 400));
        panel->setBackgroundColor(Qt::white);
        root->addSubview(panel);
        field = std::make_shared<TagsInputScrollView>(QRectF(44, 5, width, 300));
        field->setTagEntryDelegate(&delegate);
        panel->addSubview(field);
        field->positionEntryTextField();
        field->showKeyboard();
        driver->advance(1);
    }
    ~FieldScene() { field->setTagEntryDelegate(nullptr); }

    QString entry() const { return field->entryTextField()->text(); }
    TagLabel* chip(int i) const { return field->tagEntryLabels().value(i); }
};

class TestTagsInputScrollView : public QObject {
    Q_OBJECT

private slots:
    void cleanup() { RunLoop::main().runUntilIdle(); }

    // Return (either key), "," and ";" commit the trimmed name; the separator is never typed;
    // the chip shows the spelling the delegate gives.
    void commitKeys_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("chip");
        QTest::newRow("Return") << "Return" << "work" << "work";
        QTest::newRow("keypad Enter") << "Enter" << "work" << "work";
        QTest::newRow("comma") << "," << "work" << "work";
        QTest::newRow("semicolon") << ";" << "work" << "work";
        QTest::newRow("spaces around") << "Return" << "  to do " << "to do";
        QTest::newRow("stored spelling shows") << "," << "cafe" << "Café";
        QTest::newRow("other script") << "Return" << "\u0437\u0430\u043c\u0435\u0442\u043a\u0438" << "\u0437\u0430\u043c\u0435\u0442\u043a\u0438";
        QTest::newRow("emoji") << ";" << "\U0001F600 fun" << "\U0001F600 fun";
        QTest::newRow("on-screen keys") << "on-screen" << "work" << "work";
    }
    void commitKeys()
    {
        QFETCH(QString, how);
        QFETCH(QString, typed);
        QFETCH(QString, chip);
        FieldScene s;
        s.delegate.stored["cafe"] = "Café";
        if (how == "on-screen") {
            for (QChar c : typed)
                QVERIFY(s.tapKey(QString(c)));
            QVERIFY(s.tapKey(KeyboardView::KeyKind::Return));
        } else if (how == "Return" || how == "Enter") {
            s.type(typed);
            QCOMPARE(s.delegate.typed, typed.trimmed());
            s.press(how == "Return" ? Qt::Key_Return : Qt::Key_Enter);
        } else {
            s.type(typed + how);
        }
        QCOMPARE(chipTexts(*s.field), QStringList { chip });
        QCOMPARE(s.delegate.log, (QStringList { "can " + typed.trimmed(), "add " + typed.trimmed() }));
        QCOMPARE(s.entry(), kFiller);
        QVERIFY(s.field->entryTextField()->isFirstResponder());
    }

    // Text arriving in one piece (an input method's commit) with separators in it: each name
    // before a separator becomes a chip, the rest stays typed. Everything typed selected and
    // deleted empties the field without touching the chips.
    void separatorsInsideOneEditAndDeletingASelection()
    {
        FieldScene s;
        QInputMethodEvent commit;
        commit.setCommitString(QStringLiteral("home, work;pla"));
        QCoreApplication::sendEvent(s.keys(), &commit);
        s.driver->flush();
        QCOMPARE(chipTexts(*s.field), (QStringList { "home", "work" }));
        QCOMPARE(s.entry(), kFiller + "pla");
        QCOMPARE(s.delegate.typed, QString("pla"));
        QTest::keyClick(s.keys(), Qt::Key_Home, Qt::ShiftModifier);
        QCOMPARE(s.field->entryTextField()->selectedRange().length, 4);
        s.press(Qt::Key_Backspace);
        QCOMPARE(s.entry(), kFiller);
        QCOMPARE(s.delegate.typed, QString());
        QCOMPARE(chipTexts(*s.field), (QStringList { "home", "work" }));
        QVERIFY(s.field->entryTextField()->isFirstResponder());
    }

    // Nothing typed: Return and separators do nothing. A refused name empties the field.
    void emptyAndRefusedNames()
    {
        FieldScene s;
        s.press(Qt::Key_Return);
        s.type("   ,;");
        s.press(Qt::Key_Return);
        QVERIFY(s.delegate.log.isEmpty());
        QVERIFY(chipTexts(*s.field).isEmpty());
        s.delegate.refused << "nope";
        s.type("nope");
        s.press(Qt::Key_Return);
        QCOMPARE(s.delegate.log, QStringList { "can nope" });
        QVERIFY(chipTexts(*s.field).isEmpty());
        QCOMPARE(s.entry(), kFiller);
        QCOMPARE(s.delegate.typed, QString());
    }

    // A chip equal to another after folding case and accents would be a second chip for one tag.
    void foldedDuplicatesRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("added");
        QTest::newRow("same") << "Café" << false;
        QTest::newRow("case only") << "CAFÉ" << false;
        QTest::newRow("accent only") << "Cafe" << false;
        QTest::newRow("case and accent") << "cafe" << false;
        QTest::newRow("decomposed accent") << "cafe\u0301" << false;
        QTest::newRow("another word") << "Cafés" << true;
    }
    void foldedDuplicatesRefused()
    {
        QFETCH(QString, typed);
        QFETCH(bool, added);
        FieldScene s;
        QVERIFY(s.field->addTagEntry("Café"));
        s.type(typed);
        s.press(Qt::Key_Return);
        QCOMPARE(chipTexts(*s.field).size(), added ? 2 : 1);
        QCOMPARE(s.delegate.log.contains("add " + typed), added);
        QCOMPARE(s.entry(), kFiller);
    }

    // The field holds 21 UTF-16 units with the filler: the 21st letter cannot be typed; an
    // emoji takes two units and is refused whole, never split.
    void twentyFirstCharacter_data()
    {
        QTest::addColumn<QString>("unit");
        QTest::addColumn<int>("fits");
        QTest::newRow("Latin") << "x" << 20;
        QTest::newRow("Cyrillic") << "\u0416" << 20;
        QTest::newRow("Han") << "\u4E2D" << 20;
        QTest::newRow("emoji") << "\U0001F600" << 10;
    }
    void twentyFirstCharacter()
    {
        QFETCH(QString, unit);
        QFETCH(int, fits);
        FieldScene s;
        s.type(unit.repeated(fits + 3));
        QCOMPARE(s.entry(), kFiller + unit.repeated(fits));
        QCOMPARE(s.entry().size(), TagsInputScrollView::kMaximumLength);
        s.press(Qt::Key_Return);
        QCOMPARE(chipTexts(*s.field), QStringList { unit.repeated(fits) });
    }

    // Backspace deletes typing (an emoji whole); in the empty-looking field it selects the last
    // chip, and a second one removes that chip and reports it; with no chips it does nothing.
    void backspaceSelectsThenRemoves_data()
    {
        QTest::addColumn<bool>("onScreen");
        QTest::newRow("physical keyboard") << false;
        QTest::newRow("on-screen keyboard") << true;
    }
    void backspaceSelectsThenRemoves()
    {
        QFETCH(bool, onScreen);
        FieldScene s;
        auto backspace = [&] {
            if (onScreen)
                QVERIFY(s.tapKey(KeyboardView::KeyKind::Backspace));
            else
                s.press(Qt::Key_Backspace);
        };
        backspace();
        QCOMPARE(s.entry(), kFiller);
        QVERIFY(s.delegate.log.isEmpty());
        QVERIFY(s.field->entryTextField()->isFirstResponder());

        QVERIFY(s.field->addTagEntry("home"));
        QVERIFY(s.field->addTagEntry("work"));
        s.type("\U0001F44D\U0001F600");
        backspace();
        QCOMPARE(s.entry(), kFiller + "\U0001F44D");
        QCOMPARE(s.delegate.typed, QStringLiteral("\U0001F44D"));
        backspace();
        QCOMPARE(s.entry(), kFiller);
        QVERIFY(s.field->entryTextField()->isFirstResponder());

        backspace();
        TagLabel* work = s.chip(1);
        QVERIFY(work->isFirstResponder());
        QCOMPARE(work->backgroundColor(), TagLabel::selectedColor());
        QCOMPARE(work->textColor(), QColor(Qt::white));
        QCOMPARE(s.entry(), kFiller);
        QVERIFY(s.delegate.log.isEmpty());

        backspace();
        QCOMPARE(s.delegate.log, QStringList { "delete work" });
        QCOMPARE(chipTexts(*s.field), QStringList { "home" });
        QVERIFY(s.field->entryTextField()->isFirstResponder());
    }

    // A touch selects a chip (and deselects another); Return on it goes back to typing; other
    // keys are ignored.
    void chipsSelectedByTouch()
    {
        FieldScene s;
        QVERIFY(s.field->addTagEntry("home"));
        QVERIFY(s.field->addTagEntry("work"));
        TagLabel* home = s.chip(0);
        TagLabel* work = s.chip(1);
        QVERIFY(s.driver->tapView(home));
        QVERIFY(home->isFirstResponder());
        QVERIFY(s.driver->tapView(work));
        QVERIFY(work->isFirstResponder());
        QCOMPARE(home->backgroundColor(), TagLabel::normalBackgroundColor());
        QCOMPARE(home->layer()->borderColor(), TagLabel::normalBorderColor());
        QCOMPARE(home->textColor(), QColor(Qt::black));
        s.type("zz");
        QCOMPARE(chipTexts(*s.field), (QStringList { "home", "work" }));
        QCOMPARE(s.entry(), kFiller);
        s.press(Qt::Key_Return);
        QVERIFY(s.field->entryTextField()->isFirstResponder());
        QCOMPARE(chipTexts(*s.field), (QStringList { "home", "work" }));
        QVERIFY(s.delegate.log.isEmpty());
    }

    // Chips flow in rows 27 points apart and never overlap or leave the field; the text field
    // follows the last chip while 55 points remain; the field grows up to 113 points (text field
    // on row 4) and then scrolls to show the text field; removing a chip reflows the others.
    void rowsWrapAndTheFieldGrowsThenScrolls()
    {
        const double width = 300;
        FieldScene s(width);
        auto rowOf = [](const QRectF& frame) { return int(std::lround((frame.y() - 5) / 27)); };
        auto textRow = [&] { return rowOf(s.field->entryTextField()->frame().translated(0, -3)); };
        int n = 0;
        while (textRow() < 3) {
            QVERIFY(s.field->addTagEntry(QStringLiteral("tag number %1").arg(++n)));
            QVERIFY(n < 40);
        }
        QCOMPARE(s.field->frame().height(), 113.0);
        QCOMPARE(s.field->contentSize().height(), 113.0);
        QCOMPARE(s.field->contentOffset().y(), 0.0);
        while (textRow() < 4)
            QVERIFY(s.field->addTagEntry(QStringLiteral("tag number %1").arg(++n)));
        s.driver->advance(1); // the scroll is animated
        QCOMPARE(s.field->frame().height(), 113.0);
        QCOMPARE(s.field->contentSize().height(), 140.0);
        QCOMPARE(s.field->contentOffset().y(), 27.0);

        auto checkFlow = [&] {
            const QList<TagLabel*> chips = s.field->tagEntryLabels();
            for (int i = 0; i < chips.size(); ++i) {
                const QRectF frame = chips[i]->frame();
                QCOMPARE(frame.height(), 22.0);
                QCOMPARE(frame.y(), 5.0 + 27 * rowOf(frame));
                QVERIFY(frame.left() >= 5 && frame.right() <= width - 5);
                if (i == 0) {
                    QCOMPARE(frame.topLeft(), QPointF(5, 5));
                    continue;
                }
                const QRectF before = chips[i - 1]->frame();
                if (rowOf(frame) == rowOf(before)) {
                    QCOMPARE(frame.x(), before.right() + 5);
                } else {
                    // A new row only for a chip that did not fit after the one before.
                    QCOMPARE(rowOf(frame), rowOf(before) + 1);
                    QCOMPARE(frame.x(), 5.0);
                    QVERIFY(before.right() + 5 + frame.width() + 5 > width);
                }
            }
            const QRectF last = chips.last()->frame();
            const QRectF text = s.field->entryTextField()->frame();
            if (last.right() + 5 + 55 > width)
                QCOMPARE(text, QRectF(5, last.y() + 27 + 3, width - 10, 22));
            else
                QCOMPARE(text, QRectF(last.right() + 5, last.y() + 3, width - 5 - last.right() - 5, 22));
        };
        checkFlow();
        const QRectF second = s.chip(1)->frame();
        s.field->tagEntryLabels().first()->becomeFirstResponder();
        s.press(Qt::Key_Backspace);
        QCOMPARE(s.delegate.log, QStringList { "delete tag number 1" });
        QCOMPARE(s.chip(0)->frame().topLeft(), QPointF(5, 5));
        QVERIFY(s.chip(0)->frame().size() == second.size());
        checkFlow();
    }

    // A name too wide for a row gets a row of its own at x 5, no empty row before it, and is cut
    // to the field's width.
    void aChipWiderThanTheFieldTakesItsOwnRow()
    {
        FieldScene s(150);
        QVERIFY(s.field->addTagEntry("a"));
        QVERIFY(s.field->addTagEntry("WWWWWWWWWWWWWWWWWWWW"));
        const QRectF wide = s.chip(1)->frame();
        QCOMPARE(wide, QRectF(5, 32, 140, 22));
        QVERIFY(s.field->addTagEntry("MMMMMMMMMMMMMMMMMMMM"));
        QCOMPARE(s.chip(2)->frame(), QRectF(5, 59, 140, 22));
    }

    // The placeholder shows only while the field is not being typed in and holds no name.
    void placeholder()
    {
        FieldScene s;
        Label* placeholder = s.field->entryTextFieldPlaceholderLabel();
        QVERIFY(placeholder->isHidden());
        s.field->entryTextField()->resignFirstResponder();
        QVERIFY(!placeholder->isHidden());
        s.field->showKeyboard();
        s.type("a");
        s.field->entryTextField()->resignFirstResponder();
        QVERIFY(placeholder->isHidden());
    }
};

INKWARDEN_TEST_MAIN(TestTagsInputScrollView)

} // namespace test_TagsInputScrollView

#include "test_TagsInputScrollView.moc"
