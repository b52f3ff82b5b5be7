/*
 * Declares the paper entity as a ManagedObject with one getter and setter per name in Keys,
 * covering string, integer, float and double attributes and three links to CustomAsset.
 */
#pragma once
// A paper installed from a theme pack or made from a photo, with its images.
#include "platform/objectstore/ManagedObject.h"

// A forward declaration is enough because CustomAsset appears only as a pointer here.
class CustomAsset;

class CustomPaper : public ManagedObject {
public:
    static constexpr const char* kEntityName = "CustomPaper";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        // Each value must match the stored name exactly, because the .cpp reads the same constant
        // in the getter and the setter.
        static constexpr const char* paperGUID = "paperGUID";
        static constexpr const char* paperName = "paperName";
        static constexpr const char* categoryGUID = "categoryGUID";
        static constexpr const char* creationType = "creationType";
        static constexpr const char* paperBunchTheme = "paperBunchTheme";
        static constexpr const char* defaultLineHeight = "defaultLineHeight";
        static constexpr const char* downloadDate = "downloadDate";
        // These three name relationships, not attributes: the .cpp passes them to toOne and
        // setObjectForKey rather than to the value accessors.
        static constexpr const char* paperThumbnailImage = "paperThumbnailImage";
        static constexpr const char* paperFullImage = "paperFullImage";
        static constexpr const char* paperExportBackgroundImage = "paperExportBackgroundImage";
    };

    QString paperGUID();
    void setPaperGUID(const QString& value);
    QString paperName();
    void setPaperName(const QString& value);
    QString categoryGUID();
    void setCategoryGUID(const QString& value);
    std::optional<int> creationType();
    void setCreationType(std::optional<int> value);
    std::optional<int> paperBunchTheme();
    void setPaperBunchTheme(std::optional<int> value);
    std::optional<float> defaultLineHeight();
    void setDefaultLineHeight(std::optional<float> value);
    std::optional<double> downloadDate();
    void setDownloadDate(std::optional<double> value);
    // The image getters and setters deal in CustomAsset pointers, so each image is reached through
    // a separate object.
    CustomAsset* paperThumbnailImage();
    void setPaperThumbnailImage(CustomAsset* value);
    CustomAsset* paperFullImage();
    void setPaperFullImage(CustomAsset* value);
    CustomAsset* paperExportBackgroundImage();
    void setPaperExportBackgroundImage(CustomAsset* value);
};
