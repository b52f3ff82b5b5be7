/*
 * Keeps encrypted secrets in a UserDefaults file. setValue encrypts the text with m_source, stores
 * the cipher as Base64 text and writes the file at once, and value reverses those steps. Every
 * file access goes through file() under m_mutex, while encryption and decryption run outside the
 * lock. The date accessors are built on setValue and value.
 */
#include "core/store/CredentialStore.h"

#include "platform/services/Paths.h"
#include "platform/services/UserDefaults.h"

#include <QDebug>
#include <QDir>

CredentialStore& CredentialStore::shared()
{
    // Allocated once and never deleted, so the shared store is never destroyed at exit.
    static CredentialStore* store = new CredentialStore;
    return *store;
}

CredentialStore::CredentialStore()
    : m_source(StringEncryptionTransformer::defaultSource())
{
}

CredentialStore::CredentialStore(const QString& filePath, PassphraseSource source)
    : m_filePath(filePath)
    , m_source(source ? std::move(source) : StringEncryptionTransformer::defaultSource())
{
}

CredentialStore::~CredentialStore() = default;

QString CredentialStore::filePath() const
{
    if (!m_filePath.isEmpty())
        return m_filePath;
    // Worked out again on every call, which is how the shared store follows a changed library
    // directory.
    return QDir(Paths::libraryDirectory()).filePath(kFileName);
}

UserDefaults& CredentialStore::file() const
{
    const QString path = filePath();
    // Opens the file on first use and again whenever the path differs from the open one, releasing
    // the old UserDefaults.
    if (!m_file || m_file->filePath() != path)
        m_file = std::make_unique<UserDefaults>(path);
    return *m_file;
}

bool CredentialStore::setValue(const QString& key, const QString& value)
{
    const std::optional<QByteArray> cipher = StringEncryptionTransformer::encryptText(value, m_source);
    if (!cipher) {
        qWarning().noquote() << QString("The credential %1 is not stored: the store's key file is missing").arg(key);
        return false;
    }
    std::lock_guard lock(m_mutex);
    UserDefaults& store = file();
    store.setString(QString::fromLatin1(cipher->toBase64()), key);
    if (store.synchronize())
        return true;
    qWarning().noquote() << QString("The credential %1 could not be written to %2").arg(key, store.filePath());
    // After a failed write the key is dropped from the open file too, so the file holds no value
    // that is not on disk; an earlier value under the key goes with it.
    store.removeObjectForKey(key);
    return false;
}

std::optional<QString> CredentialStore::value(const QString& key) const
{
    QByteArray cipher;
    {
        std::lock_guard lock(m_mutex);
        UserDefaults& store = file();
        if (!store.hasKey(key))
            return std::nullopt;
        cipher = QByteArray::fromBase64(store.stringForKey(key).toLatin1());
    }
    std::optional<QString> text = StringEncryptionTransformer::decryptText(cipher, m_source);
    if (!text)
        qWarning().noquote() << QString("The stored credential %1 cannot be read").arg(key);
    return text;
}

bool CredentialStore::setDateTime(const QString& key, const QDateTime& when)
{
    if (!when.isValid())
        return false;
    // Kept as UTC, so the stored text does not depend on the caller's time zone.
    return setValue(key, when.toUTC().toString(Qt::ISODateWithMs));
}

std::optional<QDateTime> CredentialStore::dateTime(const QString& key) const
{
    const std::optional<QString> text = value(key);
    if (!text)
        return std::nullopt;
    const QDateTime when = QDateTime::fromString(*text, Qt::ISODateWithMs);
    if (!when.isValid())
        return std::nullopt;
    return when;
}

bool CredentialStore::contains(const QString& key) const
{
    std::lock_guard lock(m_mutex);
    return file().hasKey(key);
}

bool CredentialStore::remove(const QString& key)
{
    return remove(QStringList{key});
}

bool CredentialStore::remove(const QStringList& keys)
{
    std::lock_guard lock(m_mutex);
    UserDefaults& store = file();
    for (const QString& key : keys)
        store.removeObjectForKey(key);
    // Returns only the result of the write; keys that were absent do not make it false.
    return store.synchronize();
}
