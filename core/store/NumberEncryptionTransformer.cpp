/*
 * Turns a number attribute into decimal text in the C locale and back, and leaves the encryption
 * of that text to StringEncryptionTransformer's encryptText and decryptText under one passphrase
 * source.
 */
#include "core/store/NumberEncryptionTransformer.h"

#include <QLocale>
#include <cmath>

NumberEncryptionTransformer::NumberEncryptionTransformer(StringEncryptionTransformer::PassphraseSource source)
    : m_source(source ? std::move(source) : StringEncryptionTransformer::defaultSource())
{
}

QString NumberEncryptionTransformer::decimalText(const QVariant& number)
{
    switch (number.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double value = number.toDouble();
        // Whole values below 9.0e15 in magnitude are written as integers, so 42.0 becomes "42";
        // 0.5, NaN, infinities and larger values take the shortest 'g' form.
        if (std::isfinite(value) && value == std::trunc(value) && std::fabs(value) < 9.0e15)
            return QString::number(qint64(value));
        return QLocale::c().toString(value, 'g', QLocale::FloatingPointShortest);
    }
    case QMetaType::Bool:
        return number.toBool() ? "1" : "0";
    case QMetaType::ULongLong:
    case QMetaType::ULong:
        return QString::number(number.toULongLong());
    default:
        return QString::number(number.toLongLong());
    }
}

QVariant NumberEncryptionTransformer::parseDecimalText(const QString& text)
{
    bool ok = false;
    // Integer first: "42" reads back as a qint64, while "0.5" fails here and reads as the double
    // 0.5.
    const qint64 integer = QLocale::c().toLongLong(text, &ok);
    if (ok)
        return QVariant::fromValue<qint64>(integer);
    const double real = QLocale::c().toDouble(text, &ok);
    if (ok)
        return QVariant::fromValue<double>(real);
    return {};
}

std::optional<QByteArray> NumberEncryptionTransformer::transformedValue(const QVariant& value) const
{
    return StringEncryptionTransformer::encryptText(decimalText(value), m_source);
}

QVariant NumberEncryptionTransformer::reverseTransformedValue(const QByteArray& data) const
{
    const std::optional<QString> text = StringEncryptionTransformer::decryptText(data, m_source);
    const QVariant number = text ? parseDecimalText(*text) : QVariant();
    // Bytes that fail to decrypt, or decrypt to text that is not a number, become
    // unreadableValue().
    return number.isValid() ? number : unreadableValue();
}
