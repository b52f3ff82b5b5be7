#pragma once
// A filled rounded rectangle with a centred one-line message (a count badge). The corner radius
// is cut to half the width, then to half the height, so a short badge becomes a pill.
#include "platform/ui/View.h"

#include <QColor>
#include <memory>

class Label;

class RoundedRectMessageView : public View {
    Q_OBJECT
public:
    // Without a message label (as made from an interface file).
    explicit RoundedRectMessageView(const QRectF& frame = QRectF());
    RoundedRectMessageView(const QRectF& frame, const QString& message);
    ~RoundedRectMessageView() override;

    QColor strokeColor() const { return m_strokeColor; }
    void setStrokeColor(const QColor& color);
    QColor rectColor() const { return m_rectColor; }
    void setRectColor(const QColor& color);
    float strokeWidth() const { return m_strokeWidth; }
    void setStrokeWidth(float width);
    float cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(float radius);
    Label* messageLabel() const { return m_messageLabel.get(); }

    // The radius drawn in the current bounds.
    double effectiveCornerRadius() const;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    QColor m_strokeColor { 85, 85, 85 };
    QColor m_rectColor { Qt::black };
    float m_strokeWidth = 0;
    float m_cornerRadius = 20;
    std::shared_ptr<Label> m_messageLabel;
};
