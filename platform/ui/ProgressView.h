#pragma once
// A progress bar: a rounded track filled from the left to `progress` (0 to 1). Its height is the
// frame's, whatever it is.
#include "platform/ui/View.h"

class ProgressView : public View {
    Q_OBJECT
public:
    // Default: a light track with a blue bar; Bar: a darker track, for toolbars.
    enum class Style { Default = 0, Bar = 1 };

    explicit ProgressView(const QRectF& frame = QRectF(), Style style = Style::Default);
    ~ProgressView() override;

    Style progressViewStyle() const { return m_style; }
    void setProgressViewStyle(Style style);
    float progress() const { return m_progress; }
    // Clamped to 0 .. 1.
    void setProgress(float progress);

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    Style m_style;
    float m_progress = 0;
};
