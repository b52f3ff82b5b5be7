#pragma once
// The desk's 44-point toolbar: three groups of 40 x 44 buttons (back to shelf, undo, redo at the
// left; the six tools in the centre; copy-paste, wrist protection, zoom, settings and finder at
// the right). The pen and highlighter buttons show the chosen colours in their selected state.
// Every button sends its action to the target on touch-up-inside. The bar itself is transparent;
// the desk lays the theme's toolbar picture under it.
#include "platform/ui/View.h"

#include <QImage>
#include <QRectF>
#include <memory>

class Button;
class DeskToolbarTarget;

class DeskToolbarView : public View {
    Q_OBJECT
public:
    // Groups start transparent and fade in (animateShow) on the next run-loop turn.
    DeskToolbarView(const QRectF& frame, DeskToolbarTarget* target);
    ~DeskToolbarView() override;

    Button* backToShelfButton() const { return m_backToShelfButton.get(); }
    Button* undoButton() const { return m_undoButton.get(); }
    Button* redoButton() const { return m_redoButton.get(); }
    Button* debuggingButton1() const { return m_debuggingButton1.get(); }
    Button* penButton() const { return m_penButton.get(); }
    Button* markerButton() const { return m_markerButton.get(); }
    Button* textButton() const { return m_textButton.get(); }
    Button* eraserButton() const { return m_eraserButton.get(); }
    Button* iconsButton() const { return m_iconsButton.get(); }
    Button* photoButton() const { return m_photoButton.get(); }
    Button* theCopyPasteButton() const { return m_theCopyPasteButton.get(); }
    Button* wristProtectionButton() const { return m_wristProtectionButton.get(); }
    Button* zoomButton() const { return m_zoomButton.get(); }
    Button* settingsButton() const { return m_settingsButton.get(); }
    Button* thumbnailsButton() const { return m_thumbnailsButton.get(); }
    View* leftPanelView() const { return m_leftPanelView.get(); }
    View* centerPanelView() const { return m_centerPanelView.get(); }
    View* rightPanelView() const { return m_rightPanelView.get(); }

    // The selected-state image of the pen / highlighter button, from the stored colour index.
    void refreshSelectedPenColor();
    void refreshSelectedMarkerColor();
    // A new image of the base's size and scale: `fillRect` filled with `color`, the base over it.
    static QImage generatePenIcon(const QImage& base, const QRectF& fillRect, const QColor& color);

    // The three groups fade from alpha 0 to 1 in 0.5 s.
    void animateShow();
    // Buttons turned 0 (orientations 1, 2) or +pi/2 (3, 4) so their icons stay upright.
    void renderForOrientation(int orientation);
    // Read-only notebooks: undo, redo, the tools, copy-paste, wrist protection and zoom hidden.
    void hideEditButtons();
    void unhideEditButtons();

    void layoutSubviews() override;

    static constexpr double kPenIconWindowX = 10, kPenIconWindowY = 4, kPenIconWindowW = 11, kPenIconWindowH = 9;

private:
    void buildLeftPanel(DeskToolbarTarget* target);
    void buildCenterPanel(DeskToolbarTarget* target);
    void buildRightPanel(DeskToolbarTarget* target);
    void setEditButtonsHidden(bool hidden);
    QList<Button*> allButtons() const;

    std::shared_ptr<Button> m_backToShelfButton, m_undoButton, m_redoButton, m_debuggingButton1;
    std::shared_ptr<Button> m_penButton, m_markerButton, m_textButton, m_eraserButton, m_iconsButton,
        m_photoButton;
    std::shared_ptr<Button> m_theCopyPasteButton, m_wristProtectionButton, m_zoomButton, m_settingsButton,
        m_thumbnailsButton;
    std::shared_ptr<View> m_leftPanelView, m_centerPanelView, m_rightPanelView;
};
