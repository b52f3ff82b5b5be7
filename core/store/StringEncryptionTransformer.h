#pragma once
// Stores a string attribute as the AES-256 cipher text of its UTF-8 bytes under the
// installation's pass phrase. Without a pass phrase nothing can be stored (the save fails) and
// nothing read back: stored bytes that do not decrypt to UTF-8 (no pass phrase, another one, damaged
// bytes) read as unreadable, never as not set.
#include "platform/objectstore/ValueTransformer.h"

#include <functional>

class StringEncryptionTransformer : public ValueTransformer {
public:
    static constexpr const char* kName = "StringEncryptionTransformer";
    using PassphraseSource = std::function<std::optional<QString>()>;

    // By default the pass phrase of StorePassphrase.
    explicit StringEncryptionTransformer(PassphraseSource source = {});
    std::optional<QByteArray> transformedValue(const QVariant& value) const override;
    QVariant reverseTransformedValue(const QByteArray& data) const override;

    // Shared with the number transformer: UTF-8 text in and out of the cipher.
    static std::optional<QByteArray> encryptText(const QString& text, const PassphraseSource& source);
    static std::optional<QString> decryptText(const QByteArray& data, const PassphraseSource& source);
    static PassphraseSource defaultSource();

private:
    PassphraseSource m_source;
};
