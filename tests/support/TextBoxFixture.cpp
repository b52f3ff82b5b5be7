/*
 * Builds one committed Page in a fresh store under a temporary data root, and a white, clipped
 * layer in the key window, then takes both down in reverse order. The owner answers text boxes by
 * logging each request and creating their TextEntry records on that page. addEntry and
 * textEntryCount let tests seed and count records without any box.
 */
#include "support/TextBoxFixture.h"

#include "core/store/Page.h"
#include "core/store/StoreStack.h"
#include "core/store/TextEntry.h"
#include "page_objects/text/FlexibleTextView.h"
#include "platform/objectstore/ManagedObjectContext.h"
#include "platform/services/Paths.h"
#include "platform/ui/Geometry.h"
#include "platform/ui/RunLoop.h"

void TextBoxOwner::flexibleTextViewCreateManagedObject(FlexibleTextView* box)
{
    log << QStringLiteral("create");
    // Unlike addEntry, no commit follows: the new record is tied to the page and handed to the box
    // only in the context.
    auto* entry = m_page->managedObjectContext()->insertNewObject<TextEntry>(TextEntry::kEntityName);
    entry->setPage(m_page);
    box->setTextEntryManagedObject(entry);
}

void TextBoxOwner::flexibleTextViewRequestsRectToVisibile(FlexibleTextView*, const QRectF& rect)
{
    log << QStringLiteral("visible");
    visibleRects << rect;
}

void TextBoxOwner::flexibleTextViewRotateToCurrentOrientation(FlexibleTextView* box)
{
    log << QStringLiteral("rotate");
    // The flags come from the page first, then the transform is cleared and set to rotationFor's
    // angle for the same pair, and the frame is rounded with Geometry::integral afterwards.
    box->setIsLandscape(pageLandscape);
    box->setIsInverted(pageInverted);
    box->setTransform(QTransform());
    box->setTransform(Geometry::makeRotation(FlexibleTextView::rotationFor(pageLandscape, pageInverted)));
    box->setFrame(Geometry::integral(box->frame()));
}

void TextBoxOwner::flexibleTextViewBecameActive(FlexibleTextView*)
{
    log << QStringLiteral("active");
}

void TextBoxOwner::flexibleTextViewDidChange(FlexibleTextView*)
{
    log << QStringLiteral("changed");
}

TextBoxFixture::TextBoxFixture()
    : driver(&window)
{
    // The clock goes manual and the data root is set before StoreStack is made, so the store opens
    // under the temporary folder.
    TestDriver::useManualClock();
    Paths::setDataRoot(m_root.path());
    m_store = std::make_unique<StoreStack>();
    m_page = context()->insertNewObject<Page>(Page::kEntityName);
    m_page->setPageIndex(0);
    // The page is committed before the owner exists, so it is stored by the time boxes first ask
    // for records.
    m_store->commitDataChanges();
    owner = std::make_unique<TextBoxOwner>(m_page);
    window.makeKeyWindow();
    layer = std::make_shared<View>(QRectF(16, 100, 736, 864));
    layer->setBackgroundColor(Qt::white);
    layer->setClipsToBounds(true);
    window.addSubview(layer);
    driver.flush();
}

TextBoxFixture::~TextBoxFixture()
{
    // Teardown runs in reverse: the layer leaves the window and a flush lets the run loop settle
    // before the store closes and the data root is cleared.
    layer->removeFromSuperview();
    layer.reset();
    driver.flush();
    m_store.reset();
    Paths::setDataRoot({});
}

ManagedObjectContext* TextBoxFixture::context()
{
    return m_store->managedObjectContext();
}

qint64 TextBoxFixture::textEntryCount()
{
    FetchRequest request(TextEntry::kEntityName);
    request.setResultType(FetchRequest::CountResultType);
    return m_store->fetchData(request).count;
}

TextEntry* TextBoxFixture::addEntry(const QString& text, const QRectF& area, bool landscape, bool inverted,
    const QString& font, int pointSize, int color)
{
    auto* entry = context()->insertNewObject<TextEntry>(TextEntry::kEntityName);
    entry->setPage(m_page);
    entry->setText(text);
    entry->setFont(font);
    entry->setPointSize(pointSize);
    entry->setTextColor(color);
    entry->setTextAlignment(0);
    entry->setX(float(area.x()));
    entry->setY(float(area.y()));
    entry->setWidth(float(area.width()));
    entry->setHeight(float(area.height()));
    entry->setIsLandscape(landscape);
    entry->setIsInverted(inverted);
    m_store->commitDataChanges();
    return entry;
}
