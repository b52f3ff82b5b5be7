#pragma once
// Text boxes on a page of a fresh store: a temporary data root with the store opened, one stored
// Page, a window holding a 736 x 864 layer, and an owner for the boxes that records what they ask
// and creates their records on that page. The run loop is on a manual clock.
#include "page_objects/text/FlexibleTextViewDelegate.h"
#include "platform/ui/TestDriver.h"
#include "platform/ui/Window.h"

#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class ManagedObjectContext;
class Page;
class StoreStack;
class TextEntry;
class View;

class TextBoxOwner : public FlexibleTextViewDelegate {
public:
    explicit TextBoxOwner(Page* page) : m_page(page) {}

    void flexibleTextViewCreateManagedObject(FlexibleTextView* box) override;
    void flexibleTextViewRequestsRectToVisibile(FlexibleTextView* box, const QRectF& rect) override;
    void flexibleTextViewRotateToCurrentOrientation(FlexibleTextView* box) override;
    void flexibleTextViewBecameActive(FlexibleTextView* box) override;
    void flexibleTextViewDidChange(FlexibleTextView* box) override;
    bool isPageLandscape() const override { return pageLandscape; }
    bool isPageInverted() const override { return pageInverted; }

    QStringList log;
    QList<QRectF> visibleRects;
    bool pageLandscape = false;
    bool pageInverted = false;

private:
    Page* m_page;
};

class TextBoxFixture {
public:
    TextBoxFixture();
    ~TextBoxFixture();
    TextBoxFixture(const TextBoxFixture&) = delete;
    TextBoxFixture& operator=(const TextBoxFixture&) = delete;

    ManagedObjectContext* context();
    StoreStack& store() { return *m_store; }
    Page* page() const { return m_page; }
    qint64 textEntryCount();
    // A record on the page, committed.
    TextEntry* addEntry(const QString& text, const QRectF& area, bool landscape = false, bool inverted = false,
        const QString& font = QStringLiteral("ArialMT"), int pointSize = 24, int color = 0x203040);

    Window window;
    TestDriver driver;
    std::shared_ptr<View> layer; // at (16, 100) in the window, 736 x 864
    std::unique_ptr<TextBoxOwner> owner;

private:
    QTemporaryDir m_root;
    std::unique_ptr<StoreStack> m_store;
    Page* m_page = nullptr;
};
