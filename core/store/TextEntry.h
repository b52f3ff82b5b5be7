#pragma once
// One text box of a page: its text, font, colour, alignment and rectangle in page points.
#include "platform/objectstore/ManagedObject.h"

class Page;

class TextEntry : public ManagedObject {
public:
    static constexpr const char* kEntityName = "TextEntry";

    QString text();
    void setText(const QString& value);
    QString font();
    void setFont(const QString& value);
    std::optional<double> pointSize();
    void setPointSize(std::optional<double> value);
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
    std::optional<int> textColor();
    void setTextColor(std::optional<int> value);
    std::optional<int> textAlignment();
    void setTextAlignment(std::optional<int> value);
    Page* page();
    void setPage(Page* value);
};
