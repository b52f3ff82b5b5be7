#include "platform/services/UserDefaults.h"

#include "platform/services/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>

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
    QDir().mkpath(QFileInfo(path).absolutePath());
    m_settings = std::make_unique<QSettings>(path, QSettings::IniFormat);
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
