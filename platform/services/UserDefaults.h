#pragma once
// The user-defaults store: small values under string keys in one settings file below the
// data root (Library/Preferences/Inkwarden.ini). Written out by synchronize() and on exit. The
// file and the folders made for it are the user's alone (0600, 0700) whatever the umask. A file
// larger than kMaxFileBytes is not read (with a warning) and left as it is: the settings start
// empty and changes are not saved (synchronize() says false).
#include <QSettings>
#include <QString>
#include <QVariant>
#include <memory>
#include <mutex>

class UserDefaults {
public:
    // Far above what the application writes (a few kilobytes).
    static constexpr qint64 kMaxFileBytes = 1024 * 1024;

    // The application's settings: the file below the current data root.
    static UserDefaults& standardUserDefaults();
    // Settings kept in a file of their own (handed to what reads them, as tests do).
    explicit UserDefaults(const QString& filePath);
    ~UserDefaults();
    UserDefaults(const UserDefaults&) = delete;
    UserDefaults& operator=(const UserDefaults&) = delete;

    bool hasKey(const QString& key) const;
    int integerForKey(const QString& key) const; // 0 when absent or not a number
    void setInteger(int value, const QString& key);
    QString stringForKey(const QString& key) const;
    void setString(const QString& value, const QString& key);
    QVariant objectForKey(const QString& key) const;
    void setObject(const QVariant& value, const QString& key);
    void removeObjectForKey(const QString& key);
    bool synchronize();

    // A changed data root: forget cached values and reopen the file (the standard settings follow
    // the data root; others keep their file).
    void reload();
    QString filePath() const;

private:
    UserDefaults();
    static QSettings::Format unreadFormat();
    static void createPrivateFile(const QString& path);
    QString m_filePath; // empty: the data root's
    mutable std::recursive_mutex m_mutex;
    std::unique_ptr<QSettings> m_settings;
};
