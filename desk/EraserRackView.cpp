/*
 * Builds the eraser rack on RackView's drawer: one tool button per kErasers entry, with tags that
 * the code reads as sizes, plus a selection indicator and a shadow image. positionErasers reads
 * the stored size from the app defaults, lowers and disables the matching button and centres the
 * indicator under it. eraserSelected stores the tapped size first, because positionErasers, run
 * inside an animation, reads that stored value; it then tells the delegate and closes the rack.
 */
#include "desk/EraserRackView.h"

#include "core/store/ApplicationDefaults.h"
#include "core/store/DataServices.h"
#include "core/themes/ShelfThemes.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/ViewAnimation.h"

#include <cmath>

namespace {

struct EraserDef {
    int size;
    const char* image;
    double x, width;
};

// Each eraser's x follows the one before: x + width + 3, plus 1 and then 2 points of play.
constexpr EraserDef kErasers[] = {
    { 30, "eraser-pencil.png", 44, 64 },
    { 45, "eraser-mid.png", 44 + 64 + 3 + 1, 85 },
    { 60, "eraser-big.png", 44 + 64 + 3 + 1 + 85 + 3 + 2, 110 },
};
constexpr double kEraserHeight = 159;

} // namespace

EraserRackView::EraserRackView(const QRectF& frame)
    : RackView(frame, ShelfThemes::sharedShelfThemes().eraserRackImage())
{
    m_selectionIndicator
        = addDrawerImage("eraser-indicator.png", QRectF(0, 0, kIndicatorWidth, kIndicatorHeight));
    for (int i = 0; i < 3; ++i) {
        m_buttons[i]
            = addToolButton(kErasers[i].image, kErasers[i].size, eraserFrame(kErasers[i].size, false));
        m_buttons[i]->addTarget(this, &EraserRackView::eraserSelected, ControlEventTouchUpInside);
    }
    addDrawerImage("drawer-shadow-eraser.png", QRectF(30, 0, 292, 39));
    positionErasers();
}

EraserRackView::~EraserRackView() = default;

QRectF EraserRackView::eraserFrame(int size, bool chosen)
{
    for (const EraserDef& def : kErasers) {
        // A chosen eraser sits at y 0 and the others are raised to -40; a size not in the table
        // gives an empty rect.
        if (def.size == size)
            return QRectF(def.x, chosen ? 0 : kRaisedY, def.width, kEraserHeight);
    }
    return {};
}

Button* EraserRackView::eraserButton(int size) const
{
    for (const auto& button : m_buttons) {
        if (button->tag() == size)
            return button.get();
    }
    return nullptr;
}

void EraserRackView::positionErasers()
{
    for (const auto& button : m_buttons) {
        button->setFrame(eraserFrame(button->tag(), false));
        // Each button is first reset to raised and enabled, which undoes an earlier choice.
        button->setUserInteractionEnabled(true);
    }
    ApplicationDefaults* defaults = DataServices::sharedAppDefaults();
    // Without defaults or a stored size this reads 0, which matches no button, so every eraser
    // stays raised.
    const double stored = defaults ? defaults->currentEraserSize().value_or(0) : 0;
    Button* chosen = eraserButton(int(stored));
    if (!chosen)
        return;
    chosen->setFrame(eraserFrame(chosen->tag(), true));
    chosen->setUserInteractionEnabled(false);
    // Centred under the chosen eraser and floored: for the 45 eraser (x 112, width 85) the centre
    // 154.5 gives x 148, and 162 - 6.5 gives y 155.
    const QPointF origin(std::floor(chosen->frame().center().x() - kIndicatorWidth / 2),
        std::floor(kIndicatorCentreY - kIndicatorHeight / 2));
    m_selectionIndicator->setFrame(QRectF(origin, QSizeF(kIndicatorWidth, kIndicatorHeight)));
}

void EraserRackView::eraserSelected(Control* sender)
{
    const int size = sender->tag();
    // Stored before positionErasers runs, since that method takes the choice from the defaults
    // rather than from the sender.
    if (ApplicationDefaults* defaults = DataServices::sharedAppDefaults())
        defaults->setCurrentEraserSize(size);
    ViewAnimation::beginAnimations();
    ViewAnimation::setAnimationDuration(kChoiceDuration);
    positionErasers();
    ViewAnimation::commitAnimations();
    if (EraserRackDelegate* d = delegate())
        d->eraserSizeSelected(float(size));
    closeAfterChoice();
}

bool EraserRackView::closesOnTouch(const Touch*) const
{
    return true;
}

void EraserRackView::reportClosed()
{
    if (EraserRackDelegate* d = delegate())
        d->eraserRackClosed(this);
}
