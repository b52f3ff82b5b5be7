#pragma once
// The keypad's interface, built in code (our stand-in for the interface file "PINController"):
// a scroll view holding the keypad panel with the prompt, four entry indicators, the message
// labels, the OK button and the keys. Digit d carries the tag -d (the zero key 0), delete -10.
#include <QRectF>
#include <QString>
#include <array>
#include <memory>

class Button;
class ImageView;
class Label;
class ScrollView;
class View;

class PINControllerInterface {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 464;
    static constexpr int kDeleteKeyTag = -10;
    // Texts the interface starts with (string-table keys); a matching confirmation shows them.
    static constexpr const char* kPromptText = "EnterPasscode";
    static constexpr const char* kDoneLabelText = "PasscodesMatch";
    static constexpr const char* kDoneButtonTitle = "OK";
    static constexpr const char* kBolusImage = "passcode-bolus.png";
    static constexpr const char* kSlotImage = "passcode-slot.png";
    static constexpr const char* kKeyImage = "keypad-key.png";
    static constexpr const char* kKeyHighlightedImage = "keypad-keyHi.png";
    static constexpr const char* kDeleteImage = "keypad-delete.png";

    PINControllerInterface();

    // Puts the doneLabel and doneBtn back to the texts and colours the interface starts with.
    void restoreDoneTexts();

    std::shared_ptr<View> view;
    std::shared_ptr<ScrollView> scroller;
    std::shared_ptr<View> content;
    std::array<std::shared_ptr<ImageView>, 4> bolus;
    std::shared_ptr<Label> prompt;
    std::shared_ptr<Label> doneLabel;
    std::shared_ptr<Label> attemptLabel;
    std::shared_ptr<Button> doneBtn;
    // keys[d] is the key of digit d; keys[10] the delete key.
    std::array<std::shared_ptr<Button>, 11> keys;

private:
    void buildIndicators();
    void buildLabels();
    void buildKeys();
    static std::shared_ptr<Button> makeKey(const QRectF& frame, int tag);
};
