/*
 * Reads and writes one image on the application's QClipboard through a single process-wide
 * instance. Reading tries Qt's decoded image first, then the raw bytes of each image MIME type.
 * Writing replaces the content, or clears it for a null image.
 */
#include "platform/foundation/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>
#include <algorithm>

namespace {

QClipboard* clipboard()
{
    // QGuiApplication::clipboard needs a GUI application, so under a plain QCoreApplication or
    // none every read returns a null image and every write does nothing.
    return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) ? QGuiApplication::clipboard()
                                                                        : nullptr;
}

// Image formats offered by other programs, in the order we prefer them.
QStringList imageFormats(const QMimeData* data)
{
    QStringList formats;
    for (const QString& format : data->formats())
        if (format.startsWith(QLatin1String("image/")))
            formats << format;
    // Ranks image/png ahead of all other formats, and stable_sort keeps the rest in the data's
    // order: jpeg, png, bmp becomes png, jpeg, bmp.
    std::stable_sort(formats.begin(), formats.end(), [](const QString& a, const QString& b) {
        return (a == QLatin1String("image/png")) > (b == QLatin1String("image/png"));
    });
    return formats;
}

} // namespace

Pasteboard& Pasteboard::generalPasteboard()
{
    static Pasteboard pasteboard;
    return pasteboard;
}

QImage Pasteboard::image() const
{
    QClipboard* board = clipboard();
    const QMimeData* data = board ? board->mimeData() : nullptr;
    if (!data)
        return {};
    if (data->hasImage()) {
        const QImage image = qvariant_cast<QImage>(data->imageData());
        if (!image.isNull())
            return image;
    }
    for (const QString& format : imageFormats(data)) {
        const QByteArray bytes = data->data(format);
        QImage image;
        if (!bytes.isEmpty() && image.loadFromData(bytes))
            return image;
    }
    return {};
}

void Pasteboard::setImage(const QImage& image)
{
    QClipboard* board = clipboard();
    if (!board)
        return;
    if (image.isNull()) {
        board->clear();
        return;
    }
    // setMimeData takes ownership of this object.
    auto* data = new QMimeData;
    data->setImageData(image);
    board->setMimeData(data);
}

bool Pasteboard::hasImage() const
{
    return !image().isNull();
}
