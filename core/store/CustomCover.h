/*
 * Declares the cover entity as a ManagedObject with one getter and setter per name in Keys; the
 * .cpp bodies forward each pair to the typed accessor for that name.
 */
#pragma once
// A cover installed from a theme pack.
#include "platform/objectstore/ManagedObject.h"

class CustomCover : public ManagedObject {
public:
    static constexpr const char* kEntityName = "CustomCover";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        // Each value must match the stored attribute name exactly, because the getter and setter
        // of a pair both read it from here.
        static constexpr const char* coverGUID = "coverGUID";
        static constexpr const char* coverName = "coverName";
        static constexpr const char* categoryGUID = "categoryGUID";
        static constexpr const char* creationType = "creationType";
        static constexpr const char* titleColor = "titleColor";
        static constexpr const char* titleLabelX = "titleLabelX";
        static constexpr const char* titleLabelY = "titleLabelY";
        static constexpr const char* titleLabelWidth = "titleLabelWidth";
        static constexpr const char* titleLabelHeight = "titleLabelHeight";
        static constexpr const char* downloadDate = "downloadDate";
    };

    QString coverGUID();
    void setCoverGUID(const QString& value);
    QString coverName();
    void setCoverName(const QString& value);
    QString categoryGUID();
    void setCategoryGUID(const QString& value);
    // The numeric getters return optionals and the setters take them, so a numeric attribute can
    // be set to no value.
    std::optional<int> creationType();
    void setCreationType(std::optional<int> value);
    std::optional<int> titleColor();
    void setTitleColor(std::optional<int> value);
    std::optional<float> titleLabelX();
    void setTitleLabelX(std::optional<float> value);
    std::optional<float> titleLabelY();
    void setTitleLabelY(std::optional<float> value);
    std::optional<float> titleLabelWidth();
    void setTitleLabelWidth(std::optional<float> value);
    std::optional<float> titleLabelHeight();
    void setTitleLabelHeight(std::optional<float> value);
    // A double rather than a date type; the setter hands it on unchanged.
    std::optional<double> downloadDate();
    void setDownloadDate(std::optional<double> value);
};
