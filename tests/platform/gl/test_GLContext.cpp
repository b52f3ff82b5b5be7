/*
 * Checks GL contexts and their render targets. The tests cover creating an ES 1.1 context with
 * required extensions, and reporting a missing extension by name. They check byte-exact writes and
 * reads through a GLTextureTarget, and handing a context from a worker thread to the main thread.
 * They also check that GLDrawable converts presented rectangles from GL's bottom-left origin to a
 * top-left image. Each test creates its own context, and each target or drawable is created and
 * used while that context is current.
 */
#include "platform/gl/GLContext.h"
#include "platform/gl/GLDrawable.h"
#include "platform/gl/GLTextureTarget.h"
#include "support/TestMain.h"

#include <QTest>
#include <thread>
#include <vector>

namespace test_GLContext {

class TestGLContext : public QObject {
    Q_OBJECT
private slots:
    void makesAnES11ContextWithTheExtensionsOfTheInkEngine()
    {
        QString error;
        // create leaves the new context current on the calling thread.
        auto context = GLContext::create(&error);
        QVERIFY2(context, qPrintable(error));
        QVERIFY(context->isCurrent());
        QCOMPARE(GLContext::current(), context.get());
        const QString version = QString::fromLatin1(reinterpret_cast<const char*>(glGetString(GL_VERSION)));
        // "OpenGL ES-CM 1.1" is the version string prefix of an ES 1.1 common profile.
        QVERIFY2(version.startsWith("OpenGL ES-CM 1.1"), qPrintable(version));
        QVERIFY(context->hasExtension("GL_OES_framebuffer_object"));
        QVERIFY(context->hasExtension("GL_OES_point_sprite"));
        QVERIFY(context->functions().genFramebuffers);
        // Destroying the current context must leave no context current.
        context.reset();
        QCOMPARE(GLContext::current(), nullptr);
    }

    void aMissingExtensionIsAClearError()
    {
        QString error;
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression("GL: no OpenGL ES 1.1 context: .*GL_OES_not_there"));
        // Of the two required extensions, the error must name only the one that is missing.
        auto context = GLContext::create(&error, { "GL_OES_framebuffer_object", "GL_OES_not_there" });
        QVERIFY(!context);
        QVERIFY2(error.contains("GL_OES_not_there") && !error.contains("GL_OES_framebuffer_object"),
            qPrintable(error));
    }

    void textureTargetWritesAndReadsExactBytes()
    {
        auto context = GLContext::create();
        QVERIFY(context);
        GLTextureTarget target;
        QCOMPARE(target.create(64, 32), GLenum(GL_FRAMEBUFFER_COMPLETE_OES));
        std::vector<uchar> pixels(16 * 8 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uchar((i * 37) & 0xff);
        // A 16 by 8 pixel region at (10, 5), with 4 bytes per pixel, is read back from the same
        // rectangle.
        target.write(QRect(10, 5, 16, 8), pixels.data());
        std::vector<uchar> back(pixels.size());
        target.read(QRect(10, 5, 16, 8), back.data());
        QCOMPARE(back, pixels);
        // Fresh layers are transparent.
        std::vector<uchar> corner(4 * 4 * 4, 0xff);
        target.read(QRect(40, 20, 4, 4), corner.data());
        QCOMPARE(corner, std::vector<uchar>(corner.size(), 0));
    }

    void drawableReadsBackOnlyWhatWasPresentedUpright()
    {
        auto context = GLContext::create();
        QVERIFY(context);
        GLDrawable drawable;
        // A 40 by 30 drawable with a device pixel ratio of 2.
        QCOMPARE(drawable.create(40, 30, 2), GLenum(GL_FRAMEBUFFER_COMPLETE_OES));
        std::vector<QRect> presented;
        drawable.setPresentHandler([&](const QRect& r) { presented.push_back(r); });
        drawable.bind();
        glClearColor(1, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT);
        // GL rectangle at the bottom left: image rows 20..29 at the top-left origin.
        drawable.present(QRect(0, 0, 10, 10));
        QCOMPARE(presented, std::vector<QRect> { QRect(0, 20, 10, 10) });
        const QImage& image = drawable.image();
        QCOMPARE(image.devicePixelRatio(), 2.0);
        QCOMPARE(image.pixelColor(0, 29), QColor(Qt::red));
        QCOMPARE(image.pixelColor(9, 20), QColor(Qt::red));
        // Row 19 lies just above the presented area and x = 10 just right of it, so both must keep
        // their old transparent pixels.
        QCOMPARE(image.pixelColor(0, 19).alpha(), 0); // not presented: still the old picture
        QCOMPARE(image.pixelColor(10, 29).alpha(), 0);
        // Presenting must clear the pending rectangle.
        QVERIFY(drawable.pendingRect().isEmpty());
    }

    // Made and written on a worker, released there: the main thread takes the same context and
    // reads what the worker wrote, while the worker's thread no longer has it current.
    void aContextMadeOnAWorkerIsTakenByTheMainThread()
    {
        // Called before any thread creates a context.
        GLContext::prepareForOtherThreads();
        std::unique_ptr<GLContext> context;
        GLTextureTarget target;
        std::vector<uchar> pixels(8 * 4 * 4);
        for (size_t i = 0; i < pixels.size(); ++i)
            pixels[i] = uchar((i * 53) & 0xff);
        bool currentThere = false;
        bool releasedThere = false;
        std::thread worker([&] {
            context = GLContext::create();
            if (!context)
                return;
            currentThere = GLContext::current() == context.get();
            target.create(16, 16);
            target.write(QRect(4, 6, 8, 4), pixels.data());
            // The worker gives up the context, so the main thread's makeCurrent below can take it.
            context->release();
            releasedThere = GLContext::current() == nullptr;
        });
        worker.join();
        QVERIFY(context);
        QVERIFY(currentThere);
        QVERIFY(releasedThere);
        QCOMPARE(GLContext::current(), nullptr);
        QVERIFY(context->makeCurrent());
        std::vector<uchar> back(pixels.size());
        target.read(QRect(4, 6, 8, 4), back.data());
        QCOMPARE(back, pixels);
        // The target is destroyed while its context is still current, before the context goes.
        target.destroy();
        context.reset();
        QCOMPARE(GLContext::current(), nullptr);
    }

    // Every GL row its own colour: whatever part is presented (whole rows are read in place)
    // reads back upright, row for row, and nothing else changes.
    void presentedRowsReadBackUpright_data()
    {
        QTest::addColumn<QRect>("glRect");
        QTest::newRow("whole drawable") << QRect(0, 0, 40, 30);
        QTest::newRow("whole rows, odd count") << QRect(0, 7, 40, 5);
        QTest::newRow("whole rows, even count") << QRect(0, 20, 40, 10);
        QTest::newRow("one whole row") << QRect(0, 29, 40, 1);
        QTest::newRow("part of some rows") << QRect(5, 3, 20, 9);
    }
    void presentedRowsReadBackUpright()
    {
        QFETCH(QRect, glRect);
        auto context = GLContext::create();
        QVERIFY(context);
        GLDrawable drawable;
        QCOMPARE(drawable.create(40, 30), GLenum(GL_FRAMEBUFFER_COMPLETE_OES));
        drawable.bind();
        glEnable(GL_SCISSOR_TEST);
        // The scissor limits each clear to one GL row, giving GL row y red y/29 and green (29 -
        // y)/29.
        for (int y = 0; y < 30; ++y) {
            glScissor(0, y, 40, 1);
            glClearColor(float(y) / 29.0f, float(29 - y) / 29.0f, 0.5f, 1);
            glClear(GL_COLOR_BUFFER_BIT);
        }
        glDisable(GL_SCISSOR_TEST);
        drawable.present(glRect);
        const QImage& image = drawable.image();
        for (int row = 0; row < 30; ++row) {
            // Image row r holds GL row 29 - r.
            const int glRow = 29 - row;
            // For the partial rectangle (x 5 to 24), x = 5 and 24 are its edges, and 25 lies just
            // outside.
            for (int x : { 0, 5, 24, 25, 39 }) {
                const bool presented = glRect.contains(x, glRow);
                const QColor colour = image.pixelColor(x, row);
                if (!presented) {
                    QVERIFY2(colour.alpha() == 0, qPrintable(QString("row %1 x %2 changed").arg(row).arg(x)));
                    continue;
                }
                // Red must be glRow * 255 / 29 within 1 for rounding. For example, GL row 7 gives
                // 61 and GL row 29 gives 255.
                QVERIFY2(std::abs(colour.red() - glRow * 255 / 29) <= 1 && colour.alpha() == 255,
                    qPrintable(QString("row %1 x %2 holds red %3").arg(row).arg(x).arg(colour.red())));
            }
        }
    }
};

INKWARDEN_TEST_MAIN(TestGLContext)

} // namespace test_GLContext

#include "test_GLContext.moc"
