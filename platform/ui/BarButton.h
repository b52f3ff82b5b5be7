#pragma once
// The view a bar shows for a titled, image or system bar button item: plain items are a bare
// title or image that glows when pressed; bordered and done items sit on a 30-point bezel in the
// bar's colours (done in blue). A tap (touch up inside) runs the item's action. Follows the item's
// changes (title, image, style, enabled) and reports itself as the item's view.
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BarStyle.h"
#include "platform/ui/Button.h"

#include <QColor>
#include <QPainterPath>
#include <memory>

class BarButton : public Button {
    Q_OBJECT
public:
    static constexpr double kBezelHeight = 30;

    BarButton(std::shared_ptr<BarButtonItem> item, BarStyle barStyle);
    ~BarButton() override;

    BarButtonItem* item() const { return m_item.get(); }
    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);

    // The width the item needs (its own width when it has one), the bezel's height.
    QSizeF sizeThatFits(const QSizeF& size) const override;

protected:
    // A bordered button's bezel: its colours from top to bottom and its border.
    struct BezelColors {
        QColor top, middle, bottom, border;
    };
    // The bezel's outline within its rectangle and its colours; a subclass may reshape it.
    virtual QPainterPath bezelPath(const QRectF& bezel) const;
    virtual BezelColors bezelColors() const;
    void paintContent(QPainter& painter, bool presentation) override;

private:
    void sync();
    bool bordered() const;

    std::shared_ptr<BarButtonItem> m_item;
    BarStyle m_barStyle;
};
