#include "platform/services/UserDefaults.h"

#include "platform/services/Paths.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

UserDefaults& UserDefaults::standardUserDefaults()
{
    static UserDefaults* defaults = new UserDefaults;
    return *defaults;
}

UserDefaults::UserDefaults()
{
    reload();
}

UserDefaults::UserDefaults(const QString& filePath)
    : m_filePath(filePath)
{
    reload();
}

UserDefaults::~UserDefaults() = default;

QString UserDefaults::filePath() const
{
    if (!m_filePath.isEmpty())
        return m_filePath;
    return QDir(Paths::libraryDirectory()).filePath("Preferences/Inkwarden.ini");
}

void UserDefaults::reload()
{
    std::lock_guard lock(m_mutex);
    if (m_settings)
        m_settings->sync();
    const QString path = filePath();
    Paths::makePrivatePath(QFileInfo(path).absolutePath());
    const QFileInfo info(path);
    if (info.exists() && (!info.isFile() || info.size() > kMaxFileBytes)) {
        qWarning().noquote() << QString("The settings file %1 is not read: it is %2, more than the %3 bytes "
                                        "settings may take. It is kept as it is, and settings changed now "
                                        "are not saved.")
                                    .arg(path, info.isFile() ? QString("%1 bytes").arg(info.size()) : "no plain file")
                                    .arg(kMaxFileBytes);
        m_settings = std::make_unique<QSettings>(path, unreadFormat());
        return;
    }
    if (!info.exists())
        createPrivateFile(path);
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
}

QSettings::Format UserDefaults::unreadFormat()
{
    // Reads nothing and refuses to write, so the file stays as it is.
    static const QSettings::Format format = QSettings::registerFormat(
        "unread", [](QIODevice&, QSettings::SettingsMap&) { return true; },
        [](QIODevice&, const QSettings::SettingsMap&) { return false; });
    return format;
}

void UserDefaults::createPrivateFile(const QString& path)
{
    // Rewrites keep the mode of the file they replace: it starts as the user's alone.
    const int fd = ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0) {
        ::fchmod(fd, S_IRUSR | S_IWUSR);
        ::close(fd);
    }
}

bool UserDefaults::hasKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->contains(key);
}

int UserDefaults::integerForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    bool ok = false;
    const int v = m_settings->value(key).toInt(&ok);
    return ok ? v : 0;
}

void UserDefaults::setInteger(int value, const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_settings->setValue(key, value);
}

QString UserDefaults::stringForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->value(key).toString();
}

void UserDefaults::setString(const QString& value, const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_settings->setValue(key, value);
}

QVariant UserDefaults::objectForKey(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return m_settings->value(key);
}

void UserDefaults::setObject(const QVariant& value, const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_settings->setValue(key, value);
}

void UserDefaults::removeObjectForKey(const QString& key)
{
    std::lock_guard lock(m_mutex);
    m_settings->remove(key);
}

bool UserDefaults::synchronize()
{
    std::lock_guard lock(m_mutex);
    m_settings->sync();
    return m_settings->status() == QSettings::NoError;
}
