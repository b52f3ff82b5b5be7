#pragma once
// A host for the export engine (header only: the tests of this folder share it): pages kept in
// memory (stored PNG bytes or pictures, papers, text layers, footer texts), every call the engine
// makes recorded, and a loop that runs the engine's turns and its workers' answers until the
// export ends.
#include "export/ExportManager.h"
#include "page_objects/PageContent.h"
#include "page_objects/PageRenderer.h"
#include "platform/foundation/RunLoop.h"

#include <QBuffer>
#include <QPainter>
#include <QPainterPath>
#include <map>

struct FakeExportPage {
    QByteArray inkPNG;
    QImage ink;
    QString paper;
    std::shared_ptr<View> text;
};

class FakeExportHost : public ExportManagerDelegate {
public:
    void exportManagerStatusUpdate(float progress) override
    {
        progresses.append(progress);
        messages.append(engine ? engine->exportMessage() : QString());
    }
    void exportManagerStartNonProgressTask() override { calls.append("start-indefinite"); }
    void exportManagerEndNonProgressTask() override { calls.append("end-indefinite"); }
    void printPages() override
    {
        calls.append("print");
        finished = true;
    }
    void exportManagerDone() override
    {
        calls.append("done");
        finished = true;
    }
    void exportStoppedInError() override
    {
        calls.append("stopped");
        finished = true;
    }
    ExportPageData getPageForExport(unsigned page, bool) override
    {
        asked.append(page);
        ExportPageData data;
        const auto found = pages.find(page);
        if (found == pages.end())
            return data;
        data.found = true;
        data.inkPNG = found->second.inkPNG;
        data.ink = found->second.ink;
        data.pageNumber = QStringLiteral("%1 of %2").arg(page + 1).arg(pages.size());
        data.notebookTitle = QStringLiteral("Field notes");
        data.date = QStringLiteral("5/6/17");
        return data;
    }
    QString getPageTemplateGUIDForPage(unsigned page) override
    {
        const auto found = pages.find(page);
        return found == pages.end() || found->second.paper.isEmpty() ? notebookPaper : found->second.paper;
    }
    std::shared_ptr<View> getUIImageForTextLayer(unsigned page) override
    {
        const auto found = pages.find(page);
        return found == pages.end() ? nullptr : found->second.text;
    }
    QStringList exportManagerGetTagsForPage(unsigned) override { return {}; }

    // Runs the export to its end (done, stopped or the hand-over to printing).
    bool run(ExportManager& manager)
    {
        engine = &manager;
        manager.setDelegate(this);
        manager.performExport();
        for (int i = 0; i < 10000 && !finished; ++i) {
            RunLoop::main().runUntilIdle();
            if (!finished)
                RunLoop::main().waitForCrossThreadCalls(10000);
        }
        return finished;
    }

    // Handwriting-like ink over the writing area at scale 2, as the store keeps it.
    static QImage writtenInk(int seed = 0, int strokes = 12)
    {
        QImage ink(1472, 1728, QImage::Format_ARGB32_Premultiplied);
        ink.fill(Qt::transparent);
        ink.setDevicePixelRatio(2);
        QPainter p(&ink);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(24, 44, 120), 2, Qt::SolidLine, Qt::RoundCap));
        for (int s = 0; s < strokes; ++s) {
            const double y = 110 + 26 * ((s + seed) % 28);
            QPainterPath stroke(QPointF(60, y));
            for (int x = 60; x < 660; x += 18)
                stroke.quadTo(QPointF(x + 5, x % 36 ? y - 16 : y + 14), QPointF(x + 9, y));
            p.drawPath(stroke);
        }
        return ink;
    }
    // The page as an exported PNG holds it: drawn at scale 2 over white, without a scale of its own.
    static QImage renderedPage(const PageContent& page)
    {
        QImage image(1472, 1848, QImage::Format_RGB32);
        image.fill(Qt::white);
        image.setDevicePixelRatio(2);
        QPainter painter(&image);
        painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
        PageRenderer().render(painter, QRectF(0, 0, 736, 924), page);
        painter.end();
        image.setDevicePixelRatio(1);
        return image;
    }
    static QByteArray png(const QImage& image)
    {
        QByteArray bytes;
        QBuffer buffer(&bytes);
        buffer.open(QIODevice::WriteOnly);
        image.save(&buffer, "PNG");
        return bytes;
    }

    std::map<unsigned, FakeExportPage> pages;
    QString notebookPaper;
    ExportManager* engine = nullptr;
    QList<float> progresses;
    QStringList messages;
    QStringList calls;
    QList<unsigned> asked;
    bool finished = false;
};
