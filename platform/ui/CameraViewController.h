#pragma once
// The camera page of the image picker: the live viewfinder with a shutter button; the photo
// taken is handed to the picker. Without a camera it says so and offers nothing to press.
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <memory>

class Button;
class CameraCapture;
class ImagePickerController;
class ImageView;
class Label;

class CameraViewController : public ViewController {
    Q_OBJECT
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 480;

    CameraViewController();
    ~CameraViewController() override;

    void setPicker(ImagePickerController* picker) { m_picker = picker; }

    void loadView() override;
    void viewWillAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    Label* messageLabel() const { return m_message.get(); }
    Button* shutterButton() const { return m_shutter.get(); }

private:
    void shutterAction();
    void showMessage(const QString& text);

    QPointer<ImagePickerController> m_picker;
    std::unique_ptr<CameraCapture> m_camera;
    std::shared_ptr<ImageView> m_viewfinder;
    std::shared_ptr<Button> m_shutter;
    std::shared_ptr<Label> m_message;
};
