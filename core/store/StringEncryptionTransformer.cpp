/*
 * Encrypts and decrypts string attribute values with AES-256 under a pass phrase that is asked of
 * a source function on every call, so a pass phrase made after construction is still used.
 * transformedValue and reverseTransformedValue only pass their value and m_source to the static
 * encryptText and decryptText.
 */
#include "core/store/StringEncryptionTransformer.h"

#include "core/store/DataAES256.h"
#include "core/store/StorePassphrase.h"

#include <QStringDecoder>

StringEncryptionTransformer::StringEncryptionTransformer(PassphraseSource source)
    : m_source(source ? std::move(source) : defaultSource())
{
}

StringEncryptionTransformer::PassphraseSource StringEncryptionTransformer::defaultSource()
{
    return [] { return StorePassphrase::passphrase(); };
}

std::optional<QByteArray> StringEncryptionTransformer::encryptText(
    const QString& text, const PassphraseSource& source)
{
    const std::optional<QString> passphrase = source();
    if (!passphrase)
        return std::nullopt;
    return DataAES256::AES256EncryptWithKey(text.toUtf8(), *passphrase);
}

std::optional<QString> StringEncryptionTransformer::decryptText(
    const QByteArray& data, const PassphraseSource& source)
{
    const std::optional<QString> passphrase = source();
    if (!passphrase)
        return std::nullopt;
    const std::optional<QByteArray> plain = DataAES256::AES256DecryptWithKey(data, *passphrase);
    if (!plain)
        return std::nullopt;
    // Stateless decoding plus the hasError check makes any invalid UTF-8 fail the read instead of
    // being replaced by substitute characters.
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = decoder.decode(*plain);
    if (decoder.hasError())
        return std::nullopt;
    // Empty plain bytes decode to a null QString; they are returned as an empty, non-null string
    // so that decrypted empty text is not read as unset.
    return text.isNull() ? QString("") : text;
}

std::optional<QByteArray> StringEncryptionTransformer::transformedValue(const QVariant& value) const
{
    return encryptText(value.toString(), m_source);
}

QVariant StringEncryptionTransformer::reverseTransformedValue(const QByteArray& data) const
{
    const std::optional<QString> text = decryptText(data, m_source);
    return text ? QVariant(*text) : unreadableValue();
}
