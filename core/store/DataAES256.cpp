#include "core/store/DataAES256.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <array>
#include <cstring>
#include <memory>

std::optional<QByteArray> DataAES256::AES256EncryptWithKey(const QByteArray& data, const QString& key)
{
    return run(data, key, true);
}

std::optional<QByteArray> DataAES256::AES256DecryptWithKey(const QByteArray& data, const QString& key)
{
    return run(data, key, false);
}

std::optional<QByteArray> DataAES256::run(const QByteArray& data, const QString& key, bool encrypt)
{
    // The key text as a zero-terminated string of at most 32 bytes, zero-padded to 32.
    std::array<unsigned char, 32> keyBytes {};
    const QByteArray utf8 = key.toUtf8();
    const qsizetype terminator = utf8.indexOf('\0');
    const qsizetype length = std::min<qsizetype>(terminator < 0 ? utf8.size() : terminator, 32);
    std::memcpy(keyBytes.data(), utf8.constData(), size_t(length));
    const std::array<unsigned char, 16> iv {};

    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> context(
        EVP_CIPHER_CTX_new(), EVP_CIPHER_CTX_free);
    QByteArray output(data.size() + 16, Qt::Uninitialized);
    int written = 0;
    int finalWritten = 0;
    const bool ok = context
        && EVP_CipherInit_ex(
               context.get(), EVP_aes_256_cbc(), nullptr, keyBytes.data(), iv.data(), encrypt ? 1 : 0)
            == 1
        && EVP_CipherUpdate(context.get(), reinterpret_cast<unsigned char*>(output.data()), &written,
               reinterpret_cast<const unsigned char*>(data.constData()), int(data.size()))
            == 1
        && EVP_CipherFinal_ex(
               context.get(), reinterpret_cast<unsigned char*>(output.data()) + written, &finalWritten)
            == 1;
    OPENSSL_cleanse(keyBytes.data(), keyBytes.size());
    if (!ok)
        return std::nullopt;
    output.truncate(written + finalWritten);
    return output;
}
