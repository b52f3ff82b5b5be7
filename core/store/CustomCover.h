#pragma once
// A cover installed from a theme pack.
#include "platform/objectstore/ManagedObject.h"

class CustomCover : public ManagedObject {
public:
    static constexpr const char* kEntityName = "CustomCover";

    QString coverGUID();
    void setCoverGUID(const QString& value);
    QString coverName();
    void setCoverName(const QString& value);
    QString categoryGUID();
    void setCategoryGUID(const QString& value);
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
    std::optional<double> downloadDate();
    void setDownloadDate(std::optional<double> value);
};
