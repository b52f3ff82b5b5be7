#include "core/ui_common/StoredFont.h"
#include "support/TestMain.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QTest>
#include <algorithm>

namespace test_StoredFont {

// Stored font names resolve to the faces they are drawn in: the built-in names to their metric
// twins, a face of the host's fonts even before the font list has loaded them, anything else to
// the default face, so measured sizes and line heights match the drawn text.
class TestStoredFont : public QObject {
    Q_OBJECT

    static double referenceLineHeight(const QString& family, int pixels)
    {
        QFont reference(family);
        reference.setPixelSize(pixels);
        reference.setHintingPreference(QFont::PreferNoHinting);
        return QFontMetricsF(reference).lineSpacing();
    }

private slots:
    // First: nothing in this process has loaded the host's families yet.
    void hostFaceResolvesBeforeTheListIsLoaded()
    {
        const QStringList families = QFontDatabase::families();
        if (std::none_of(families.begin(), families.end(),
                [](const QString& family) { return family.section(QLatin1String(" ["), 0, 0) == QLatin1String("P052"); }))
            QSKIP("the host has no P052 family");
        QVERIFY(Font::fontWithName(QStringLiteral("P052-Roman"), 24).isNull());
        const Font font = StoredFont::fontNamed(QStringLiteral("P052-Roman"), 24);
        QCOMPARE(font.familyName(), QStringLiteral("P052"));
        QCOMPARE(font.fontName(), QStringLiteral("P052-Roman"));
    }

    void namesResolveToMetricTwins_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("drawnName");
        QTest::addColumn<QString>("twin");
        QTest::newRow("ArialMT") << "ArialMT" << "ArialMT" << "Liberation Sans";
        QTest::newRow("Arial-BoldMT") << "Arial-BoldMT" << "Arial-BoldMT" << "Liberation Sans";
        QTest::newRow("Helvetica") << "Helvetica" << "Helvetica" << "Liberation Sans";
        QTest::newRow("TimesNewRomanPSMT") << "TimesNewRomanPSMT" << "TimesNewRomanPSMT" << "Liberation Serif";
        QTest::newRow("CourierNewPSMT") << "CourierNewPSMT" << "CourierNewPSMT" << "Liberation Mono";
        QTest::newRow("unknown") << "Zapfino" << "ArialMT" << "Liberation Sans";
        QTest::newRow("empty") << "" << "ArialMT" << "Liberation Sans";
    }
    void namesResolveToMetricTwins()
    {
        QFETCH(QString, name);
        QFETCH(QString, drawnName);
        QFETCH(QString, twin);
        const Font font = StoredFont::fontNamed(name, 30);
        QCOMPARE(font.fontName(), drawnName);
        QCOMPARE(font.pointSize(), 30.0);
        QCOMPARE(QFontInfo(font.qfont()).family(), twin);
        QCOMPARE(font.lineHeight(), referenceLineHeight(twin, 30));
    }

    void unusableSizesBecomeTheLabelSize_data()
    {
        QTest::addColumn<double>("size");
        QTest::newRow("zero") << 0.0;
        QTest::newRow("negative") << -4.0;
        QTest::newRow("not a number") << std::nan("");
        QTest::newRow("infinite") << HUGE_VAL;
    }
    void unusableSizesBecomeTheLabelSize()
    {
        QFETCH(double, size);
        QCOMPARE(StoredFont::fontNamed(QStringLiteral("ArialMT"), size).pointSize(), Font::labelFontSize());
    }
};

INKWARDEN_TEST_MAIN(TestStoredFont)

} // namespace test_StoredFont

#include "test_StoredFont.moc"
