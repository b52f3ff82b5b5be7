#pragma once
// A shelf theme installed from a theme pack.
#include "platform/objectstore/ManagedObject.h"

#include <optional>

class CustomShelf : public ManagedObject {
public:
    static constexpr const char* kEntityName = "CustomShelf";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* customShelfGUID = "customShelfGUID";
        static constexpr const char* customShelfName = "customShelfName";
        static constexpr const char* shelfItemTextColor = "shelfItemTextColor";
        static constexpr const char* shelfItemTextShadowColor = "shelfItemTextShadowColor";
        static constexpr const char* titeColor = "titeColor";
        static constexpr const char* titleShadowColor = "titleShadowColor";
    };

    QString customShelfGUID();
    void setCustomShelfGUID(const QString& value);
    QString customShelfName();
    void setCustomShelfName(const QString& value);
    std::optional<int> shelfItemTextColor();
    void setShelfItemTextColor(std::optional<int> value);
    std::optional<int> shelfItemTextShadowColor();
    void setShelfItemTextShadowColor(std::optional<int> value);
    std::optional<int> titeColor();
    void setTiteColor(std::optional<int> value);
    std::optional<int> titleShadowColor();
    void setTitleShadowColor(std::optional<int> value);

    // Not stored: set by the theme-pack installer on the row it creates; a row read again has none.
    std::optional<double> titleShadowColorOffset;
    std::optional<double> shelfItemTextShadowOffset;
};
