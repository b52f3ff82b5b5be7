/*
 * Builds the rack's drawer contents once, at construction, and then keeps the colour row, the
 * preview and the stored settings in step as the user chooses. The constructor calls build, which
 * places the width picker centred in the drawer and the preview with the stored colour and size,
 * then adds the buttons and the top shadow. A tap on a button goes through colorSelected and a
 * picker change through pensizePickerValueChanged; both write through the Tool and report through
 * the subclass. Layout and Tool are held by reference, so both must outlive the rack.
 */
#include "desk/ColorRackView.h"

#include "desk/BrushSizeIndicatorView.h"
#include "desk/PenSizePicker.h"
#include "platform/services/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"

ColorRackView::ColorRackView(const QRectF& frame, const QImage& drawerImage, const Layout& layout, const Tool& tool)
    : RackView(frame, drawerImage)
    , m_layout(layout)
    , m_tool(tool)
{
    build();
}

ColorRackView::~ColorRackView() = default;

// Only y depends on the choice: 0 when chosen, kRaisedY (-30) otherwise. With firstButtonX 10 and
// buttonWidth 40, index 2 gets x 10 + 80 = 90.
QRectF ColorRackView::buttonFrame(const Layout& layout, int index, bool chosen)
{
    return QRectF(layout.firstButtonX + layout.buttonWidth * index, chosen ? 0 : kRaisedY, layout.buttonWidth,
        layout.buttonHeight);
}

void ColorRackView::build()
{
    const double drawerWidth = drawerImageView()->frame().width();
    // The picker is centred by offset: with a 300-point drawer and pickerLeftOfCentre 100, x is
    // 150 - 100 = 50. Its values run from 1 to pickerMaximum.
    m_picker = std::make_shared<PenSizePicker>(
        QRectF(drawerWidth / 2 - m_layout.pickerLeftOfCentre, kPickerY, m_layout.pickerWidth, kPickerHeight),
        1, m_layout.pickerMaximum);
    m_picker->setDelegate(this);
    m_picker->setValue(m_tool.initialPickerValue());
    drawerImageView()->addSubview(m_picker);

    m_preview = std::make_shared<BrushSizeIndicatorView>(
        QRectF(m_layout.previewX, kPreviewY, kPreviewWidth, kPreviewHeight));
    m_preview->setIndicatorType(m_tool.indicatorType);
    m_preview->setBrushColor(m_tool.colorAt(m_tool.storedColorIndex()));
    m_preview->setBrushSize(m_tool.initialPreviewSize());
    drawerImageView()->addSubview(m_preview);

    addButtons();
    m_topShadow = addDrawerImage(
        m_layout.topShadowImage, QRectF(m_layout.topShadowX, 0, m_layout.topShadowWidth, kTopShadowHeight));
}

void ColorRackView::addButtons()
{
    // The stored index decides which button starts lowered and untouchable. Tags are i + 1, which
    // colorSelected undoes.
    const int chosen = m_tool.storedColorIndex();
    for (int i = 0; i < m_layout.buttonCount; ++i) {
        auto button = addToolButton(
            QString::asprintf(m_layout.buttonImage, i), i + 1, buttonFrame(m_layout, i, i == chosen));
        button->setUserInteractionEnabled(i != chosen);
        button->addTarget(this, &ColorRackView::colorSelected, ControlEventTouchUpInside);
        m_buttons.push_back(button);
    }
    const double shadowHeight = m_layout.buttonHeight;
    // The two shadows hang outside the row, one to the left of the first button and one just past
    // the last. They are placed in each button's own coordinates, so they move when that button's
    // frame is animated.
    auto edgeShadow = [&](Button* button, double x) {
        auto shadow = std::make_shared<ImageView>(QRectF(x, 0, m_layout.edgeShadowWidth, shadowHeight));
        shadow->setImage(Bundle::imageNamed(m_layout.edgeShadowImage));
        shadow->setUserInteractionEnabled(false);
        button->addSubview(shadow);
    };
    edgeShadow(m_buttons.front().get(), -m_layout.edgeShadowWidth);
    edgeShadow(m_buttons.back().get(), m_layout.buttonWidth);
}

Button* ColorRackView::colorButton(int index) const
{
    // A tag outside 1..buttonCount yields null, which makes colorSelected ignore the sender.
    return index >= 0 && index < int(m_buttons.size()) ? m_buttons[size_t(index)].get() : nullptr;
}

void ColorRackView::colorSelected(Control* sender)
{
    const int index = sender->tag() - 1;
    Button* tapped = colorButton(index);
    const int previousIndex = m_tool.storedColorIndex();
    Button* previous = colorButton(previousIndex);
    // The chosen button is not touchable, but this return still covers a tap that arrives for the
    // stored index.
    if (!tapped || tapped == previous)
        return;
    const QColor color = m_tool.colorAt(index);
    // Frame changes made between begin and commit animate over kChoiceDuration: the old button
    // rises while the tapped one lowers.
    ViewAnimation::beginAnimations();
    ViewAnimation::setAnimationDuration(kChoiceDuration);
    m_preview->setBrushColor(color);
    m_preview->setNeedsDisplay();
    if (previous)
        previous->setFrame(buttonFrame(m_layout, previousIndex, false));
    tapped->setFrame(buttonFrame(m_layout, index, true));
    ViewAnimation::commitAnimations();
    // Touchability is switched after the commit so that it matches the new lowered and raised
    // state: the chosen button can't be tapped again.
    if (previous)
        previous->setUserInteractionEnabled(true);
    tapped->setUserInteractionEnabled(false);
    // The choice is stored before it is reported, and the rack closes last.
    m_tool.storeColorIndex(index);
    reportColor(color);
    closeAfterChoice();
}

// A width is stored and reported at once; the rack stays open.
void ColorRackView::pensizePickerValueChanged(PenSizePicker*, int value)
{
    // The preview size and the reported width are both derived from the same picker value, through
    // the Tool's two functions.
    m_preview->setBrushSize(m_tool.previewSizeForValue(value));
    m_preview->setNeedsDisplay();
    const float width = m_tool.widthForValue(value);
    reportWidth(width);
    m_tool.storeWidth(width);
}

bool ColorRackView::closesOnTouch(const Touch* touch) const
{
    // Only touches outside the drawer image close the rack.
    ImageView* drawer = drawerImageView();
    return !drawer->pointInside(touch->locationInView(drawer), nullptr);
}
