/*
 * Points the bundle folder at a temporary directory for the fixture's lifetime. Tests write theme
 * lists, images and string entries into it, then apply() clears the image cache, the string table
 * and the three theme catalogues so that they read it. The destructor clears the folder setting
 * before resetting them again.
 */
#include "support/ThemeBundleFixture.h"

#include "core/themes/CoverThemes.h"
#include "core/themes/PaperThemes.h"
#include "core/themes/ShelfThemes.h"
#include "core/ui_common/StringAdditions.h"
#include "platform/services/Bundle.h"
#include "platform/services/Paths.h"
#include "platform/services/PropertyList.h"
#include "platform/services/StringTable.h"
#include "support/TestAccess.h"

#include <QDir>
#include <QFile>

ThemeBundleFixture::ThemeBundleFixture()
{
    Paths::setBundleDirectory(m_dir.path());
}

ThemeBundleFixture::~ThemeBundleFixture()
{
    // The setting is cleared before the reset, so the catalogues reload from the build's bundle
    // and not from the temporary one.
    Paths::setBundleDirectory({});
    resetCatalogues();
}

void ThemeBundleFixture::resetCatalogues()
{
    Bundle::clearImageCache();
    TestAccess::reloadStringTable();
    TestAccess::reset(CoverThemes::sharedCoverThemes());
    TestAccess::reset(PaperThemes::sharedPaperThemes());
    TestAccess::reset(ShelfThemes::sharedShelfThemes());
}

bool ThemeBundleFixture::writeList(const QString& fileName, const QVariant& root)
{
    return PropertyList::writeFile(QDir(m_dir.path()).filePath(fileName), root);
}

bool ThemeBundleFixture::writeImage(const QString& fileName, int width, int height, const QColor& color)
{
    // Writes the file at its given size and the retina-named copy at twice that size, e.g. 10 x 6
    // gives 10x6 and 20x12 pixels; a .jpg name is saved as JPEG.
    for (int scale : { 1, 2 }) {
        QImage image(width * scale, height * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(color);
        const QString name = scale == 1 ? fileName : StringAdditions::retinaResourceName(fileName);
        const bool jpeg = name.endsWith(".jpg");
        if (!image.save(QDir(m_dir.path()).filePath(name), jpeg ? "JPEG" : "PNG"))
            return false;
    }
    return true;
}

bool ThemeBundleFixture::writeStrings(const QList<QPair<QString, QString>>& entries)
{
    QFile file(QDir(m_dir.path()).filePath(StringTable::kFileName));
    // Opened in append mode, so repeated calls add to one table.
    if (!file.open(QIODevice::Append | QIODevice::Text))
        return false;
    for (const auto& [key, text] : entries)
        file.write(QString("\"%1\" = \"%2\";\n").arg(key, text).toUtf8());
    return true;
}

void ThemeBundleFixture::apply()
{
    resetCatalogues();
}
