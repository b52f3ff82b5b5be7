#pragma once
// The bar on top of the keyboard while a text box is edited (on a desktop, with no on-screen
// keyboard, the bar alone at the bottom of the window): colour, line height, font family, size
// steps with the size, alignment, caret keys and Done. It changes nothing itself; every command
// goes to its delegate. The font and colour pickers open in popovers, one at a time.
//
// Holding a size button or a caret key repeats it: first after 1.0 s, then every 0.1 s, driven by
// one timer that a press restarts and a release (or a drag off the button) stops.
#include "page_objects/text/ColorPickerViewDelegate.h"
#include "page_objects/text/FontPickerViewControllerDelegate.h"
#include "page_objects/text/TextInputAccessoryViewDeletage.h"
#include "platform/ui/PopoverControllerDelegate.h"
#include "platform/ui/Toolbar.h"

#include <memory>

class Button;
class Control;
class Label;
class PopoverController;
class SegmentedControl;
class Timer;
class ViewController;

class TextInputAccessoryView : public Toolbar,
                               public FontPickerViewControllerDelegate,
                               public ColorPickerViewDelegate,
                               public PopoverControllerDelegate {
    Q_OBJECT
public:
    static constexpr double kBarHeight = 44;
    static constexpr int kMinimumFontSize = 10;
    static constexpr int kMaximumFontSize = 500;
    static constexpr double kFirstRepeatDelay = 1.0;
    static constexpr double kRepeatInterval = 0.1;
    static constexpr int kRepeatStepFactor = 5;

    explicit TextInputAccessoryView(const QRectF& frame = QRectF());
    ~TextInputAccessoryView() override;

    TextInputAccessoryViewDeletage* delegate() const { return m_delegate; }
    void setDelegate(TextInputAccessoryViewDeletage* delegate) { m_delegate = delegate; }

    QString currentFontName() const { return m_currentFontName; }
    void setCurrentFontName(const QString& name) { m_currentFontName = name; }
    int currentFontSize() const { return m_currentFontSize; }
    void setCurrentFontSize(int size) { m_currentFontSize = size; }
    int currentTextColorHex() const { return m_currentTextColorHex; }
    void setCurrentTextColorHex(int hex) { m_currentTextColorHex = hex; }
    int currentTextAlignment() const { return m_currentTextAlignment; }
    void setCurrentTextAlignment(int alignment) { m_currentTextAlignment = alignment; }
    bool buttonDepressed() const { return m_buttonDepressed; }
    int offset() const { return m_offset; }

    void refresh();
    void closeAllPopovers();

    PopoverController* fontsPopover() const { return m_fontsPopover.get(); }
    PopoverController* colorsPopover() const { return m_colorsPopover.get(); }
    Label* fontNameLabel() const { return m_fontNameLabel.get(); }
    Label* fontSizeLabel() const { return m_fontSizeLabel.get(); }
    View* colorView() const { return m_colorView.get(); }
    SegmentedControl* textAlignmentSegmentedControl() const { return m_alignmentControl.get(); }
    // The buttons, for tests and screenshots.
    Button* colorButton() const { return m_colorButton.get(); }
    Button* lineButton() const { return m_lineButton.get(); }
    Button* fontButton() const { return m_fontButton.get(); }
    Button* smallerButton() const { return m_smallerButton.get(); }
    Button* largerButton() const { return m_largerButton.get(); }
    Button* leftButton() const { return m_leftButton.get(); }
    Button* rightButton() const { return m_rightButton.get(); }
    BarButtonItem* doneItem() const { return m_doneItem.get(); }
    // Whether a repeat is pending.
    bool isRepeating() const;

    // Commands, as the items send them.
    void colorButtonAction();
    void lineButtonAction();
    void fontButtonAction();
    void doneAction();
    void sizeButtonPressed(Control* sender);
    void caretKeyPressed(Control* sender);
    void buttonReleased();
    void alignmentChanged();

    // FontPickerViewControllerDelegate.
    void fontPickerViewControllerDidSelectFont(ViewController* picker, const Font& font) override;
    void fontPickerViewControllerDismiss(ViewController* picker) override;
    // ColorPickerViewDelegate.
    void colorPickerColorSelected(const QColor& color) override;
    // PopoverControllerDelegate.
    void popoverControllerDidDismissPopover(PopoverController* popoverController) override;

private:
    void buildItems();
    std::shared_ptr<Button> makeButton(double width, const QString& image);
    void adjustFontSize(int delta);
    void startRepeat(std::function<void()> step);
    void stopRepeat();
    void repeatFired();
    // The picker in a navigation controller in a popover pointing down at (x, 0) of the bar.
    std::shared_ptr<PopoverController> presentPopover(std::shared_ptr<ViewController> picker, double anchorX);
    static void dismissPopover(std::shared_ptr<PopoverController>& popover, bool animated = true);
    void showColor(int hex);

    TextInputAccessoryViewDeletage* m_delegate = nullptr;
    QString m_currentFontName;
    int m_currentFontSize = 0;
    int m_currentTextColorHex = 0;
    int m_currentTextAlignment = 0;
    bool m_buttonDepressed = false;
    int m_offset = 0;

    std::shared_ptr<PopoverController> m_fontsPopover;
    std::shared_ptr<PopoverController> m_colorsPopover;
    std::shared_ptr<Button> m_colorButton;
    std::shared_ptr<View> m_colorView;
    std::shared_ptr<Button> m_lineButton;
    std::shared_ptr<Button> m_fontButton;
    std::shared_ptr<Label> m_fontNameLabel;
    std::shared_ptr<Button> m_smallerButton;
    std::shared_ptr<Label> m_fontSizeLabel;
    std::shared_ptr<Button> m_largerButton;
    std::shared_ptr<SegmentedControl> m_alignmentControl;
    std::shared_ptr<Button> m_leftButton;
    std::shared_ptr<Button> m_rightButton;
    std::shared_ptr<BarButtonItem> m_doneItem;

    // The one repeat timer and what it repeats.
    std::shared_ptr<Timer> m_repeatTimer;
    std::function<void()> m_repeatStep;
};
