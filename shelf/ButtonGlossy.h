#pragma once
// A glossy rounded-rectangle background for a button: the upper half fades from the colour
// lightened towards white, the lower half turns towards a "caustic" colour (the base hue pulled
// towards yellow, or towards magenta for purples), as light through coloured glass.
#include <QColor>
#include <QPainterPath>
#include <QRectF>

#include <QString>
#include <memory>

class Button;
class QPainter;

class ButtonGlossy {
public:
    // What the shading evaluates from: the base and caustic colours (r, g, b, a) and the curve.
    struct GlossParameters {
        float color[4] = { 0, 0, 0, 0 };
        float caustic[4] = { 0, 0, 0, 0 };
        float expCoefficient = 0;
        float expOffset = 0;
        float expScale = 0;
        float initialWhite = 0;
        float finalWhite = 0;
    };

    // Renders the gloss at the button's frame size (with a grey 1-point border when asked) and sets
    // it as the background of `state`. A button under 4 points either way is left as it is.
    static void setBackgroundToGlossyRectOfColor(Button& button, const QColor& color, bool border, int state);
    // A rectangle with corners of radius 10 - inset (0 from inset 10 on), at most half the shorter
    // side; an empty path for an empty rectangle.
    static QPainterPath setPathToRoundedRect(const QRectF& rect, unsigned inset);
    static double cornerRadiusForRect(const QRectF& rect, unsigned inset);
    // Fills `rect` with the gloss of `color` (nothing for an invalid colour).
    static void drawGlossyRect(const QRectF& rect, const QColor& color, QPainter& painter);

    // The red bar of the settings screens (ungroup, remove passcode): a rounded-rectangle button
    // with a bordered red gloss, grey while pressed, and a white bold title with a dark shadow.
    static std::shared_ptr<Button> destructiveButton(const QRectF& frame, const QString& title);

    static GlossParameters glossParameters(const QColor& color);
    // A hue brought onto the colour circle: into [0, 1), whole turns dropped (-0.03 is 0.97).
    static float wrapHue(float hue);
    // The caustic colour of a base colour, its hue always in [0, 1).
    static QColor causticColor(const QColor& color);
    // t = 0 at the top edge, 1 at the bottom edge; out: r, g, b, a.
    static void evaluateGlossyShading(const GlossParameters& params, float t, float out[4]);
    // Hue (0 up to 1), saturation and value of an RGB colour.
    static void convertRGBToHSV(float r, float g, float b, float* h, float* s, float* v);

    static constexpr int kGreyStroke = 159;
};
