/*
 * Looks up a bundle sound by name and type and plays it without waiting. In builds with Qt
 * Multimedia it keeps one QSoundEffect per file path for the rest of the process. Without
 * Multimedia, play only checks that the resource exists and isAvailable reports false.
 */
#include "sharing/SystemSound.h"

#include "platform/services/Bundle.h"

#include <QDebug>
#include <QUrl>

#ifdef INKWARDEN_HAS_MULTIMEDIA
#include <QSoundEffect>
#include <map>
#include <memory>
#endif

bool SystemSound::isAvailable()
{
#ifdef INKWARDEN_HAS_MULTIMEDIA
    return true;
#else
    return false;
#endif
}

void SystemSound::play(const QString& name, const QString& type)
{
    const QString path = Bundle::pathForResource(name, type);
    if (path.isEmpty()) {
        qWarning().noquote() << "No sound" << name + "." + type << "in the bundle";
        return;
    }
#ifdef INKWARDEN_HAS_MULTIMEDIA
    // Kept for the life of the process, as a system sound is: loading happens once.
    static std::map<QString, std::unique_ptr<QSoundEffect>> effects;
    // operator[] inserts an empty pointer for a path it has not seen, so only the first call with
    // a path creates and loads the effect; later calls replay it.
    std::unique_ptr<QSoundEffect>& effect = effects[path];
    if (!effect) {
        effect = std::make_unique<QSoundEffect>();
        effect->setSource(QUrl::fromLocalFile(path));
    }
    effect->play();
#endif
}
