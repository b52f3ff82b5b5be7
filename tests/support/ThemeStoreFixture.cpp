/*
 * Gives the theme catalogues a store of their own. The constructor sets a temporary data root,
 * puts the main run loop on a manual clock, resets the catalogues, wires the paper catalogue and a
 * fresh StoreStack into DataServices, and seeds the database. The destructor unwires these and
 * undoes each step in reverse. reopen and replaceStoreInPlace swap the store while DataServices is
 * detached from it.
 */
#include "support/ThemeStoreFixture.h"

#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "core/themes/PaperThemes.h"
#include "core/ui_common/StringAdditions.h"
#include "platform/services/Paths.h"
#include "platform/foundation/RunLoop.h"
#include "support/ThemeBundleFixture.h"

#include <QDir>
#include <new>

ThemeStoreFixture::ThemeStoreFixture(double now)
{
    Paths::setDataRoot(m_root.path());
    m_clock = &RunLoop::main().useManualClock(now);
    ThemeBundleFixture::resetCatalogues();
    // The paper catalogue is wired in before initializeDatabase, so it can answer the first-launch
    // seed.
    DataServices::sharedDataServices().setPaperCatalogue(&PaperThemes::sharedPaperThemes());
    m_stack = std::make_unique<StoreStack>();
    DataServices::sharedDataServices().setStoreStack(m_stack.get());
    DataServices::sharedDataServices().initializeDatabase();
}

ThemeStoreFixture::~ThemeStoreFixture()
{
    // DataServices lets go of the store and the catalogue before the store is destroyed, so it
    // keeps no pointer to the freed StoreStack.
    DataServices::sharedDataServices().setStoreStack(nullptr);
    DataServices::sharedDataServices().setPaperCatalogue(nullptr);
    m_stack.reset();
    ThemeBundleFixture::resetCatalogues();
    RunLoop::main().useSystemClock();
    Paths::setDataRoot({});
}

ApplicationDefaults* ThemeStoreFixture::settings()
{
    return DataServices::sharedDataServices().appDefaultsManageObject();
}

void ThemeStoreFixture::reopen()
{
    ThemeBundleFixture::resetCatalogues(); // a new process knows no rows yet
    DataServices::sharedDataServices().setStoreStack(nullptr);
    m_stack = std::make_unique<StoreStack>();
    DataServices::sharedDataServices().setStoreStack(m_stack.get());
    DataServices::sharedDataServices().initializeDatabase();
}

void ThemeStoreFixture::replaceStoreInPlace()
{
    DataServices::sharedDataServices().setStoreStack(nullptr);
    // The old store is destroyed and a new one is built at the same address, with no catalogue
    // reset, so the catalogues meet a new store at the old pointer with their selections kept.
    StoreStack* place = m_stack.get();
    place->~StoreStack();
    new (place) StoreStack();
    DataServices::sharedDataServices().setStoreStack(place);
    DataServices::sharedDataServices().initializeDatabase();
}

qint64 ThemeStoreFixture::count(const QString& entity)
{
    FetchRequest request(entity);
    request.setResultType(FetchRequest::CountResultType);
    return m_stack->fetchData(request).count;
}

QString ThemeStoreFixture::packFolder()
{
    return m_pack.path();
}

bool ThemeStoreFixture::writePackImage(const QString& name, const QColor& color, int w, int h, bool twin)
{
    for (int scale : { 1, 2 }) {
        // Without twin, only the base picture is written.
        if (scale == 2 && !twin)
            break;
        QImage image(w * scale, h * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        const QString file = scale == 1 ? name : StringAdditions::retinaResourceName(name);
        if (!image.save(QDir(m_pack.path()).filePath(file), name.endsWith(".jpg") ? "JPEG" : "PNG"))
            return false;
    }
    return true;
}

QString ThemeStoreFixture::library() const
{
    return Paths::libraryDirectory();
}

QString ThemeStoreFixture::themeFolder(const QString& kind, const QString& guid) const
{
    return QDir(library()).filePath(kind + "/" + guid);
}
