#pragma once
// Secrets of the application (sign-in tokens and their expiry, a service password). Each value is
// kept as the AES-256 cipher text of its UTF-8 bytes under the installation's pass phrase, as the
// store's encrypted attributes are (StorePassphrase), in a file of its own below the data root that
// only the user can read (Library/Preferences/Credentials.ini, 0600). Secrets never go to the plain
// user defaults, and this class never logs a value.
//
// Without the pass phrase nothing is stored and nothing is read back; a value that no longer
// decrypts (another key file, damaged bytes) reads as no value, so callers sign in again.
#include "core/store/StringEncryptionTransformer.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <memory>
#include <mutex>
#include <optional>

class UserDefaults;

class CredentialStore {
public:
    using PassphraseSource = StringEncryptionTransformer::PassphraseSource;
    static constexpr const char* kFileName = "Preferences/Credentials.ini";

    // The data root's store with the installation's pass phrase; it follows a changed data root.
    static CredentialStore& shared();
    // A store in a file of its own; by default the installation's pass phrase (tests hand in one).
    explicit CredentialStore(const QString& filePath, PassphraseSource source = {});
    ~CredentialStore();
    CredentialStore(const CredentialStore&) = delete;
    CredentialStore& operator=(const CredentialStore&) = delete;

    // Stores and writes out at once. False when nothing was stored: no pass phrase, or the file
    // cannot be written.
    bool setValue(const QString& key, const QString& value);
    // No value when the key is absent or its value cannot be decrypted.
    std::optional<QString> value(const QString& key) const;
    // A point in time, kept as its UTC text to the millisecond.
    bool setDateTime(const QString& key, const QDateTime& when);
    std::optional<QDateTime> dateTime(const QString& key) const;
    // Something is stored under the key (readable or not).
    bool contains(const QString& key) const;
    // Removes the keys and writes out at once; true when the file was written.
    bool remove(const QString& key);
    bool remove(const QStringList& keys);

    QString filePath() const;

private:
    CredentialStore();
    UserDefaults& file() const; // under m_mutex
    QString m_filePath; // empty: the data root's
    PassphraseSource m_source;
    mutable std::recursive_mutex m_mutex;
    mutable std::unique_ptr<UserDefaults> m_file;
};
