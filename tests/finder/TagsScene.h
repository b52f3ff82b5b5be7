#pragma once
// A window over a notebook store for the tag tests: typing with real key presses (Qt key events
// through the window, as a physical keyboard gives them) or with taps on the on-screen keyboard,
// the stored tags by name, and a token-field delegate that logs what it hears.
#include "FinderScene.h"
#include "finder/TagLabel.h"
#include "finder/TagsInputScrollView.h"
#include "platform/foundation/Geometry.h"
#include "platform/objectstore/TextFolding.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/KeyboardView.h"
#include "platform/ui/TextField.h"
#include "support/TestAccess.h"

#include <QGraphicsView>
#include <QKeyEvent>

// The U+200B that the tag entry field always holds.
inline const QString kFiller = QString(TagsInputScrollView::kFiller);

struct TagsScene : FinderNotebook {
    std::unique_ptr<Window> window;
    std::unique_ptr<TestDriver> driver;
    std::shared_ptr<View> root;

    explicit TagsScene(int pages = 3, int scale = 2)
        : FinderNotebook(pages)
    {
        TestAccess::setInstantAnimations(true);
        Screen::setMainScale(scale);
        window = std::make_unique<Window>();
        window->makeKeyWindow();
        driver = std::make_unique<TestDriver>(window.get());
        root = std::make_shared<View>(QRectF(0, 20, 768, 1004));
        root->setBackgroundColor(QColor(59, 59, 59));
        window->addSubview(root);
        driver->advance(1);
    }
    ~TagsScene()
    {
        root->removeFromSuperview();
        root.reset();
        RunLoop::main().runUntilIdle();
        driver.reset();
        window.reset();
        TestAccess::setInstantAnimations(false);
    }

    Keyboard* keyboard() const { return Keyboard::forWindow(window.get()); }
    QGraphicsView* keys() const { return window->graphicsView(); }
    // Real key events: text as typed, then a key.
    void type(const QString& text)
    {
        for (const QString& character : characters(text)) {
            QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(keys(), &press);
            QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, character);
            QApplication::sendEvent(keys(), &release);
        }
        driver->flush();
    }
    void press(Qt::Key key)
    {
        QTest::keyClick(keys(), key);
        driver->flush();
    }
    // A tap on a key of the on-screen keyboard (its text, or a kind of key).
    template <typename K> bool tapKey(const K& key)
    {
        auto* view = static_cast<KeyboardView*>(keyboard()->view());
        if (!view)
            return false;
        const QRectF rect = view->rectOfKey(key);
        if (Geometry::isNull(rect))
            return false;
        driver->tap(view->convertPointToView(rect.center(), nullptr));
        return true;
    }

    QList<Tag*> allTags()
    {
        FetchRequest request(Tag::kEntityName);
        request.setSortDescriptors({ SortDescriptor(Tag::Keys::tagName, true) });
        return store().fetchObjects<Tag>(request);
    }
    QStringList tagNames()
    {
        QStringList out;
        for (Tag* tag : allTags())
            out << tag->tagName();
        return out;
    }
    static QStringList namesOf(const QList<Tag*>& tags)
    {
        QStringList out;
        for (Tag* tag : tags)
            out << tag->tagName();
        out.sort();
        return out;
    }

private:
    static QStringList characters(const QString& text)
    {
        QStringList out;
        for (qsizetype i = 0; i < text.size(); ++i) {
            const qsizetype length = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
            out << text.mid(i, length);
            i += length - 1;
        }
        return out;
    }
};

inline QStringList chipTexts(const TagsInputScrollView& field)
{
    QStringList out;
    for (TagLabel* chip : field.tagEntryLabels())
        out << chip->text();
    return out;
}
