#pragma once
// Stores a number attribute as the AES-256 cipher text of its decimal text ("42"). The text is
// written and read in the C locale, so integers come back unchanged whatever the user's locale.
// Bytes that do not decrypt to a number read as unreadable, never as not set.
#include "core/store/StringEncryptionTransformer.h"

class NumberEncryptionTransformer : public ValueTransformer {
public:
    static constexpr const char* kName = "NumberEncryptionTransformer";

    explicit NumberEncryptionTransformer(StringEncryptionTransformer::PassphraseSource source = {});
    std::optional<QByteArray> transformedValue(const QVariant& value) const override;
    QVariant reverseTransformedValue(const QByteArray& data) const override;

    static QString decimalText(const QVariant& number);
    static QVariant parseDecimalText(const QString& text);

private:
    StringEncryptionTransformer::PassphraseSource m_source;
};
