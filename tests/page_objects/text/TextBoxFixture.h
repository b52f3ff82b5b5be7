/*
 * Builds the setting for text-box tests. The constructor puts the clock on manual, points the data
 * root at a temporary directory, opens a store and commits one Page with index 0, then adds a
 * white, clipping 736 x 864 layer at (16, 100) to a key window. TextBoxOwner answers the boxes'
 * delegate calls and writes one word per call to log, in order; a create inserts a TextEntry on
 * the page and gives it to the box, and a rotate turns the box to the owner's page flags. addEntry
 * writes a complete record and commits it. The destructor takes the layer down before closing the
 * store, then clears the data root.
 */
#pragma once
// Text boxes on a page of a fresh store (header only: the tests of this folder share it): a temporary data root with the store opened, one stored
// Page, a window holding a 736 x 864 layer, and an owner for the boxes that records what they ask
// and creates their records on that page. The run loop is on a manual clock.
#include "core/store/Page.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "page_objects/text/FlexibleTextView.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Paths.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/RunLoop.h"
#include "page_objects/text/FlexibleTextViewDelegate.h"
#include "tests/driver/TestDriver.h"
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
    // Tests set pageLandscape and pageInverted directly; these queries and the rotate handler both
    // read them.
    bool isPageLandscape() const override { return pageLandscape; }
    bool isPageInverted() const override { return pageInverted; }

    QStringList log;
    QList<QRectF> visibleRects;
    bool pageLandscape = false;
    bool pageInverted = false;

private:
    // Not owned: the page belongs to the fixture's store.
    Page* m_page;
};

class TextBoxFixture {
public:
    TextBoxFixture();
    ~TextBoxFixture();
    // Not copyable: the fixture owns the temporary directory and the store, and sets the global
    // data root.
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
    // The destructor body resets m_store, so the store is closed before this directory is removed
    // along with the members.
    QTemporaryDir m_root;
    std::unique_ptr<StoreStack> m_store;
    Page* m_page = nullptr;
};


inline void TextBoxOwner::flexibleTextViewCreateManagedObject(FlexibleTextView* box)
{
    log << QStringLiteral("create");
    // The entry goes into the page's own context and is not committed here; saving is left to the
    // code under test or the test.
    auto* entry = m_page->managedObjectContext()->insertNewObject<TextEntry>(TextEntry::kEntityName);
    entry->setPage(m_page);
    box->setTextEntryManagedObject(entry);
}

inline void TextBoxOwner::flexibleTextViewRequestsRectToVisibile(FlexibleTextView*, const QRectF& rect)
{
    log << QStringLiteral("visible");
    // Only records the request; nothing scrolls.
    visibleRects << rect;
}

inline void TextBoxOwner::flexibleTextViewRotateToCurrentOrientation(FlexibleTextView* box)
{
    log << QStringLiteral("rotate");
    box->setIsLandscape(pageLandscape);
    box->setIsInverted(pageInverted);
    // The transform goes back to identity before the new turn is set, and the turned frame is then
    // rounded to whole points.
    box->setTransform(QTransform());
    box->setTransform(Geometry::makeRotation(FlexibleTextView::rotationFor(pageLandscape, pageInverted)));
    box->setFrame(Geometry::integral(box->frame()));
}

inline void TextBoxOwner::flexibleTextViewBecameActive(FlexibleTextView*)
{
    log << QStringLiteral("active");
}

inline void TextBoxOwner::flexibleTextViewDidChange(FlexibleTextView*)
{
    log << QStringLiteral("changed");
}

inline TextBoxFixture::TextBoxFixture()
    : driver(&window)
{
    // Set first, before anything is created that could schedule work.
    TestDriver::useManualClock();
    // The data root must point at the temporary directory before StoreStack is built, so the store
    // opens there.
    Paths::setDataRoot(m_root.path());
    m_store = std::make_unique<StoreStack>();
    m_page = context()->insertNewObject<Page>(Page::kEntityName);
    m_page->setPageIndex(0);
    // Committed so the page is stored before any box or test refers to it.
    m_store->commitDataChanges();
    // The owner needs the page, so it is made only now.
    owner = std::make_unique<TextBoxOwner>(m_page);
    window.makeKeyWindow();
    layer = std::make_shared<View>(QRectF(16, 100, 736, 864));
    layer->setBackgroundColor(Qt::white);
    layer->setClipsToBounds(true);
    window.addSubview(layer);
    driver.flush();
}

inline TextBoxFixture::~TextBoxFixture()
{
    // The layer and its boxes come down, and the driver settles, before the store closes.
    layer->removeFromSuperview();
    layer.reset();
    driver.flush();
    m_store.reset();
    // Cleared so later tests do not open the removed directory.
    Paths::setDataRoot({});
}

inline ManagedObjectContext* TextBoxFixture::context()
{
    return m_store->managedObjectContext();
}

inline qint64 TextBoxFixture::textEntryCount()
{
    FetchRequest request(TextEntry::kEntityName);
    // A count fetch over all TextEntry records in the store, whichever page they are on.
    request.setResultType(FetchRequest::CountResultType);
    return m_store->fetchData(request).count;
}

inline TextEntry* TextBoxFixture::addEntry(const QString& text, const QRectF& area, bool landscape, bool inverted,
    const QString& font, int pointSize, int color)
{
    auto* entry = context()->insertNewObject<TextEntry>(TextEntry::kEntityName);
    entry->setPage(m_page);
    entry->setText(text);
    entry->setFont(font);
    entry->setPointSize(pointSize);
    entry->setTextColor(color);
    // Alignment 0 and both orientation flags are written too, so every field of the record is set.
    entry->setTextAlignment(0);
    entry->setX(float(area.x()));
    entry->setY(float(area.y()));
    entry->setWidth(float(area.width()));
    entry->setHeight(float(area.height()));
    entry->setIsLandscape(landscape);
    entry->setIsInverted(inverted);
    // Committed, so the record reads back as stored data.
    m_store->commitDataChanges();
    return entry;
}
