#pragma once
// A push button: a background (a stretchable image, or the rounded-rect type's own chrome), an
// image and a title side by side in the content rectangle, each chosen per state.
//
// Per-state values (title, title colour, title shadow colour, image, background image) are looked
// up by the exact state (normal, highlighted, disabled, selected or a combination); a state with
// no value of its own takes the normal one. Without an image of its own, the highlighted state
// darkens the image and background (adjustsImageWhenHighlighted) and the disabled state fades
// them (adjustsImageWhenDisabled). showsTouchWhenHighlighted adds a white glow in the middle while
// the button is pressed.
//
// The title and image are shown by titleLabel() and imageView(), subviews laid out in
// layoutSubviews; views added later lie above them.
#include "platform/ui/Control.h"
#include "platform/foundation/StretchableImage.h"

#include <QColor>
#include <QHash>
#include <QImage>
#include <QMarginsF>
#include <QString>
#include <memory>

class ImageView;
class Label;

enum class ButtonType { Custom = 0, RoundedRect = 1 };

class Button : public Control {
    Q_OBJECT
public:
    explicit Button(const QRectF& frame = QRectF(), ButtonType type = ButtonType::Custom);
    ~Button() override;
    static std::shared_ptr<Button> buttonWithType(ButtonType type);

    ButtonType buttonType() const { return m_type; }

    void setTitle(const QString& title, int state);
    void setTitleColor(const QColor& color, int state);
    void setTitleShadowColor(const QColor& color, int state);
    void setImage(const QImage& image, int state);
    // A plain image is stretched whole over the bounds.
    void setBackgroundImage(const QImage& image, int state);
    void setBackgroundImage(const StretchableImage& image, int state);

    // The value for a state: its own, else the normal one.
    QString titleForState(int state) const;
    QColor titleColorForState(int state) const;
    QColor titleShadowColorForState(int state) const;
    QImage imageForState(int state) const;
    StretchableImage backgroundImageForState(int state) const;

    // The values for the current state (the image before any darkening or fading).
    QString currentTitle() const { return titleForState(state()); }
    QColor currentTitleColor() const { return titleColorForState(state()); }
    QColor currentTitleShadowColor() const { return titleShadowColorForState(state()); }
    QImage currentImage() const { return imageForState(state()); }
    StretchableImage currentBackgroundImage() const { return backgroundImageForState(state()); }

    QSizeF titleShadowOffset() const;
    void setTitleShadowOffset(const QSizeF& offset);

    Label* titleLabel() const { return m_titleLabel.get(); }
    ImageView* imageView() const { return m_imageView.get(); }

    bool showsTouchWhenHighlighted() const { return m_showsTouch; }
    void setShowsTouchWhenHighlighted(bool shows);
    bool adjustsImageWhenHighlighted() const { return m_adjustsWhenHighlighted; }
    void setAdjustsImageWhenHighlighted(bool adjusts);
    bool adjustsImageWhenDisabled() const { return m_adjustsWhenDisabled; }
    void setAdjustsImageWhenDisabled(bool adjusts);

    // Insets of the content rectangle (image and title) from the bounds.
    QMarginsF contentEdgeInsets() const { return m_contentInsets; }
    void setContentEdgeInsets(const QMarginsF& insets);
    QRectF contentRectForBounds(const QRectF& bounds) const;

    // Image and title side by side plus the content insets (and the rounded-rect padding).
    QSizeF sizeThatFits(const QSizeF& size) const override;
    void layoutSubviews() override;

protected:
    void stateDidChange() override;
    void paintContent(QPainter& painter, bool presentation) override;

private:
    // Darkened or faded as the state asks, unless the state has an image of its own.
    QImage adjusted(const QImage& image, bool ownImage) const;
    void refresh();
    void drawRoundedRectChrome(QPainter& painter, const QRectF& rect) const;

    ButtonType m_type;
    QHash<int, QString> m_titles;
    QHash<int, QColor> m_titleColors;
    QHash<int, QColor> m_titleShadowColors;
    QHash<int, QImage> m_images;
    QHash<int, StretchableImage> m_backgrounds;

    std::shared_ptr<ImageView> m_imageView;
    std::shared_ptr<Label> m_titleLabel;
    std::shared_ptr<View> m_glow;
    StretchableImage m_shownBackground;

    bool m_showsTouch = false;
    bool m_adjustsWhenHighlighted = true;
    bool m_adjustsWhenDisabled = true;
    QMarginsF m_contentInsets;
};
