// Where the mirrored page goes on an external screen: the aspect fit, and the page's place on the
// screen for each way the device is held (mapped through the turned root, as the screen shows it).
#include "ink/ExternalScreenMirroring.h"
#include "support/TestMain.h"

#include <QTest>

namespace test_ExternalScreenLayout {

class TestExternalScreenLayout : public QObject {
    Q_OBJECT
private slots:
    void aspectFit_data()
    {
        QTest::addColumn<QRectF>("a");
        QTest::addColumn<QRectF>("m");
        QTest::addColumn<QRectF>("fitted");
        QTest::newRow("portrait page, wide screen") << QRectF(0, 0, 736, 864) << QRectF(0, 0, 1920, 1080)
                                                    << QRectF(500, 0, 920, 1080);
        // 1267.8 wide from 326.09: the edges go out to whole points.
        QTest::newRow("landscape page, wide screen") << QRectF(0, 0, 864, 736) << QRectF(0, 0, 1920, 1080)
                                                     << QRectF(326, 0, 1268, 1080);
        QTest::newRow("landscape page, tall screen") << QRectF(0, 0, 864, 736) << QRectF(0, 0, 768, 1024)
                                                     << QRectF(0, 184, 768, 656);
        QTest::newRow("origin of a ignored, of m kept") << QRectF(50, 70, 736, 864) << QRectF(10, 20, 736, 864)
                                                        << QRectF(10, 20, 736, 864);
        QTest::newRow("empty screen") << QRectF(0, 0, 736, 864) << QRectF(0, 0, 0, 0) << QRectF(0, 0, 0, 0);
    }
    void aspectFit()
    {
        QFETCH(QRectF, a);
        QFETCH(QRectF, m);
        QFETCH(QRectF, fitted);
        QCOMPARE(ExternalScreenMirroring::aspectFittedRect(a, m), fitted);
    }

    // The page's rectangle on the screen, the screen point its top-left corner (page point 0, 0)
    // lands on, and the text layer's scale.
    void pageOnScreen_data()
    {
        QTest::addColumn<QSizeF>("screen");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<bool>("inverted");
        QTest::addColumn<QRectF>("onScreen");
        QTest::addColumn<QPointF>("pageOrigin");
        QTest::addColumn<double>("textScale");
        QTest::newRow("1920x1080 portrait") << QSizeF(1920, 1080) << false << false << QRectF(500, 0, 920, 1080)
                                            << QPointF(500, 0) << 1.25;
        // A quarter turn clockwise: the page's top-left corner at the top right.
        QTest::newRow("1920x1080 landscape") << QSizeF(1920, 1080) << true << false << QRectF(326, 0, 1268, 1080)
                                             << QPointF(1594, 0) << 1268.0 / 864;
        QTest::newRow("1920x1080 landscape inverted") << QSizeF(1920, 1080) << true << true
                                                      << QRectF(326, 0, 1268, 1080) << QPointF(326, 1080)
                                                      << 1268.0 / 864;
        QTest::newRow("1024x768 portrait") << QSizeF(1024, 768) << false << false << QRectF(184, 0, 656, 768)
                                           << QPointF(184, 0) << 656.0 / 736;
        QTest::newRow("1024x768 landscape") << QSizeF(1024, 768) << true << false << QRectF(61, 0, 902, 768)
                                            << QPointF(963, 0) << 902.0 / 864;
    }
    void pageOnScreen()
    {
        QFETCH(QSizeF, screen);
        QFETCH(bool, landscape);
        QFETCH(bool, inverted);
        QFETCH(QRectF, onScreen);
        QFETCH(QPointF, pageOrigin);
        QFETCH(double, textScale);
        const auto layout = ExternalScreenMirroring::layoutForOrientation(screen, landscape, inverted);
        // The root turns about its centre, which sits at the screen's centre.
        const QPointF rootCentre(layout.rootSize.width() / 2, layout.rootSize.height() / 2);
        const QTransform toScreen = QTransform::fromTranslate(-rootCentre.x(), -rootCentre.y()) * layout.rootTransform
            * QTransform::fromTranslate(screen.width() / 2, screen.height() / 2);
        const QRectF shown = toScreen.mapRect(layout.glFrame);
        QCOMPARE(shown, onScreen);
        const QPointF origin = toScreen.map(layout.glFrame.topLeft());
        QVERIFY2(std::abs(origin.x() - pageOrigin.x()) < 1e-6 && std::abs(origin.y() - pageOrigin.y()) < 1e-6,
            qPrintable(QStringLiteral("page origin at %1,%2").arg(origin.x()).arg(origin.y())));
        QCOMPARE(layout.textScale, textScale);
        // The text layer, scaled about the page's centre, covers the page (to within the whole
        // points the fit is made of).
        QVERIFY(std::abs(layout.textScale * 736 - layout.glFrame.width()) < 1);
    }
};

} // namespace test_ExternalScreenLayout

INKWARDEN_TEST_GUILESS_MAIN(test_ExternalScreenLayout::TestExternalScreenLayout)
#include "test_ExternalScreenLayout.moc"
