/*
 * Builds the picker's root screen from the source type and routes what the user picks to the
 * delegate. A file path goes through the PictureLoader, and m_reading lets only one read run at a
 * time while readingChanged marks its start and end. The read's result either fills an
 * ImagePickerMediaInfo or sets m_lastError and shows an alert. An image already in memory skips
 * the loader, and both routes meet in deliver.
 */
#include "platform/ui/ImagePickerController.h"

#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/CameraCapture.h"
#include "platform/ui/CameraViewController.h"
#include "platform/ui/PhotoLibraryViewController.h"
#include "platform/ui/PictureLoader.h"

namespace {

std::shared_ptr<ViewController> rootFor(ImagePickerControllerSourceType sourceType)
{
    // Any source other than Camera gets the photo library.
    if (sourceType == ImagePickerControllerSourceType::Camera)
        return std::make_shared<CameraViewController>();
    return std::make_shared<PhotoLibraryViewController>();
}

} // namespace

ImagePickerController::ImagePickerController(SourceType sourceType)
    : NavigationController(rootFor(sourceType))
    , m_sourceType(sourceType)
    , m_loader(std::make_unique<PictureLoader>())
{
    // The root is built before this picker's own members, inside the base constructor's argument,
    // so its link back to the picker can only be set here, by testing which of the two root types
    // it is.
    ViewController* root = topViewController();
    if (auto* library = dynamic_cast<PhotoLibraryViewController*>(root))
        library->setPicker(this);
    else if (auto* camera = dynamic_cast<CameraViewController*>(root))
        camera->setPicker(this);
}

ImagePickerController::~ImagePickerController() = default;

bool ImagePickerController::isSourceTypeAvailable(SourceType sourceType)
{
    // The library answers true whatever the machine has; only the camera depends on CameraCapture.
    return sourceType == SourceType::PhotoLibrary || CameraCapture::isAvailable();
}

void ImagePickerController::pickFile(const QString& path)
{
    // A path arriving while a read is pending is dropped, not queued, and an empty path never
    // starts a read.
    if (m_reading || path.isEmpty())
        return;
    m_reading = true;
    emit readingChanged(true);
    // The path is captured by value so finishReading can name the file in the warning and record
    // it as sourcePath.
    m_loader->loadPicture(path, this, [this, path](PictureReader::Result result) { finishReading(path, result); });
}

void ImagePickerController::finishReading(const QString& path, const PictureReader::Result& result)
{
    // Reading is marked over before the outcome is checked, so readingChanged(false) fires for
    // failures too and a new pickFile is accepted while the alert is up.
    m_reading = false;
    emit readingChanged(false);
    if (!result.ok()) {
        m_lastError = localized(PictureReader::messageKey(result.error));
        qWarning() << "Picture not used:" << path << m_lastError;
        auto alert = std::make_shared<AlertView>(
            localized("PictureCannotBeUsed"), m_lastError, nullptr, localized("OK"), QStringList {});
        alert->show();
        // On failure the delegate hears nothing, and m_lastError keeps the message until a later
        // delivery clears it.
        return;
    }
    ImagePickerMediaInfo info;
    info.mediaType = ImagePickerMediaInfo::kMediaTypeImage;
    info.originalImage = result.image;
    info.sourcePath = path;
    deliver(std::move(info));
}

void ImagePickerController::pickImage(const QImage& image)
{
    if (image.isNull())
        return;
    ImagePickerMediaInfo info;
    info.mediaType = ImagePickerMediaInfo::kMediaTypeImage;
    info.originalImage = image;
    deliver(std::move(info));
}

void ImagePickerController::deliver(ImagePickerMediaInfo info)
{
    m_lastError.clear();
    // With no delegate set, the picked info is dropped; the error is still cleared.
    if (ImagePickerControllerDelegate* d = m_delegate)
        d->imagePickerControllerDidFinishPickingMediaWithInfo(this, info);
}
