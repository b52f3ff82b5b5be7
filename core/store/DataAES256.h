#pragma once
// AES-256 in CBC mode over a byte buffer, with a zero initialisation vector and PKCS#7 padding.
// The key is the UTF-8 text of a pass phrase, cut at 32 bytes or padded with zero bytes to 32.
// The result is the cipher text alone; no value when the cipher fails (a wrong key usually
// shows as bad padding).
#include <QByteArray>
#include <QString>
#include <optional>

class DataAES256 {
public:
    static std::optional<QByteArray> AES256EncryptWithKey(const QByteArray& data, const QString& key);
    static std::optional<QByteArray> AES256DecryptWithKey(const QByteArray& data, const QString& key);

private:
    static std::optional<QByteArray> run(const QByteArray& data, const QString& key, bool encrypt);
};
