#pragma once
// One row of a table view. Its parts, back to front: the background view (optional), the
// selection background the cell draws while selected or highlighted (selectionStyle), the content
// view (where the text label, the detail label, the image view and a controller's own views go),
// the accessory, and the separator line at the bottom.
//
// Layout of the built-in parts: the content view fills the cell less the accessory (its width plus
// kAccessoryGap on the right); the image view sits kPadding from the left, centred vertically, in
// the image's size; the labels share the rest by style: Default one label, Subtitle a second line
// below, Value1 the detail right-aligned on the same line, Value2 a small right-aligned caption
// before the detail.
//
// Touches on the cell select its row (see TableView); the detail disclosure button reports its
// taps instead. A subclass may override setSelected(bool, bool) and setHighlighted(bool, bool)
// (calling the base) and layoutSubviews (calling the base first).
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

#include <QColor>
#include <QString>
#include <memory>

class TableView;

enum class TableViewCellStyle { Default = 0, Value1 = 1, Value2 = 2, Subtitle = 3 };
enum class TableViewCellAccessoryType {
    None = 0,
    DisclosureIndicator = 1,
    DetailDisclosureButton = 2,
    Checkmark = 3
};
enum class TableViewCellSelectionStyle { None = 0, Blue = 1, Gray = 2 };

class TableViewCell : public View {
    Q_OBJECT
public:
    static constexpr double kPadding = 10;
    static constexpr double kAccessoryGap = 10;

    TableViewCell(TableViewCellStyle style, const QString& reuseIdentifier);
    // A default-style cell with this frame and no reuse identifier.
    explicit TableViewCell(const QRectF& frame = QRectF());
    ~TableViewCell() override;

    TableViewCellStyle style() const { return m_style; }
    QString reuseIdentifier() const { return m_reuseIdentifier; }
    View* contentView() const { return m_contentView.get(); }
    // Created on first use (and then shown).
    Label* textLabel();
    // Null in the default style.
    Label* detailTextLabel();
    ImageView* imageView();

    TableViewCellAccessoryType accessoryType() const { return m_accessoryType; }
    void setAccessoryType(TableViewCellAccessoryType type);
    // Shown in place of the accessory type's, in its own size.
    std::shared_ptr<View> accessoryView() const { return m_accessoryView; }
    void setAccessoryView(std::shared_ptr<View> view);
    TableViewCellSelectionStyle selectionStyle() const { return m_selectionStyle; }
    void setSelectionStyle(TableViewCellSelectionStyle style);
    std::shared_ptr<View> backgroundView() const { return m_backgroundView; }
    void setBackgroundView(std::shared_ptr<View> view);

    bool isSelected() const { return m_selected; }
    void setSelected(bool selected) { setSelected(selected, false); }
    virtual void setSelected(bool selected, bool animated);
    bool isHighlighted() const { return m_highlighted; }
    void setHighlighted(bool highlighted) { setHighlighted(highlighted, false); }
    virtual void setHighlighted(bool highlighted, bool animated);

    // Before the cell comes out of the reuse queue: clears the selection and highlight.
    virtual void prepareForReuse();

    // The table the cell is shown in, if any.
    TableView* tableView() const;

    void layoutSubviews() override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // The accessory's size for a type (none: empty).
    static QSizeF accessorySize(TableViewCellAccessoryType type);

protected:
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    friend class TableView;
    enum class GroupPosition { None, Single, Top, Middle, Bottom };
    class AccessoryGlyph;
    class SeparatorLine;

    // What the table tells the cell about its place.
    void setTableLook(GroupPosition position, bool separator, const QColor& separatorColor);
    void updateHighlightOfParts();
    void rebuildAccessory();
    QPainterPath groupShape() const;
    void accessoryTapped();

    TableViewCellStyle m_style = TableViewCellStyle::Default;
    QString m_reuseIdentifier;
    std::shared_ptr<View> m_contentView;
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_detailTextLabel;
    std::shared_ptr<ImageView> m_imageView;
    TableViewCellAccessoryType m_accessoryType = TableViewCellAccessoryType::None;
    std::shared_ptr<View> m_accessoryView; // the caller's
    std::shared_ptr<View> m_typeAccessory; // ours, for the accessory type
    TableViewCellSelectionStyle m_selectionStyle = TableViewCellSelectionStyle::Blue;
    std::shared_ptr<View> m_backgroundView;
    std::shared_ptr<SeparatorLine> m_separator;
    bool m_selected = false;
    bool m_highlighted = false;
    GroupPosition m_groupPosition = GroupPosition::None;
    bool m_lineShown = false; // separator line (plain) or group outline (grouped)
    QColor m_lineColor;
    QSizeF m_drawnSize;
};
