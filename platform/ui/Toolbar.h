#pragma once
// A bar of items, 44 points high: buttons, custom views, fixed and flexible spaces, laid out from
// the left with 12-point margins at both ends and 10 points between neighbouring items; flexible
// spaces share what is left equally (none when nothing is). Every view is centred vertically.
// Item changes (a new title, width or custom view) lay the bar out again.
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/BarStyle.h"
#include "platform/ui/View.h"

#include <QList>
#include <memory>

class Toolbar : public View {
    Q_OBJECT
public:
    static constexpr double kHeight = 44;
    static constexpr double kEdgeMargin = 12;
    static constexpr double kItemSpacing = 10;

    explicit Toolbar(const QRectF& frame = QRectF());
    ~Toolbar() override;

    BarStyle barStyle() const { return m_barStyle; }
    void setBarStyle(BarStyle style);

    QList<std::shared_ptr<BarButtonItem>> items() const { return m_items; }
    // Animated: the new items' views fade in.
    void setItems(const QList<std::shared_ptr<BarButtonItem>>& items, bool animated = false);
    // The view showing an item (its custom view or the bar button); null for spaces.
    View* viewForItem(const BarButtonItem* item) const;

    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    void paintContent(QPainter& painter, bool presentation) override;

private:
    struct Slot {
        std::shared_ptr<BarButtonItem> item;
        std::shared_ptr<View> view; // null for spaces
    };
    double itemWidth(const Slot& slot) const;

    BarStyle m_barStyle = BarStyle::Default;
    QList<std::shared_ptr<BarButtonItem>> m_items;
    QList<Slot> m_slots;
};
