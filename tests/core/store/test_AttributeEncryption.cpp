/*
 * Checks the AES-256 helper against fixed cipher texts and its padding and key-length edges. It
 * also covers the string and number transformers that store values as cipher bytes, the PNG image
 * transformer, and the pass phrase file kept under the data root's Library folder. The string and
 * number transformers get their key from a PassphraseSource callable: fixedKey gives a constant
 * one, and an empty optional stands for no key at all. init points the data root at m_root before
 * each test, while each pass phrase test points it at its own QTemporaryDir, because the file's
 * place follows the data root. StorePassphrase::prepare makes or checks that file, passphrase
 * reads it, and status and problemMessage report the latest outcome.
 */
#include "core/store/DataAES256.h"
#include "core/store/ImageToDataTransformer.h"
#include "core/store/NumberEncryptionTransformer.h"
#include "core/store/StorePassphrase.h"
#include "core/store/StringEncryptionTransformer.h"
#include "platform/services/Paths.h"
#include "support/TestMain.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>
#include <QTest>
#include <sys/stat.h>
#include <unistd.h>

namespace test_AttributeEncryption {

// The cipher against vectors made with the openssl command-line tool, the three value
// transformers, and the per-installation pass phrase file.
class TestAttributeEncryption : public QObject {
    Q_OBJECT

    static constexpr const char* kKey = "passphrase-of-20-chr";
    // One folder serves the whole test object. The pass phrase tests use their own folders so that
    // each starts with no pass phrase file.
    QTemporaryDir m_root;

    // The callable captures the key by value and returns it on every call, so stored bytes can be
    // compared with the fixed vectors.
    static StringEncryptionTransformer::PassphraseSource fixedKey(const QString& key)
    {
        return [key] { return std::optional<QString>(key); };
    }

private slots:
    void init() { Paths::setDataRoot(m_root.path()); }
    // After the last test the data root is cleared, so nothing later uses the folder m_root
    // deletes.
    void cleanupTestCase() { Paths::setDataRoot({}); }

    void knownAnswers_data()
    {
        QTest::addColumn<QByteArray>("plain");
        QTest::addColumn<QByteArray>("cipher");
        // The IV is fixed, so each plain text under kKey always gives the same cipher text and can
        // be compared byte for byte.
        QTest::newRow("number text") << QByteArray("42")
                                     << QByteArray::fromHex("a98fd76fa5fbed4981358cd23b4c28f6");
        QTest::newRow("13 bytes") << QByteArray("Hello, world!")
                                  << QByteArray::fromHex("f239a682948d1a3c66d0350234ee4aad");
        // Padding is always added, 1 to 16 bytes. So 0 bytes give 16, and 16 bytes give 32.
        QTest::newRow("empty: one block of padding")
            << QByteArray("") << QByteArray::fromHex("3fdd69892904d44cf90a4076864e4144");
        QTest::newRow("16 bytes: a whole block of padding")
            << QByteArray("0123456789abcdef")
            << QByteArray::fromHex("cdd06f2ecbce7a5f2dc3bac9da62487e6ad3d23e003c2c76fca196f84d4362fd");
        QTest::newRow("UTF-8") << QString("Tëst ✓").toUtf8()
                               << QByteArray::fromHex("0c87a25ebfec91f66efdbb9eda7dde38");
    }

    void knownAnswers()
    {
        QFETCH(QByteArray, plain);
        QFETCH(QByteArray, cipher);
        // Both directions are checked: encryption gives the vector, and decryption of the vector
        // gives the plain text back.
        QCOMPARE(DataAES256::AES256EncryptWithKey(plain, kKey), std::optional<QByteArray>(cipher));
        QCOMPARE(DataAES256::AES256DecryptWithKey(cipher, kKey), std::optional<QByteArray>(plain));
    }

    void cipherEdges()
    {
        // 15 bytes plus 1 byte of padding fill one 16-byte block. 16 bytes need a second block
        // that is all padding.
        QCOMPARE(DataAES256::AES256EncryptWithKey(QByteArray(15, 'x'), kKey)->size(), 16);
        QCOMPARE(DataAES256::AES256EncryptWithKey(QByteArray(16, 'x'), kKey)->size(), 32);
        // Only the first 32 bytes of a longer key count.
        const QString longKey = QString(32, 'k');
        QCOMPARE(DataAES256::AES256EncryptWithKey("42", longKey + "ignored"),
            DataAES256::AES256EncryptWithKey("42", longKey));
        // Another key: the padding check fails (or, rarely, the bytes differ).
        const std::optional<QByteArray> wrong = DataAES256::AES256DecryptWithKey(
            QByteArray::fromHex("a98fd76fa5fbed4981358cd23b4c28f6"), "other key");
        // Either outcome passes, absent or different bytes, so the test does not depend on chance.
        QVERIFY(!wrong || *wrong != "42");
        // 15 bytes are not a multiple of the 16-byte block, so decryption gives nothing.
        QVERIFY(!DataAES256::AES256DecryptWithKey(QByteArray(15, 'x'), kKey)); // not whole blocks
    }

    void stringTransformer()
    {
        StringEncryptionTransformer transformer(fixedKey(kKey));
        const QByteArray stored = *transformer.transformedValue(QString("Hello, world!"));
        // The stored bytes equal the raw cipher text of the UTF-8 text in the "13 bytes" row, so
        // the transformer adds nothing around the cipher text.
        QCOMPARE(stored, QByteArray::fromHex("f239a682948d1a3c66d0350234ee4aad"));
        QCOMPARE(transformer.transformedValue(QString("Hello, world!")), std::optional(stored)); // fixed IV
        QCOMPARE(transformer.reverseTransformedValue(stored), QVariant(QString("Hello, world!")));
        // An empty string comes back as an empty QString, not as an unset value, even though its
        // cipher text is padding only.
        const QVariant empty
            = transformer.reverseTransformedValue(*transformer.transformedValue(QString("")));
        QCOMPARE(empty, QVariant(QString("")));
        // Bytes that do not decrypt (another key), or decrypt to no UTF-8, are unreadable, not unset.
        QVERIFY(ValueTransformer::isUnreadable(
            StringEncryptionTransformer(fixedKey("other")).reverseTransformedValue(stored)));
        // Bytes that are not UTF-8 are encrypted with the cipher directly, because the transformer
        // itself only takes strings.
        const QByteArray latin = *DataAES256::AES256EncryptWithKey(QByteArray("\xff\xfe"), kKey);
        QVERIFY(ValueTransformer::isUnreadable(transformer.reverseTransformedValue(latin)));
        // A key that is missing at read time also gives unreadable, not unset.
        StringEncryptionTransformer keylessReader([] { return std::optional<QString>(); });
        QVERIFY(ValueTransformer::isUnreadable(keylessReader.reverseTransformedValue(stored)));
        // Without a pass phrase nothing is stored in the clear: there is no value to store.
        StringEncryptionTransformer keyless([] { return std::optional<QString>(); });
        // transformedValue gives an empty optional, so the caller has nothing it could write.
        QVERIFY(!keyless.transformedValue(QString("secret")));
    }

    void numberTransformerInEveryLocale_data()
    {
        QTest::addColumn<QString>("locale");
        // In each of these locales the stored bytes must equal those of "42" in the C locale, so
        // the number is written as text independent of the default locale.
        QTest::newRow("C") << "C";
        QTest::newRow("German") << "de_DE";
        QTest::newRow("Arabic") << "ar_EG";
    }

    void numberTransformerInEveryLocale()
    {
        QFETCH(QString, locale);
        // The default locale changes for the whole process, so it is set back to C at the end.
        QLocale::setDefault(QLocale(locale));
        NumberEncryptionTransformer transformer(fixedKey(kKey));
        const QByteArray stored = *transformer.transformedValue(QVariant::fromValue<qint64>(42));
        QCOMPARE(stored, QByteArray::fromHex("a98fd76fa5fbed4981358cd23b4c28f6")); // the bytes of "42"
        QCOMPARE(transformer.reverseTransformedValue(stored), QVariant::fromValue<qint64>(42));
        QCOMPARE(transformer.reverseTransformedValue(*transformer.transformedValue(1234567)),
            QVariant::fromValue<qint64>(1234567));
        // 1.5 comes back as a double. -7.0 comes back as qint64 -7, so a whole-valued double is
        // read back as an integer.
        QCOMPARE(transformer.reverseTransformedValue(*transformer.transformedValue(1.5)),
            QVariant::fromValue(1.5));
        QCOMPARE(transformer.reverseTransformedValue(*transformer.transformedValue(-7.0)),
            QVariant::fromValue<qint64>(-7));
        // "4x2" decrypts cleanly but is no number, so it reads as unreadable.
        QVERIFY(ValueTransformer::isUnreadable(
            transformer.reverseTransformedValue(*DataAES256::AES256EncryptWithKey("4x2", kKey))));
        QLocale::setDefault(QLocale::c());
    }

    void imageTransformerKeepsPixels()
    {
        // Every pixel differs, with red 0–200, green 0–180 and alpha 30–190, so the round trip
        // checks colour and alpha together.
        QImage image(5, 4, QImage::Format_ARGB32);
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 5; ++x)
                image.setPixel(x, y, qRgba(x * 50, y * 60, 7, 30 + x * 40));
        ImageToDataTransformer transformer;
        const QByteArray png = *transformer.transformedValue(image);
        // The stored bytes begin with the PNG signature.
        QVERIFY(png.startsWith("\x89PNG"));
        QCOMPARE(
            transformer.reverseTransformedValue(png).value<QImage>().convertToFormat(QImage::Format_ARGB32),
            image);
        // Bytes that are not an image give an invalid QVariant, not the unreadable marker the
        // encryption transformers use.
        QVERIFY(!transformer.reverseTransformedValue("not an image").isValid());
    }

    void passphraseIsMadeOnceAndReadableOnlyByTheUser()
    {
        QTemporaryDir root;
        Paths::setDataRoot(root.path());
        QString error;
        QVERIFY(!StorePassphrase::passphrase()); // never made by merely asking
        // With false, meaning a store without secrets, prepare on a fresh root makes the file and
        // reports Ready.
        QCOMPARE(StorePassphrase::prepare(false, &error), StorePassphrase::Status::Ready);
        const std::optional<QString> first = StorePassphrase::passphrase(&error);
        QVERIFY2(first, qPrintable(error));
        QCOMPARE(first->size(), StorePassphrase::kLength);
        // The pass phrase is kLength characters, all letters or digits. The pattern fixes that
        // length at 20.
        QVERIFY(QRegularExpression("^[A-Za-z0-9]{20}$").match(*first).hasMatch());
        const QString path = StorePassphrase::filePath();
        QVERIFY(path.startsWith(root.path() + "/Library/"));
        struct stat info;
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // Only the owner may read and write the file.
        QCOMPARE(int(info.st_mode & 0777), 0600);
        // A second read gives the same value, so the file is not made again.
        QCOMPARE(StorePassphrase::passphrase(), first);

        // The file is what counts: another root has its own; the same root reads it back.
        QTemporaryDir other;
        Paths::setDataRoot(other.path());
        QCOMPARE(StorePassphrase::prepare(false), StorePassphrase::Status::Ready);
        QVERIFY(StorePassphrase::passphrase() != first);
        QFile file(StorePassphrase::filePath());
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file holds the pass phrase as text, possibly with trailing whitespace that the
        // reader trims.
        QCOMPARE(QString::fromLatin1(file.readAll().trimmed()), *StorePassphrase::passphrase());
    }

    void unreadablePassphraseFileGivesNoPassphrase()
    {
        QTemporaryDir root;
        Paths::setDataRoot(root.path());
        QFile file(StorePassphrase::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(40, 'x')); // longer than a key may be
        file.close();
        QString error;
        QVERIFY(!StorePassphrase::passphrase(&error));
        QVERIFY(error.contains("does not hold a pass phrase"));
        // A damaged file is reported, never replaced, even for a store without secrets.
        QCOMPARE(StorePassphrase::prepare(false), StorePassphrase::Status::Damaged);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The damaged content is left byte for byte as it was.
        QCOMPARE(file.readAll(), QByteArray(40, 'x'));
    }

    void missingPassphraseFileOfAStoreWithSecretsIsNotMadeAnew()
    {
        QTemporaryDir root;
        Paths::setDataRoot(root.path());
        // With true, for a store that has secrets, a missing file is reported as Missing and no
        // new file is made.
        QCOMPARE(StorePassphrase::prepare(true), StorePassphrase::Status::Missing);
        QVERIFY(!QFileInfo::exists(StorePassphrase::filePath()));
        QCOMPARE(StorePassphrase::status(), StorePassphrase::Status::Missing);
        // The problem message names the file's path.
        QVERIFY(StorePassphrase::problemMessage().contains(StorePassphrase::filePath()));
        // Put back, it is read again.
        QFile file(StorePassphrase::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kKey) + "\n");
        file.close();
        // Once a file is written back, with a trailing newline, the next read takes it and status
        // turns Ready again.
        QCOMPARE(StorePassphrase::passphrase(), std::optional<QString>(kKey));
        QCOMPARE(StorePassphrase::status(), StorePassphrase::Status::Ready);
    }

    void passphraseFileIsNeverReadThroughALinkOrAFifo_data()
    {
        // Three kinds of entry that are not a regular file are put at the pass phrase path.
        QTest::addColumn<QString>("kind");
        QTest::newRow("link to a file elsewhere") << "link";
        QTest::newRow("FIFO") << "fifo";
        QTest::newRow("folder") << "folder";
    }

    void passphraseFileIsNeverReadThroughALinkOrAFifo()
    {
        QFETCH(QString, kind);
        QTemporaryDir root;
        Paths::setDataRoot(root.path());
        const QByteArray path = QFile::encodeName(StorePassphrase::filePath());
        const QByteArray elsewhere = QFile::encodeName(root.filePath("elsewhere"));
        QFile target(root.filePath("elsewhere"));
        QVERIFY(target.open(QIODevice::WriteOnly));
        target.write(QByteArray(kKey) + "\n");
        target.close();
        // The target's mode is set to 0644 first, so any change made through the link would show
        // afterwards.
        QCOMPARE(::chmod(elsewhere.constData(), 0644), 0);
        if (kind == "link")
            QCOMPARE(::symlink(elsewhere.constData(), path.constData()), 0);
        else if (kind == "fifo")
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        else
            QVERIFY(QDir().mkpath(QFile::decodeName(path)));
        QString error;
        QVERIFY(!StorePassphrase::passphrase(&error)); // returns at once: no read blocks on the FIFO
        // prepare reports the odd entry as Damaged rather than replacing it.
        QCOMPARE(StorePassphrase::prepare(false), StorePassphrase::Status::Damaged);
        struct stat info;
        QCOMPARE(::stat(elsewhere.constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0644); // the file the link named keeps its mode
        QCOMPARE(::lstat(path.constData(), &info), 0); // and the odd entry is left in place
    }

    void widenedPassphraseFileIsMadePrivateAgain()
    {
        QTemporaryDir root;
        Paths::setDataRoot(root.path());
        QFile file(StorePassphrase::filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(kKey) + "\n");
        file.close();
        const QByteArray path = QFile::encodeName(StorePassphrase::filePath());
        // The mode is widened to 0666. A read still gives the key and sets the mode back to 0600.
        QCOMPARE(::chmod(path.constData(), 0666), 0);
        QCOMPARE(StorePassphrase::passphrase(), std::optional<QString>(kKey));
        struct stat info;
        QCOMPARE(::stat(path.constData(), &info), 0);
        QCOMPARE(int(info.st_mode & 0777), 0600);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestAttributeEncryption)

} // namespace test_AttributeEncryption

#include "test_AttributeEncryption.moc"
