#pragma once
// The platform's image picker: a navigation stack whose root shows the photo library (the user's
// pictures folder as a grid of thumbnails, with an entry that opens the desktop's file dialog)
// or the camera. Shown in a popover by its owner. A picked picture is read off the main thread
// and handed to the delegate upright; a picture that cannot be read (damaged, too large, not a
// picture) shows a message and the picker stays up.
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/ImagePickerControllerDelegate.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PictureReader.h"

#include <functional>
#include <memory>

class PictureLoader;

enum class ImagePickerControllerSourceType { PhotoLibrary = 0, Camera = 1 };
enum class ImagePickerControllerCameraCaptureMode { Photo = 0 };

class ImagePickerController : public NavigationController {
    Q_OBJECT
public:
    using SourceType = ImagePickerControllerSourceType;

    // The source is fixed when the picker is made (the root shown under the bar).
    explicit ImagePickerController(SourceType sourceType = SourceType::PhotoLibrary);
    ~ImagePickerController() override;

    // The photo library always is; the camera when Qt Multimedia is built in and the machine
    // has one.
    static bool isSourceTypeAvailable(SourceType sourceType);

    SourceType sourceType() const { return m_sourceType; }
    bool allowsEditing() const { return m_allowsEditing; }
    void setAllowsEditing(bool allows) { m_allowsEditing = allows; } // no editing is offered
    ImagePickerControllerCameraCaptureMode cameraCaptureMode() const { return m_captureMode; }
    void setCameraCaptureMode(ImagePickerControllerCameraCaptureMode mode) { m_captureMode = mode; }

    ImagePickerControllerDelegate* delegate() const { return m_delegate; }
    // Not owned.
    void setDelegate(ImagePickerControllerDelegate* delegate) { m_delegate = delegate; }

    // Reads the picture at `path` in the background and hands it over (or shows why not).
    // Ignored while another picture is being read.
    void pickFile(const QString& path);
    // Hands over a picture already in memory (the camera's).
    void pickImage(const QImage& image);
    bool isReadingPicture() const { return m_reading; }

    // The background work of this picker (its lifetime bounds every answer).
    PictureLoader& loader() { return *m_loader; }

    // The message last shown for a picture that could not be used (tests).
    QString lastErrorMessage() const { return m_lastError; }

signals:
    void readingChanged(bool reading);

private:
    void finishReading(const QString& path, const PictureReader::Result& result);
    void deliver(ImagePickerMediaInfo info);

    SourceType m_sourceType;
    bool m_allowsEditing = false;
    ImagePickerControllerCameraCaptureMode m_captureMode = ImagePickerControllerCameraCaptureMode::Photo;
    DelegatePointer<ImagePickerControllerDelegate> m_delegate;
    std::unique_ptr<PictureLoader> m_loader;
    bool m_reading = false;
    QString m_lastError;
};
