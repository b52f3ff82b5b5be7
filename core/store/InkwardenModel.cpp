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

    EntityDescription& shelfItem = model->addEntity("ShelfItem");
    shelfItem.setManagedObjectClass<ShelfItem>();
    shelfItem.addAttribute("title", A::String);
    shelfItem.addAttribute("type", A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute("orderOnShelf", A::Double).setDefaultValue(QVariant::fromValue<double>(0.0));
    shelfItem.addAttribute("lastUpdated", A::Date).setDefaultValue(QVariant::fromValue<double>(0.0));
    shelfItem.addAttribute("currentPageIndex", A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute("theme", A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute("paperTheme", A::String);
    shelfItem.addAttribute("coverTheme", A::String);
    shelfItem.addAttribute("groupNapkinColor", A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute("isInverted", A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute("passcode", A::Transformable)
        .setValueTransformerName(NumberEncryptionTransformer::kName);
    shelfItem.addAttribute("pinAttempts", A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute("pinLastTrial", A::Date).setDefaultValue(QVariant::fromValue<double>(0.0));
    shelfItem.addAttribute("readOnly", A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute("alwaysInPortrait", A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute("orientationLock", A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute("lockedOrientation", A::Integer32).setDefaultValue(0);
    shelfItem.addAttribute("wristProtectionOn", A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute("zoomModeActive", A::Boolean).setDefaultValue(false);
    shelfItem.addAttribute("zoomFactor", A::Float).setDefaultValue(QVariant::fromValue<float>(2.0f));
    shelfItem.addAttribute("zoomLineHeight", A::Double);
    shelfItem.addAttribute("zoomWindowHeight", A::Integer32).setDefaultValue(250);
    shelfItem.addAttribute("zoomAutoscrollWidth", A::Integer32).setDefaultValue(100);
    shelfItem.addAttribute("zoomMargin", A::Float).setDefaultValue(QVariant::fromValue<float>(40.0f));
    shelfItem.addAttribute("defaultFontName", A::String);
    shelfItem.addAttribute("defaultFontSize", A::Double);
    shelfItem.addRelationship("pages", "Page", true).setInverseName("shelfItem").setDeleteRule(R::Cascade);
    shelfItem.addRelationship("childShelfItems", "ShelfItem", true).setInverseName("parentShelfItem");
    shelfItem.addRelationship("parentShelfItem", "ShelfItem", false).setInverseName("childShelfItems");
    shelfItem.addRelationship("applicationDefaults", "ApplicationDefaults", false)
        .setInverseName("activeShelfItem");

    EntityDescription& page = model->addEntity("Page");
    page.setManagedObjectClass<Page>();
    page.addAttribute("pageIndex", A::Integer32).setDefaultValue(0);
    page.addAttribute("creationDate", A::Date);
    page.addAttribute("lastUpdated", A::Date);
    page.addAttribute("paperTheme", A::String);
    page.addAttribute("writingPosition", A::Float).setDefaultValue(QVariant::fromValue<float>(800.0f));
    page.addAttribute("writingPositionLand", A::Float).setDefaultValue(QVariant::fromValue<float>(64.0f));
    page.addAttribute("writingPositionLandInverted", A::Float)
        .setDefaultValue(QVariant::fromValue<float>(64.0f));
    page.addAttribute("zoomPositionX", A::Float).setDefaultValue(QVariant::fromValue<float>(0.0f));
    page.addAttribute("zoomPositionY", A::Float).setDefaultValue(QVariant::fromValue<float>(0.0f));
    page.addRelationship("shelfItem", "ShelfItem", false).setInverseName("pages");
    page.addRelationship("drawingContent", "DrawingContent", false)
        .setInverseName("page")
        .setDeleteRule(R::Cascade);
    page.addRelationship("drawingThumbnail", "DrawingThumbnail", false)
        .setInverseName("page")
        .setDeleteRule(R::Cascade);
    page.addRelationship("textEntries", "TextEntry", true).setInverseName("page").setDeleteRule(R::Cascade);
    page.addRelationship("tags", "Tag", true).setInverseName("pages");

    EntityDescription& drawingContent = model->addEntity("DrawingContent");
    drawingContent.setManagedObjectClass<DrawingContent>();
    drawingContent.addAttribute("drawingContentImage", A::Transformable)
        .setValueTransformerName(ImageToDataTransformer::kName)
        .setLoadsOnDemand(true);
    drawingContent.addRelationship("page", "Page", false).setInverseName("drawingContent");

    EntityDescription& drawingThumbnail = model->addEntity("DrawingThumbnail");
    drawingThumbnail.setManagedObjectClass<DrawingThumbnail>();
    drawingThumbnail.addAttribute("drawingThumbnailImage", A::Transformable)
        .setValueTransformerName(ImageToDataTransformer::kName)
        .setLoadsOnDemand(true);
    drawingThumbnail.addRelationship("page", "Page", false).setInverseName("drawingThumbnail");

    EntityDescription& textEntry = model->addEntity("TextEntry");
    textEntry.setManagedObjectClass<TextEntry>();
    textEntry.addAttribute("text", A::String);
    textEntry.addAttribute("font", A::String);
    textEntry.addAttribute("pointSize", A::Double);
    textEntry.addAttribute("x", A::Float);
    textEntry.addAttribute("y", A::Float);
    textEntry.addAttribute("width", A::Float);
    textEntry.addAttribute("height", A::Float);
    textEntry.addAttribute("isLandscape", A::Boolean).setDefaultValue(false);
    textEntry.addAttribute("isInverted", A::Boolean).setDefaultValue(false);
    textEntry.addAttribute("textColor", A::Integer32).setDefaultValue(0);
    textEntry.addAttribute("textAlignment", A::Integer32).setDefaultValue(0);
    textEntry.addRelationship("page", "Page", false).setInverseName("textEntries");

    EntityDescription& tag = model->addEntity("Tag");
    tag.setManagedObjectClass<Tag>();
    tag.addAttribute("tagName", A::String);
    tag.addRelationship("pages", "Page", true).setInverseName("tags");

    EntityDescription& recentStickers = model->addEntity("RecentStickers");
    recentStickers.setManagedObjectClass<RecentStickers>();
    recentStickers.addAttribute("stickerHexCode", A::Integer32);
    recentStickers.addAttribute("usageOrder", A::Integer32);

    EntityDescription& applicationDefaults = model->addEntity("ApplicationDefaults");
    applicationDefaults.setManagedObjectClass<ApplicationDefaults>();
    applicationDefaults.addAttribute("currentPenSize", A::Float)
        .setDefaultValue(QVariant::fromValue<float>(6.0f));
    applicationDefaults.addAttribute("currentPenColor", A::Integer32).setDefaultValue(16);
    applicationDefaults.addAttribute("currentEraserSize", A::Double)
        .setDefaultValue(QVariant::fromValue<double>(45.0));
    applicationDefaults.addAttribute("currentHighlighterSize", A::Float)
        .setDefaultValue(QVariant::fromValue<float>(20.0f));
    applicationDefaults.addAttribute("currentHighlighterColor", A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute("currentTool", A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute("zoomPenColor1", A::Integer32).setDefaultValue(16);
    applicationDefaults.addAttribute("zoomPenColor2", A::Integer32).setDefaultValue(9);
    applicationDefaults.addAttribute("zoomPenColor3", A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute("zoomButtonPositionLeft", A::Boolean).setDefaultValue(false);
    applicationDefaults.addAttribute("wristProtection", A::Boolean).setDefaultValue(false);
    applicationDefaults.addAttribute("textFunctionHint", A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute("currentTextColor", A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute("mostRecentSticker", A::Integer32).setDefaultValue(0xE022);
    applicationDefaults.addAttribute("defaultExportFormat", A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute("includeFooterInExport", A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute("includeLayoutInExport", A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute("hdExport", A::Boolean).setDefaultValue(false);
    applicationDefaults.addAttribute("dropboxFolder", A::String).setDefaultValue(QString(""));
    applicationDefaults.addAttribute("evernoteNotebook", A::String);
    applicationDefaults.addAttribute("evernoteID", A::String);
    applicationDefaults.addAttribute("evernotePassword", A::Transformable)
        .setValueTransformerName(StringEncryptionTransformer::kName);
    applicationDefaults.addAttribute("evernoteTagExport", A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute("shelfTheme", A::Integer32).setDefaultValue(0);
    applicationDefaults.addAttribute("defaultCoverTheme", A::String);
    applicationDefaults.addAttribute("defaultPaperTheme", A::String);
    applicationDefaults.addAttribute("showDateOnShelf", A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute("currentVersionOpenedFirstTime", A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute("multitaskingGesturesWarning", A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute("dataMigrationVersion3To4Complete", A::Boolean);
    applicationDefaults.addAttribute("dataMigrationVersion5To6Complete", A::Boolean);
    applicationDefaults.addAttribute("currentFontName", A::String);
    applicationDefaults.addAttribute("currentTextSize", A::Double);
    applicationDefaults.addAttribute("currentTextAlignment", A::Double);
    applicationDefaults.addAttribute("currentZoomFactor", A::Double);
    applicationDefaults.addAttribute("currentZoomHeight", A::Double);
    applicationDefaults.addAttribute("currentZoomLineHeight", A::Double);
    applicationDefaults.addAttribute("searchHint", A::Boolean).setDefaultValue(true);
    applicationDefaults.addAttribute("showUserGuide", A::Boolean).setDefaultValue(true);
    applicationDefaults.addRelationship("activeShelfItem", "ShelfItem", false)
        .setInverseName("applicationDefaults");
    applicationDefaults.addRelationship("activeParentShelfItem", "ShelfItem", false);

    EntityDescription& customCover = model->addEntity("CustomCover");
    customCover.setManagedObjectClass<CustomCover>();
    customCover.addAttribute("coverGUID", A::String);
    customCover.addAttribute("coverName", A::String);
    customCover.addAttribute("categoryGUID", A::String);
    customCover.addAttribute("creationType", A::Integer32).setDefaultValue(0);
    customCover.addAttribute("titleColor", A::Integer32).setDefaultValue(0);
    customCover.addAttribute("titleLabelX", A::Float);
    customCover.addAttribute("titleLabelY", A::Float);
    customCover.addAttribute("titleLabelWidth", A::Float);
    customCover.addAttribute("titleLabelHeight", A::Float);
    customCover.addAttribute("downloadDate", A::Date);

    EntityDescription& coverCategory = model->addEntity("CoverCategory");
    coverCategory.setManagedObjectClass<CoverCategory>();
    coverCategory.addAttribute("categoryGUID", A::String);
    coverCategory.addAttribute("categoryName", A::String);

    EntityDescription& customPaper = model->addEntity("CustomPaper");
    customPaper.setManagedObjectClass<CustomPaper>();
    customPaper.addAttribute("paperGUID", A::String);
    customPaper.addAttribute("paperName", A::String);
    customPaper.addAttribute("categoryGUID", A::String);
    customPaper.addAttribute("creationType", A::Integer32).setDefaultValue(0);
    customPaper.addAttribute("paperBunchTheme", A::Integer32).setDefaultValue(0);
    customPaper.addAttribute("defaultLineHeight", A::Float);
    customPaper.addAttribute("downloadDate", A::Date);
    customPaper.addRelationship("paperThumbnailImage", "CustomAsset", false).setDeleteRule(R::Cascade);
    customPaper.addRelationship("paperFullImage", "CustomAsset", false).setDeleteRule(R::Cascade);
    customPaper.addRelationship("paperExportBackgroundImage", "CustomAsset", false).setDeleteRule(R::Cascade);

    EntityDescription& paperCategory = model->addEntity("PaperCategory");
    paperCategory.setManagedObjectClass<PaperCategory>();
    paperCategory.addAttribute("categoryGUID", A::String);
    paperCategory.addAttribute("categoryName", A::String);

    EntityDescription& customShelf = model->addEntity("CustomShelf");
    customShelf.setManagedObjectClass<CustomShelf>();
    customShelf.addAttribute("customShelfGUID", A::String);
    customShelf.addAttribute("customShelfName", A::String);
    customShelf.addAttribute("shelfItemTextColor", A::Integer32);
    customShelf.addAttribute("shelfItemTextShadowColor", A::Integer32);
    customShelf.addAttribute("titeColor", A::Integer32);
    customShelf.addAttribute("titleShadowColor", A::Integer32);

    EntityDescription& customAsset = model->addEntity("CustomAsset");
    customAsset.setManagedObjectClass<CustomAsset>();
    customAsset.addAttribute("customImage", A::Transformable)
        .setValueTransformerName(ImageToDataTransformer::kName)
        .setLoadsOnDemand(true);
    QString problem;
    if (!model->finish(&problem))
        qFatal("data model: %s", qPrintable(problem));
    return model;
}
