#include "core/themes/PaperThemes.h"

#include "core/themes/ThemeSupport.h"
#include "core/ui_common/ImageAdditions.h"
#include "core/ui_common/StringAdditions.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageCanvas.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace {

const QSizeF kPageSize(736, 924);
const QSizeF kThumbnailSize(194, 241);

QStringList sortedByName(const std::map<QString, QString>& nameByGuid)
{
    QStringList guids;
    for (const auto& entry : nameByGuid)
        guids << entry.first;
    std::stable_sort(guids.begin(), guids.end(), [&](const QString& a, const QString& b) {
        const int order = QString::compare(nameByGuid.at(a), nameByGuid.at(b), Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a < b;
    });
    return guids;
}

struct Bunch {
    const char* stack;
    const char* corner;
    QColor back;
};

const Bunch* bunchFor(int theme)
{
    static const Bunch bunches[] = {
        { "white-bunch.png", "corner-white.png", QColor(243, 243, 241) },
        { "beige-bunch.png", "corner-beige.png", QColor(246, 240, 228) },
        { "yellow-bunch.png", "corner-yellow.png", QColor(250, 243, 192) },
        { "blue-bunch.png", "corner-blue.png", QColor(240, 242, 247) },
        { "green-bunch.png", "corner-green.png", QColor(220, 235, 214) },
    };
    return theme >= 0 && theme < 5 ? &bunches[theme] : nullptr;
}

// The photo's own pixels, whatever orientation flag it carries (callers hand over upright photos).
QSizeF photoSize(const QImage& photo)
{
    const double scale = photo.devicePixelRatio() > 0 ? photo.devicePixelRatio() : 1;
    return QSizeF(photo.width() / scale, photo.height() / scale);
}

} // namespace

const QStringList& PaperThemes::landscapePapers()
{
    static const QStringList papers {
        "141cf061-8d5b-4949-b190-efce3da76a96",
        "d83126e4-85df-4993-a814-5e9a8a068e1a",
        "0c0ace28-cacb-4d40-b3f9-0472c57bdf30",
        "72a0a715-1fe2-46c6-bb70-d8da88010867",
        "8a419946-ae9a-4bf8-b01e-cb29e40b0205",
        "d3dfab8e-4342-4f1e-92f8-103a6fafc9d2",
        "bf77baa3-e173-4ba2-bcd3-fc0745e04acc",
        "63ba5647-70e9-4c2c-a20c-d74476206466",
        "fff3d4af-eb85-40a9-8f51-d06e364510da",
        "2ec643d0-9d6b-438a-b881-c254560a65ce",
        "c6c41062-0265-4a10-bfa6-38d755d51d10",
        "fc624687-0c42-498c-ae98-76ae81149b61",
        "bc9e1464-01ad-4737-83a7-514517cebfa8",
    };
    return papers;
}

PaperThemes& PaperThemes::sharedPaperThemes()
{
    static PaperThemes instance;
    return instance;
}

PaperThemes::PaperThemes()
{
    m_paperThemes = ThemeSupport::bundleDictionary(kPaperThemesList);
    m_paperCategories = ThemeSupport::bundleDictionary(kPaperCategoriesList);
}

void PaperThemes::resetForTesting()
{
    std::lock_guard lock(m_lock);
    m_currentPaperTheme.reset();
    m_currentPaperThemeAttributes.reset();
    m_customPaper = nullptr;
    m_fullPageImage = QImage();
    m_paperThemes = ThemeSupport::bundleDictionary(kPaperThemesList);
    m_paperCategories = ThemeSupport::bundleDictionary(kPaperCategoriesList);
}

void PaperThemes::setCurrentPaperTheme(const QString& paperGUID)
{
    std::lock_guard lock(m_lock);
    if (m_currentPaperTheme && *m_currentPaperTheme == paperGUID)
        return;
    m_fullPageImage = QImage();
    m_currentPaperTheme = paperGUID;
    const auto entry = m_paperThemes.constFind(paperGUID);
    if (entry != m_paperThemes.constEnd()) {
        m_currentPaperThemeAttributes = entry->toMap();
        m_customPaper = nullptr;
        return;
    }
    m_currentPaperThemeAttributes.reset();
    m_customPaper = nullptr;
    if (paperGUID != kFallbackPaper)
        setCurrentPaperTheme(kFallbackPaper);
}

QVariant PaperThemes::attribute(const char* key) const
{
    return m_currentPaperThemeAttributes ? m_currentPaperThemeAttributes->value(key) : QVariant();
}

QString PaperThemes::paperThemeTitle()
{
    const QString key = attribute("paper_name").toString();
    return key.isEmpty() ? QString() : localized(key);
}

QString PaperThemes::paperThemeCategoryGUID()
{
    return attribute("paper_category").toString();
}

bool PaperThemes::getPaperOrientation()
{
    return landscapePapers().contains(currentPaperTheme());
}

QImage PaperThemes::paperThumbnailImage()
{
    const QString name = attribute("paper_thumbnail_image").toString();
    return name.isEmpty() ? QImage() : Bundle::imageNamed(name);
}

QImage PaperThemes::paperFullImage()
{
    if (!m_fullPageImage.isNull())
        return m_fullPageImage;
    const QString name = attribute("paper_full_image").toString();
    if (name.isEmpty())
        return {};
    QImage image = ImageAdditions::imageFromFile(name);
    if (!image.isNull() && StringAdditions::pathExtension(name) == "jpg")
        image = ImageAdditions::imageByAddingPageRoundedCorners(image);
    m_fullPageImage = image;
    return image;
}

QImage PaperThemes::paperExportBackgroundImage()
{
    const QString name = attribute("paper_export_background_image").toString();
    return name.isEmpty() ? QImage() : ImageAdditions::imageFromFile(name);
}

int PaperThemes::bunchTheme()
{
    return int(std::clamp<qint64>(ThemeSupport::integerValue(attribute("paper_bunch_theme")), -1, 1000));
}

QImage PaperThemes::paperBunchImage()
{
    const Bunch* bunch = bunchFor(bunchTheme());
    return bunch ? ImageAdditions::imageFromFile(bunch->stack) : QImage();
}

QImage PaperThemes::bunchCornerImageForTheme(const QString& paperGUID)
{
    qint64 theme = 0;
    const auto entry = m_paperThemes.constFind(paperGUID);
    if (entry != m_paperThemes.constEnd())
        theme = ThemeSupport::integerValue(entry->toMap().value("paper_bunch_theme"));
    return cornerImageForBunchTheme(int(std::clamp<qint64>(theme, -1, 1000)));
}

QImage PaperThemes::cornerImageForBunchTheme(int bunchTheme)
{
    const Bunch* bunch = bunchFor(bunchTheme);
    return bunch ? ImageAdditions::imageFromFile(bunch->corner) : QImage();
}

QColor PaperThemes::paperBackColor()
{
    const Bunch* bunch = bunchFor(bunchTheme());
    return bunch ? bunch->back : QColor(Qt::white);
}

float PaperThemes::defaultLineHeight()
{
    return ThemeSupport::floatValue(attribute("default_line_height"));
}

float PaperThemes::defaultFontSizeForFont(const QString& fontName)
{
    const float lineHeight = defaultLineHeight();
    for (int size = 1; size <= 999; ++size) {
        const Font font = Font::fontWithName(fontName, size);
        if (font.isNull())
            break; // the name is unknown at every size
        if (font.lineHeight() >= lineHeight)
            return float(size);
    }
    return 20.0f;
}

QStringList PaperThemes::getSortedPaperThemeCategoryGUIDs()
{
    std::map<QString, QString> names;
    for (auto it = m_paperCategories.constBegin(); it != m_paperCategories.constEnd(); ++it)
        names[it.key()] = it.value().toString();
    QStringList guids = sortedByName(names);
    guids.removeAll(kCustomCategory);
    guids << kCustomCategory;
    return guids;
}

QString PaperThemes::getPaperThemeCategoryNameForGUID(const QString& categoryGUID)
{
    if (categoryGUID == kCustomCategory)
        return localized("Custom");
    const auto it = m_paperCategories.constFind(categoryGUID);
    if (it != m_paperCategories.constEnd())
        return localized(it->toString());
    return {};
}

QStringList PaperThemes::getPaperThemesForCategory(const QString& categoryGUID)
{
    if (categoryGUID == kCustomCategory)
        return {};
    std::map<QString, QString> names;
    for (auto it = m_paperThemes.constBegin(); it != m_paperThemes.constEnd(); ++it) {
        const QVariantMap entry = it.value().toMap();
        if (entry.value("paper_category").toString() == categoryGUID)
            names[it.key()] = entry.value("paper_name").toString();
    }
    return sortedByName(names);
}

QRectF PaperThemes::aspectFittedRect(const QSizeF& size, const QRectF& max)
{
    if (size.width() <= 0 || size.height() <= 0)
        return QRectF(max.x(), max.y() + max.height() / 2, max.width(), 0).toAlignedRect();
    const double height = size.height() * max.width() / size.width();
    const QRectF fitted(max.x(), max.y() + (max.height() - height) / 2, max.width(), height);
    const double left = std::floor(fitted.left()), top = std::floor(fitted.top());
    return QRectF(left, top, std::ceil(fitted.right()) - left, std::ceil(fitted.bottom()) - top);
}

QImage PaperThemes::generatePaperThumbnailWithImage(const QImage& photo)
{
    ImageCanvas canvas(kThumbnailSize);
    if (!canvas.isValid())
        return {};
    QPainter& p = canvas.painter();
    Image::drawImage(p, Bundle::imageNamed("white-thumb.png"), QRectF(QPointF(), kThumbnailSize));
    if (!photo.isNull())
        Image::drawImageIgnoringOrientation(
            p, photo, aspectFittedRect(photoSize(photo), QRectF(5, 2, 184, 231)));
    return canvas.image();
}

QImage PaperThemes::generateFullPaperWithImage(const QImage& photo)
{
    ImageCanvas canvas(kPageSize);
    if (!canvas.isValid())
        return {};
    QPainter& p = canvas.painter();
    const QRectF page(QPointF(), kPageSize);
    Image::drawImage(p, Bundle::imageNamed("white-paper-for-custom.jpg"), page);
    if (!photo.isNull())
        Image::drawImageIgnoringOrientation(p, photo, aspectFittedRect(photoSize(photo), page));
    Image::drawImage(p, Bundle::imageNamed("paper-shadow.png"), page);
    // Everything drawn is clipped by the corner mask: its alpha is the coverage.
    p.setCompositionMode(QPainter::CompositionMode_DestinationIn);
    Image::drawImage(p, Bundle::imageNamed(ImageAdditions::kPageCornerMask), page);
    return canvas.image();
}

QImage PaperThemes::generateExportPaperWithImage(const QImage& photo)
{
    ImageCanvas canvas(kPageSize);
    if (!canvas.isValid())
        return {};
    QPainter& p = canvas.painter();
    const QRectF page(QPointF(), kPageSize);
    Image::drawImage(p, Bundle::imageNamed("ex-plain.png"), page);
    if (!photo.isNull())
        Image::drawImageIgnoringOrientation(p, photo, aspectFittedRect(photoSize(photo), page));
    return canvas.image();
}
