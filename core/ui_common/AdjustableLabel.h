#pragma once
// A label that picks its font size when its text is set: the first size, going down from
// defaultFontSize in steps of 2 points, at which the text wrapped to the label's width fits the
// label's height; when none fits, the smallest size tried that is not below minimumFontSize;
// when even the default is below the minimum, the default.
#include "platform/ui/Label.h"

class AdjustableLabel : public Label {
    Q_OBJECT
public:
    explicit AdjustableLabel(const QRectF& frame = QRectF());
    ~AdjustableLabel() override;

    float defaultFontSize() const { return m_defaultFontSize; }
    void setDefaultFontSize(float size) { m_defaultFontSize = size; }

    void setText(const QString& text) override;

private:
    float m_defaultFontSize = 17;
};
