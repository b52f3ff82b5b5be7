/*
 * Declares the TextEntry entity: a ManagedObject with one stored value per key in Keys and a
 * to-one link to its Page. Every accessor names its value by the matching key, so a key and the
 * model's attribute must agree.
 */
#pragma once
// One text box of a page: its text, font, colour, alignment and rectangle in page points.
#include "platform/objectstore/ManagedObject.h"

class Page;

class TextEntry : public ManagedObject {
public:
    // The name the data model gives this entity.
    static constexpr const char* kEntityName = "TextEntry";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* text = "text";
        static constexpr const char* font = "font";
        static constexpr const char* pointSize = "pointSize";
        static constexpr const char* x = "x";
        static constexpr const char* y = "y";
        static constexpr const char* width = "width";
        static constexpr const char* height = "height";
        static constexpr const char* isLandscape = "isLandscape";
        static constexpr const char* isInverted = "isInverted";
        static constexpr const char* textColor = "textColor";
        static constexpr const char* textAlignment = "textAlignment";
        static constexpr const char* page = "page";
    };

    QString text();
    void setText(const QString& value);
    QString font();
    void setFont(const QString& value);
    // nullopt when no value is stored; the x, y, width, height, flag and number accessors below
    // behave the same way.
    std::optional<double> pointSize();
    void setPointSize(std::optional<double> value);
    // x, y, width and height are single precision, in page points.
    std::optional<float> x();
    void setX(std::optional<float> value);
    std::optional<float> y();
    void setY(std::optional<float> value);
    std::optional<float> width();
    void setWidth(std::optional<float> value);
    std::optional<float> height();
    void setHeight(std::optional<float> value);
    std::optional<bool> isLandscape();
    void setIsLandscape(std::optional<bool> value);
    std::optional<bool> isInverted();
    void setIsInverted(std::optional<bool> value);
    // Exposed as int, but written through the 64-bit integer helper.
    std::optional<int> textColor();
    void setTextColor(std::optional<int> value);
    std::optional<int> textAlignment();
    void setTextAlignment(std::optional<int> value);
    // The page this box belongs to, through the relationship keyed page.
    Page* page();
    void setPage(Page* value);
};
