#include "core/store/InkwardenModel.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/CoverCategory.h"
#include "core/store/CustomAsset.h"
#include "core/store/CustomCover.h"
#include "core/store/CustomPaper.h"
#include "core/store/CustomShelf.h"
#include "core/store/DrawingContent.h"
#include "core/store/DrawingThumbnail.h"
#include "core/store/ImageToDataTransformer.h"
#include "core/store/NumberEncryptionTransformer.h"
#include "core/store/Page.h"
#include "core/store/PaperCategory.h"
#include "core/store/RecentStickers.h"
#include "core/store/ShelfItem.h"
#include "core/store/StringEncryptionTransformer.h"
#include "core/store/Tag.h"
#include "core/store/TextEntry.h"

std::shared_ptr<const ManagedObjectModel> InkwardenModel::managedObjectModel()
{
    static const std::shared_ptr<const ManagedObjectModel> model = build();
    return model;
}

std::shared_ptr<ManagedObjectModel> InkwardenModel::build(int version)
{
    using A = AttributeDescription;
    using R = RelationshipDescription;
    auto model = std::make_shared<ManagedObjectModel>(version);

    EntityDescription& shelfItem = model->addEntity(ShelfItem::kEntityName);
    shelfItem.setManagedObjectClass<ShelfItem>();
    shelfItem.addAttribute(ShelfItem::Keys::title, A::String);
    shelfItem.addAttribute(ShelfItem::Keys::type, A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute(ShelfItem::Keys::orderOnShelf, A::Double).setDefaultValue(QVariant::fromValue<double>(0.0));
    shelfItem.addAttribute(ShelfItem::Keys::lastUpdated, A::Date).setDefaultValue(QVariant::fromValue<double>(0.0));
    shelfItem.addAttribute(ShelfItem::Keys::currentPageIndex, A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute(ShelfItem::Keys::theme, A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute(ShelfItem::Keys::paperTheme, A::String);
    shelfItem.addAttribute(ShelfItem::Keys::coverTheme, A::String);
    shelfItem.addAttribute(ShelfItem::Keys::groupNapkinColor, A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute(ShelfItem::Keys::isInverted, A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute(ShelfItem::Keys::passcode, A::Transformable)
        .setValueTransformerName(NumberEncryptionTransformer::kName);
    shelfItem.addAttribute(ShelfItem::Keys::pinAttempts, A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute(ShelfItem::Keys::pinLastTrial, A::Date).setDefaultValue(QVariant::fromValue<double>(0.0));
    shelfItem.addAttribute(ShelfItem::Keys::readOnly, A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute(ShelfItem::Keys::alwaysInPortrait, A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute(ShelfItem::Keys::orientationLock, A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute(ShelfItem::Keys::lockedOrientation, A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute(ShelfItem::Keys::wristProtectionOn, A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute(ShelfItem::Keys::zoomModeActive, A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute(ShelfItem::Keys::zoomFactor, A::Float).setDefaultValue(QVariant::fromValue<float>(2.0f));
    shelfItem.addAttribute(ShelfItem::Keys::zoomLineHeight, A::Double);
    shelfItem.addAttribute(ShelfItem::Keys::zoomWindowHeight, A::Integer32).setDefaultValue(250);
    shelfItem.addAttribute(ShelfItem::Keys::zoomAutoscrollWidth, A::Integer32).setDefaultValue(100);
    shelfItem.addAttribute(ShelfItem::Keys::zoomMargin, A::Float).setDefaultValue(QVariant::fromValue<float>(40.0f));
    shelfItem.addAttribute(ShelfItem::Keys::defaultFontName, A::String);
    shelfItem.addAttribute(ShelfItem::Keys::defaultFontSize, A::Double);
    shelfItem.addRelationship(ShelfItem::Keys::pages, Page::kEntityName, true).setInverseName(Page::Keys::shelfItem).setDeleteRule(R::Cascade);
    shelfItem.addRelationship(ShelfItem::Keys::childShelfItems, ShelfItem::kEntityName, true).setInverseName(ShelfItem::Keys::parentShelfItem);
    shelfItem.addRelationship(ShelfItem::Keys::parentShelfItem, ShelfItem::kEntityName, false).setInverseName(ShelfItem::Keys::childShelfItems);
    shelfItem.addRelationship(ShelfItem::Keys::applicationDefaults, ApplicationDefaults::kEntityName, false)
        .setInverseName(ApplicationDefaults::Keys::activeShelfItem);

    EntityDescription& page = model->addEntity(Page::kEntityName);
    page.setManagedObjectClass<Page>();
    page.addAttribute(Page::Keys::pageIndex, A::Integer32).setDefaultValue(0);
    page.addAttribute(Page::Keys::creationDate, A::Date);
    page.addAttribute(Page::Keys::lastUpdated, A::Date);
    page.addAttribute(Page::Keys::paperTheme, A::String);
    page.addAttribute(Page::Keys::writingPosition, A::Float).setDefaultValue(QVariant::fromValue<float>(800.0f));
    page.addAttribute(Page::Keys::writingPositionLand, A::Float).setDefaultValue(QVariant::fromValue<float>(64.0f));
    page.addAttribute(Page::Keys::writingPositionLandInverted, A::Float)
        .setDefaultValue(QVariant::fromValue<float>(64.0f));
    page.addAttribute(Page::Keys::zoomPositionX, A::Float).setDefaultValue(QVariant::fromValue<float>(0.0f));
    page.addAttribute(Page::Keys::zoomPositionY, A::Float).setDefaultValue(QVariant::fromValue<float>(0.0f));
    page.addRelationship(Page::Keys::shelfItem, ShelfItem::kEntityName, false).setInverseName(ShelfItem::Keys::pages);
    page.addRelationship(Page::Keys::drawingContent, DrawingContent::kEntityName, false)
        .setInverseName(DrawingContent::Keys::page)
        .setDeleteRule(R::Cascade);
    page.addRelationship(Page::Keys::drawingThumbnail, DrawingThumbnail::kEntityName, false)
        .setInverseName(DrawingThumbnail::Keys::page)
        .setDeleteRule(R::Cascade);
    page.addRelationship(Page::Keys::textEntries, TextEntry::kEntityName, true).setInverseName(TextEntry::Keys::page).setDeleteRule(R::Cascade);
    page.addRelationship(Page::Keys::tags, Tag::kEntityName, true).setInverseName(Tag::Keys::pages);

    EntityDescription& drawingContent = model->addEntity(DrawingContent::kEntityName);
    drawingContent.setManagedObjectClass<DrawingContent>();
    drawingContent.addAttribute(DrawingContent::Keys::drawingContentImage, A::Transformable)
        .setValueTransformerName(ImageToDataTransformer::kName)
        .setLoadsOnDemand(true);
    drawingContent.addRelationship(DrawingContent::Keys::page, Page::kEntityName, false).setInverseName(Page::Keys::drawingContent);

    EntityDescription& drawingThumbnail = model->addEntity(DrawingThumbnail::kEntityName);
    drawingThumbnail.setManagedObjectClass<DrawingThumbnail>();
    drawingThumbnail.addAttribute(DrawingThumbnail::Keys::drawingThumbnailImage, A::Transformable)
        .setValueTransformerName(ImageToDataTransformer::kName)
        .setLoadsOnDemand(true);
    drawingThumbnail.addRelationship(DrawingThumbnail::Keys::page, Page::kEntityName, false).setInverseName(Page::Keys::drawingThumbnail);

    EntityDescription& textEntry = model->addEntity(TextEntry::kEntityName);
    textEntry.setManagedObjectClass<TextEntry>();
    textEntry.addAttribute(TextEntry::Keys::text, A::String);
    textEntry.addAttribute(TextEntry::Keys::font, A::String);
    textEntry.addAttribute(TextEntry::Keys::pointSize, A::Double);
    textEntry.addAttribute(TextEntry::Keys::x, A::Float);
    textEntry.addAttribute(TextEntry::Keys::y, A::Float);
    textEntry.addAttribute(TextEntry::Keys::width, A::Float);
    textEntry.addAttribute(TextEntry::Keys::height, A::Float);
    textEntry.addAttribute(TextEntry::Keys::isLandscape, A::Boolean).setDefaultValue(false);
    textEntry.addAttribute(TextEntry::Keys::isInverted, A::Boolean).setDefaultValue(false);
    textEntry.addAttribute(TextEntry::Keys::textColor, A::Integer32).setDefaultValue(0);
    textEntry.addAttribute(TextEntry::Keys::textAlignment, A::Integer32).setDefaultValue(0);
    textEntry.addRelationship(TextEntry::Keys::page, Page::kEntityName, false).setInverseName(Page::Keys::textEntries);

    EntityDescription& tag = model->addEntity(Tag::kEntityName);
    tag.setManagedObjectClass<Tag>();
    tag.addAttribute(Tag::Keys::tagName, A::String);
    tag.addRelationship(Tag::Keys::pages, Page::kEntityName, true).setInverseName(Page::Keys::tags);

    EntityDescription& recentStickers = model->addEntity(RecentStickers::kEntityName);
    recentStickers.setManagedObjectClass<RecentStickers>();
    recentStickers.addAttribute(RecentStickers::Keys::stickerHexCode, A::Integer32);
    recentStickers.addAttribute(RecentStickers::Keys::usageOrder, A::Integer32);

    EntityDescription& applicationDefaults = model->addEntity(ApplicationDefaults::kEntityName);
    applicationDefaults.setManagedObjectClass<ApplicationDefaults>();
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentPenSize, A::Float)
        .setDefaultValue(QVariant::fromValue<float>(6.0f));
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentPenColor, A::Integer32).setDefaultValue(16);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentEraserSize, A::Double)
        .setDefaultValue(QVariant::fromValue<double>(45.0));
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentHighlighterSize, A::Float)
        .setDefaultValue(QVariant::fromValue<float>(20.0f));
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentHighlighterColor, A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentTool, A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::zoomPenColor1, A::Integer32).setDefaultValue(16);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::zoomPenColor2, A::Integer32).setDefaultValue(9);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::zoomPenColor3, A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::zoomButtonPositionLeft, A::Boolean).setDefaultValue(false);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::wristProtection, A::Boolean).setDefaultValue(false);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::textFunctionHint, A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentTextColor, A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::mostRecentSticker, A::Integer32).setDefaultValue(0xE022);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::defaultExportFormat, A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::includeFooterInExport, A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::includeLayoutInExport, A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::hdExport, A::Boolean).setDefaultValue(false);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::dropboxFolder, A::String).setDefaultValue(QString(""));
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::evernoteNotebook, A::String);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::evernoteID, A::String);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::evernotePassword, A::Transformable)
        .setValueTransformerName(StringEncryptionTransformer::kName);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::evernoteTagExport, A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::shelfTheme, A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::defaultCoverTheme, A::String);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::defaultPaperTheme, A::String);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::showDateOnShelf, A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentVersionOpenedFirstTime, A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::multitaskingGesturesWarning, A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::dataMigrationVersion3To4Complete, A::Boolean);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::dataMigrationVersion5To6Complete, A::Boolean);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentFontName, A::String);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentTextSize, A::Double);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentTextAlignment, A::Double);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentZoomFactor, A::Double);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentZoomHeight, A::Double);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::currentZoomLineHeight, A::Double);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::searchHint, A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute(ApplicationDefaults::Keys::showUserGuide, A::Boolean).setDefaultValue(true);
    applicationDefaults.addRelationship(ApplicationDefaults::Keys::activeShelfItem, ShelfItem::kEntityName, false)
        .setInverseName(ShelfItem::Keys::applicationDefaults);
    applicationDefaults.addRelationship(ApplicationDefaults::Keys::activeParentShelfItem, ShelfItem::kEntityName, false);

    EntityDescription& customCover = model->addEntity(CustomCover::kEntityName);
    customCover.setManagedObjectClass<CustomCover>();
    customCover.addAttribute(CustomCover::Keys::coverGUID, A::String);
    customCover.addAttribute(CustomCover::Keys::coverName, A::String);
    customCover.addAttribute(CustomCover::Keys::categoryGUID, A::String);
    customCover.addAttribute(CustomCover::Keys::creationType, A::Integer32).setDefaultValue(0);
    customCover.addAttribute(CustomCover::Keys::titleColor, A::Integer32).setDefaultValue(0);
    customCover.addAttribute(CustomCover::Keys::titleLabelX, A::Float);
    customCover.addAttribute(CustomCover::Keys::titleLabelY, A::Float);
    customCover.addAttribute(CustomCover::Keys::titleLabelWidth, A::Float);
    customCover.addAttribute(CustomCover::Keys::titleLabelHeight, A::Float);
    customCover.addAttribute(CustomCover::Keys::downloadDate, A::Date);

    EntityDescription& coverCategory = model->addEntity(CoverCategory::kEntityName);
    coverCategory.setManagedObjectClass<CoverCategory>();
    coverCategory.addAttribute(CoverCategory::Keys::categoryGUID, A::String);
    coverCategory.addAttribute(CoverCategory::Keys::categoryName, A::String);

    EntityDescription& customPaper = model->addEntity(CustomPaper::kEntityName);
    customPaper.setManagedObjectClass<CustomPaper>();
    customPaper.addAttribute(CustomPaper::Keys::paperGUID, A::String);
    customPaper.addAttribute(CustomPaper::Keys::paperName, A::String);
    customPaper.addAttribute(CustomPaper::Keys::categoryGUID, A::String);
    customPaper.addAttribute(CustomPaper::Keys::creationType, A::Integer32).setDefaultValue(0);
    customPaper.addAttribute(CustomPaper::Keys::paperBunchTheme, A::Integer32).setDefaultValue(0);
    customPaper.addAttribute(CustomPaper::Keys::defaultLineHeight, A::Float);
    customPaper.addAttribute(CustomPaper::Keys::downloadDate, A::Date);
    customPaper.addRelationship(CustomPaper::Keys::paperThumbnailImage, CustomAsset::kEntityName, false).setDeleteRule(R::Cascade);
    customPaper.addRelationship(CustomPaper::Keys::paperFullImage, CustomAsset::kEntityName, false).setDeleteRule(R::Cascade);
    customPaper.addRelationship(CustomPaper::Keys::paperExportBackgroundImage, CustomAsset::kEntityName, false).setDeleteRule(R::Cascade);

    EntityDescription& paperCategory = model->addEntity(PaperCategory::kEntityName);
    paperCategory.setManagedObjectClass<PaperCategory>();
    paperCategory.addAttribute(PaperCategory::Keys::categoryGUID, A::String);
    paperCategory.addAttribute(PaperCategory::Keys::categoryName, A::String);

    EntityDescription& customShelf = model->addEntity(CustomShelf::kEntityName);
    customShelf.setManagedObjectClass<CustomShelf>();
    customShelf.addAttribute(CustomShelf::Keys::customShelfGUID, A::String);
    customShelf.addAttribute(CustomShelf::Keys::customShelfName, A::String);
    customShelf.addAttribute(CustomShelf::Keys::shelfItemTextColor, A::Integer32);
    customShelf.addAttribute(CustomShelf::Keys::shelfItemTextShadowColor, A::Integer32);
    customShelf.addAttribute(CustomShelf::Keys::titeColor, A::Integer32);
    customShelf.addAttribute(CustomShelf::Keys::titleShadowColor, A::Integer32);

    EntityDescription& customAsset = model->addEntity(CustomAsset::kEntityName);
    customAsset.setManagedObjectClass<CustomAsset>();
    customAsset.addAttribute(CustomAsset::Keys::customImage, A::Transformable)
        .setValueTransformerName(ImageToDataTransformer::kName)
        .setLoadsOnDemand(true);
    QString problem;
    if (!model->finish(&problem))
        qFatal("data model: %s", qPrintable(problem));
    return model;
}
