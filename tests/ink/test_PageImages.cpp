/*
 * Checks how a drawing surface takes, returns and edits whole-page and rectangle images at scales
 * 1 and 2, with InkEnvironment setting the scale and makeSurface building each surface. Each test
 * puts a page with putUIImage, then reads it back through getUIImage, getUIImageInRect or the
 * screen drawable, comparing bytes or sampled alpha. Several tests attach a RecordingDelegate to
 * see the change-count pairs and position changes the surface reports. They also drive undo and
 * redo to check that each edit is one exact step. Text-layer, clipping and background-texture
 * cases complete the set.
 */
#include "InkTestSupport.h"
#include "core/ui_common/ImageAdditions.h"
#include "support/TestMain.h"

namespace test_PageImages {

class TestPageImages : public QObject {
    Q_OBJECT

    static QImage solid(int w, int h, QColor c)
    {
        // Uses the same premultiplied RGBA8888 format as the images the surface hands back, so
        // sameBytes comparisons against them can match exactly.
        QImage image(w, h, QImage::Format_RGBA8888_Premultiplied);
        image.fill(c);
        return image;
    }

private slots:
    // Each row runs the round trip at one device scale, 1 or 2.
    void putThenGetIsByteExact_data()
    {
        QTest::addColumn<int>("scale");
        QTest::newRow("scale 1") << 1;
        QTest::newRow("scale 2") << 2;
    }
    void putThenGetIsByteExact()
    {
        QFETCH(int, scale);
        InkEnvironment env(scale);
        auto s = makeSurface();
        RecordingDelegate delegate;
        s->setDelegate(&delegate);
        // The page is sized in pixels as 736 by 864 times the scale, so it is 1472 by 1728 at
        // scale 2.
        const QImage page = noiseImage(736 * scale, 864 * scale);
        s->putUIImage(page);
        const QImage back = s->getUIImage();
        QCOMPARE(back.size(), QSize(736 * scale, 864 * scale));
        // At scale 2 the returned image still has a device pixel ratio of 1, so its size is given
        // in raw pixels.
        QCOMPARE(back.devicePixelRatio(), 1.0);
        QVERIFY(sameBytes(back, page));
        // Putting a whole page reports exactly one change-count pair, (0, 0), and the surface is
        // not left dirty.
        QCOMPARE(delegate.counts, (std::vector<std::pair<int, int>> { { 0, 0 } }));
        QVERIFY(!s->isDirty());
        // An empty page is transparent throughout.
        s->putUIImage({});
        QCOMPARE(inkPixelCount(s->getUIImage()), 0);
    }

    void aPagePutOverInkReplacesItEverywhere()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        s->setBrushWidth(6);
        // The stroke is drawn first, so the page that follows must overwrite existing ink rather
        // than fill an empty canvas.
        line(*s, { 100, 100 }, { 300, 100 });
        QImage page = solid(1472, 1728, Qt::transparent);
        QPainter(&page).fillRect(QRect(600, 600, 20, 20), Qt::red);
        s->putUIImage(page);
        QVERIFY(sameBytes(s->getUIImage(), page));
        // The screen drawable must show only the new page as well, with no trace of the earlier
        // stroke.
        QVERIFY(sameBytes(s->screenDrawable().image(), page));
    }

    void aPageOfScaleOneIsDoubledOnAScaleTwoCanvas()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        // At scale 2 a 736 by 864 image is half the canvas size. The expected result is the same
        // image passed through ImageAdditions::scaleUpTo2x and converted to the surface's format.
        const QImage small = noiseImage(736, 864, 3);
        s->putUIImage(small);
        const QImage expected
            = ImageAdditions::scaleUpTo2x(small).convertToFormat(QImage::Format_RGBA8888_Premultiplied);
        QVERIFY(sameBytes(s->getUIImage(), expected));

        // Any other size is stretched to the canvas.
        s->putUIImage(solid(1000, 1000, Qt::blue));
        const QImage page = s->getUIImage();
        // The corners (0, 0) and (1471, 1727) show that the 1000 by 1000 image covers the whole
        // 1472 by 1728 canvas.
        QCOMPARE(page.pixelColor(0, 0), QColor(Qt::blue));
        QCOMPARE(page.pixelColor(1471, 1727), QColor(Qt::blue));
    }

    void aRectangleIncludesTheTextLayerOnlyWithText()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        s->putUIImage(solid(1472, 1728, QColor(0, 0, 0, 0)));
        s->setBrushWidth(4);
        line(*s, { 40, 50 }, { 90, 50 });
        QImage text(736, 864, QImage::Format_ARGB32_Premultiplied); // page-sized, in points
        text.fill(Qt::transparent);
        QPainter(&text).fillRect(QRect(60, 70, 20, 10), Qt::red);
        s->setTextLayerImage(text);
        s->setHasText(true);

        // The rectangle is given in points, so 80 by 60 at scale 2 gives a 160 by 120 pixel image.
        const QImage region = s->getUIImageInRect({ 30, 40, 80, 60 });
        QCOMPARE(region.size(), QSize(160, 120));
        // The red text covers points 60 to 80 by 70 to 80. Point (65, 75) maps to region pixel
        // ((65 - 30) * 2, (75 - 40) * 2) = (70, 70).
        QCOMPARE(region.pixelColor((65 - 30) * 2, (75 - 40) * 2), QColor(Qt::red));
        // The stroke at y 50, running from x 40 to 90, lands at region pixel (40, 20).
        QVERIFY(alphaAt(region, (50 - 30) * 2, (50 - 40) * 2) > 200); // the ink, upright
        // Whole-page pixel (130, 150) is point (65, 75), which lies inside the red text fill, yet
        // the whole page has no alpha there.
        QCOMPARE(alphaAt(s->getUIImage(), 130, 150), 0); // whole pages never carry text

        s->setHasText(false);
        // With hasText off, the same region pixel (70, 70) is transparent, so the red came only
        // from the text layer.
        QCOMPARE(alphaAt(s->getUIImageInRect({ 30, 40, 80, 60 }), 70, 70), 0);

        // After reading with text, the next stroke goes into the ink, not the text layer.
        s->setHasText(true);
        s->setTextLayerImage(text);
        // The region is read and discarded; only its effect on the next stroke is checked.
        s->getUIImageInRect({ 30, 40, 80, 60 });
        line(*s, { 300, 500 }, { 350, 500 });
        // The stroke runs along y 500 from x 300 to 350 points. Pixel (640, 1000) is point (320,
        // 500) on the whole page, which holds only ink.
        QVERIFY(alphaAt(s->getUIImage(), 640, 1000) > 200);
        s->setHasText(false);
        // For the region starting at point (300, 480), region pixel (40, 40) is point (320, 500),
        // so the stroke shows even with text off.
        QVERIFY(alphaAt(s->getUIImageInRect({ 300, 480, 60, 40 }), 40, 40) > 200);
    }

    void settingNoTextWithoutATextLayerTouchesNothing()
    {
        InkEnvironment env(1);
        auto s = makeSurface();
        s->setBrushWidth(6);
        line(*s, { 100, 100 }, { 200, 100 });
        const QImage page = s->getUIImage();
        // copy() takes a deep snapshot, so later drawing into the screen drawable cannot change
        // it.
        const QImage screen = s->screenDrawable().image().copy();
        s->setHasText(false);
        QVERIFY(!s->hasTextLayer());
        // The canvas is published so the screen is refreshed before it is compared with the
        // snapshot.
        s->publishCanvas();
        QVERIFY(sameBytes(s->getUIImage(), page));
        QVERIFY(sameBytes(s->screenDrawable().image(), screen));
    }

    void anImageInARectangleChangesOnlyItsShapeAndUndoesExactly()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        RecordingDelegate delegate;
        s->setDelegate(&delegate);
        const QImage page = noiseImage(1472, 1728, 11);
        s->putUIImage(page);
        QImage sticker(100, 50, QImage::Format_ARGB32_Premultiplied);
        sticker.fill(Qt::transparent);
        QPainter(&sticker).fillRect(QRect(10, 10, 20, 10), Qt::green);

        // The sticker is 100 by 50 pixels and the rectangle is 100 by 50 points, which is 200 by
        // 100 pixels at scale 2.
        s->putUIImageInRect(sticker, { 200, 300, 100, 50 }); // stretched to 200 x 100 pixels
        QVERIFY(s->isDirty());
        // After the placement the delegate's last pair is (1, 0), and the surface is dirty.
        QCOMPARE(delegate.counts.back(), (std::pair<int, int> { 1, 0 }));
        const QImage placed = s->getUIImage();
        // The sticker's green box starts at (10, 10) and is 20 by 10. The stretch doubles it, and
        // the rectangle origin adds (400, 600) pixels, giving (420, 620) and a size of 40 by 20.
        const QRect shape(400 + 20, 600 + 20, 40, 20);
        // The loops sample every third pixel around the shape. A 2-pixel band along its edge is
        // not checked, and everywhere else must equal the original page, so the sticker's
        // transparent part leaves the page untouched.
        for (int y = 580; y < 720; y += 3) {
            for (int x = 380; x < 620; x += 3) {
                const QRgb got = placed.pixel(x, y);
                if (shape.contains(x, y))
                    QCOMPARE(QColor(got), QColor(Qt::green));
                else if (!shape.adjusted(-2, -2, 2, 2).contains(x, y))
                    QCOMPARE(got, page.pixel(x, y));
            }
        }
        // Undo must restore the original bytes, and redo must return exactly the placed result.
        s->undo();
        QVERIFY(sameBytes(s->getUIImage(), page));
        s->redo();
        QVERIFY(sameBytes(s->getUIImage(), placed));
    }

    void clearingARectangleRoundsOutToWholePixels()
    {
        InkEnvironment env(1);
        auto s = makeSurface();
        const QImage page = solid(736, 864, Qt::black);
        s->putUIImage(page);
        // Position 500 is set before the clear and 300 after it, so the undo check can show which
        // value the step captured.
        s->setWritingPosition(500);
        // At scale 1, the span 10.3 to 15.3 rounds out to whole pixels 10 through 15, which clears
        // a 6 by 6 block.
        s->clearImageInRect({ 10.3, 10.3, 5, 5 });
        s->setWritingPosition(300);
        const QImage cleared = s->getUIImage();
        // The scan covers pixels 8 to 17, so it checks both the cleared block and the untouched
        // black border around it.
        for (int y = 8; y < 18; ++y) {
            for (int x = 8; x < 18; ++x) {
                const bool inside = x >= 10 && x < 16 && y >= 10 && y < 16;
                QCOMPARE(alphaAt(cleared, x, y), inside ? 0 : 255);
            }
        }
        // Undo restores the pixels and the writing position of that moment.
        s->undo();
        QVERIFY(sameBytes(s->getUIImage(), page));
        QCOMPARE(s->writingPosition(), 500.f);
    }

    void erasingAllIsOneStepWithThePositions()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        RecordingDelegate delegate;
        s->setDelegate(&delegate);
        const QImage page = noiseImage(1472, 1728, 5);
        s->putUIImage(page);
        s->setWritingPosition(400);
        s->setWritingPositionLanscape(200);
        s->setWritingPositionLanscapeInverted(150);
        s->eraseAll();
        QCOMPARE(inkPixelCount(s->getUIImage()), 0);
        // After eraseAll the portrait position is 800 and both landscape positions are 64.
        QCOMPARE(s->writingPosition(), 800.f);
        QCOMPARE(s->writingPositionLanscape(), 64.f);
        QCOMPARE(s->writingPositionLanscapeInverted(), 64.f);
        // The changes to all three positions arrive as a single delegate notification.
        QCOMPARE(delegate.positionChanges, 1);
        s->undo();
        QVERIFY(sameBytes(s->getUIImage(), page));
        QCOMPARE(s->writingPosition(), 400.f);
        QCOMPARE(s->writingPositionLanscape(), 200.f);
        QCOMPARE(s->writingPositionLanscapeInverted(), 150.f);
        s->redo();
        QCOMPARE(inkPixelCount(s->getUIImage()), 0);
        QCOMPARE(s->writingPosition(), 800.f);
        QCOMPARE(s->writingPositionLanscapeInverted(), 64.f);
        // The count reaches 3: one each for eraseAll, undo and redo.
        QCOMPARE(delegate.positionChanges, 3);
    }

    void rectanglesReachingPastThePageAreClipped()
    {
        InkEnvironment env(1);
        auto s = makeSurface();
        const QImage page = noiseImage(736, 864, 9);
        s->putUIImage(page);

        // Reading: the requested size, transparent beyond the page.
        const QImage corner = s->getUIImageInRect({ 700, -20, 60, 40 });
        QCOMPARE(corner.size(), QSize(60, 40));
        // The region's origin is (700, -20), so region pixel (10, 30) is page pixel (710, 10).
        QCOMPARE(corner.pixel(10, 30), page.pixel(710, 10));
        // Region x 50 is page x 750, past the 736-pixel width. Region y 5 is page y -15, above the
        // page.
        QCOMPARE(alphaAt(corner, 50, 30), 0);
        QCOMPARE(alphaAt(corner, 10, 5), 0);
        // A read at (5000, 5000), wholly off the page, yields no ink.
        QCOMPARE(inkPixelCount(s->getUIImageFromCanvas({ 5000, 5000 }, 20, 20, true, false)), 0);

        // Writing and clearing change only what lies on the page, and undo exactly.
        s->putUIImageInRect(solid(40, 40, Qt::red), { -20, 844, 40, 40 });
        QImage expected = page.copy();
        QPainter(&expected).fillRect(QRect(0, 844, 20, 20), Qt::red);
        QVERIFY(sameBytes(s->getUIImage(), expected));
        // Undoing this clear brings back exactly the image with the red square. A second undo
        // removes the put as well.
        s->clearImageInRect({ 720, 850, 100, 100 });
        s->undo();
        QVERIFY(sameBytes(s->getUIImage(), expected));
        s->undo();
        QVERIFY(sameBytes(s->getUIImage(), page));
    }

    void farOutRectanglesTouchOnlyThePage()
    {
        InkEnvironment env(1);
        auto s = makeSurface();
        const QImage page = noiseImage(736, 864, 13);
        s->putUIImage(page);
        // The 10 by 10 red image is stretched over a rectangle that encloses the page, so every
        // page pixel turns red.
        s->putUIImageInRect(solid(10, 10, Qt::red), { -1e6, -1e6, 3e6, 3e6 });
        QVERIFY(sameBytes(s->getUIImage(), solid(736, 864, Qt::red)));
        s->clearImageInRect({ -1e12, -1e12, 4e12, 4e12 });
        QCOMPARE(inkPixelCount(s->getUIImage()), 0);
        s->clearImageInRect({ qQNaN(), 0, 10, 10 }); // nowhere: no step
        s->clearImageInRect({ 5000, 5000, 10, 10 }); // off the page: no step
        // Only the put and the first clear count as steps. The NaN clear and the off-page clear
        // add none.
        QCOMPARE(s->undoManager().undoCount(), 2);
        s->undo();
        s->undo();
        QVERIFY(sameBytes(s->getUIImage(), page));
        // The test expects this exact warning when processVertex is given a point with an infinite
        // x.
        QTest::ignoreMessage(QtWarningMsg, "ink: a stroke point that is not a number is ignored");
        s->processVertex({ qInf(), 10 }, kFirstVertex);
    }

    void thePaperShowsItsTopWithTheCornersBeneath()
    {
        InkEnvironment env(2);
        auto s = makeSurface();
        // The paper is 736 by 924 points, 60 taller than the page. Those extra rows hold the blue
        // footer.
        QImage paper(736, 924, QImage::Format_ARGB32_Premultiplied);
        paper.fill(QColor(240, 240, 230));
        {
            QPainter p(&paper);
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(QRect(0, 0, 10, 10), Qt::transparent); // rounded corners, roughly
            p.fillRect(QRect(726, 0, 10, 10), Qt::transparent);
            p.fillRect(QRect(0, 864, 736, 60), QColor(Qt::blue)); // the footer, not shown
            p.fillRect(QRect(0, 0, 736, 2), QColor(Qt::darkGray));
        }
        // The red and green images appear at the top-left and top-right corners, as the screen
        // checks at (5, 5) and (1465, 5) show.
        s->setBackgroundTexture(paper, solid(10, 10, Qt::red), solid(10, 10, Qt::green));
        s->publishCanvas();
        const QImage screen = s->screenDrawable().image();
        QCOMPARE(screen.pixelColor(5, 5), QColor(Qt::red));
        QCOMPARE(screen.pixelColor(1465, 5), QColor(Qt::green));
        // At scale 2, pixel (100, 1) is point y 0.5, inside the 2-point dark gray strip.
        QCOMPARE(screen.pixelColor(100, 1), QColor(Qt::darkGray));
        // Pixel (100, 1720) is point y 860, which still shows the paper colour. The blue footer
        // starts at 864 and is not shown.
        QCOMPARE(screen.pixelColor(100, 1720), QColor(240, 240, 230));
        // Pixel (40, 40) is point (20, 20), outside the transparent corner squares, and shows the
        // paper colour.
        QCOMPARE(screen.pixelColor(40, 40), QColor(240, 240, 230));
    }
};

INKWARDEN_TEST_MAIN(TestPageImages)

} // namespace test_PageImages

#include "test_PageImages.moc"
