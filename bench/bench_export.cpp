// Exporting a written notebook of 100 pages (about 300 handwriting-like strokes a page, a text
// box on every tenth) at HD size through the export engine: to one PDF and to PNG files. Reports
// the wall time (median_us), the process's CPU time (cpu_median_us), the process's peak
// memory (peak_rss_mb) and the size of what one export wrote (output_mb). Pages come from the
// host as stored PNG bytes, as the store holds them. For the one-core figure run it under
// `taskset -c 0`.
#include "core/themes/PaperThemes.h"
#include "export/ExportManager.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"

#include <QBuffer>
#include <QDir>
#include <QFileInfo>
#include <QPainter>
#include <QPainterPath>
#include <QRandomGenerator>
#include <benchmark/benchmark.h>
#include <sys/resource.h>

namespace {

// Benchmarks the export engine against a fixed delegate: Host encodes ten ink PNGs once and serves
// them in turn across 100 pages, adds a text layer on every tenth page and gives each page the
// same template id. Each iteration builds a fresh ExportManager and runs it through Host::run,
// which pumps the main run loop until a completion callback fires. The sizes of the written files
// are then summed outside the timed part. g_host must be set in main before app.run starts any
// benchmark.
constexpr int kPages = 100;
// Page i gets ink i % 10, so page 57 reuses the PNG made for seed 7, and only ten PNGs are ever
// encoded.
constexpr int kDistinctPages = 10;
const char* kRuled = "ce818a8c-b594-49ed-9166-9ee72b8d1f2a";

// About 300 short strokes of "words" on the lines of the writing area, at scale 2.
QByteArray writtenPage(int seed)
{
    // 1472 x 1728 pixels is 736 x 864 points at the scale of 2 set below, the same size as the
    // text layer.
    QImage ink(1472, 1728, QImage::Format_ARGB32_Premultiplied);
    ink.fill(Qt::transparent);
    QPainter p(&ink);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(2, 2);
    p.setPen(QPen(QColor(24, 44, 120), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    // Seeding from the page seed makes each of the ten pages different but identical from run to
    // run.
    QRandomGenerator random(quint32(seed) + 1);
    int strokes = 0;
    // The 300-stroke cap applies across all rows; rows 36 points apart from 120 give at most 20
    // lines, and a row ends once x passes 680.
    for (double y = 120; y < 840 && strokes < 300; y += 36) {
        for (double x = 50; x < 680 && strokes < 300; ++strokes) {
            const double width = 18 + random.bounded(40);
            QPainterPath word(QPointF(x, y));
            // Each quad covers 4 points with a random rise, so a word 30 wide gets 8 segments (t =
            // 0, 4, ..., 28).
            for (double t = 0; t < width; t += 4)
                word.quadTo(QPointF(x + t + 2, y - 6 - random.bounded(10)), QPointF(x + t + 4, y - random.bounded(3)));
            p.drawPath(word);
            x += width + 10;
        }
    }
    // The painter has to end before the image is saved.
    p.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    ink.save(&buffer, "PNG");
    return bytes;
}

class Host : public ExportManagerDelegate {
public:
    Host()
    {
        for (int i = 0; i < kDistinctPages; ++i)
            m_ink.append(writtenPage(i));
    }

    void exportManagerStatusUpdate(float) override { }
    void exportManagerStartNonProgressTask() override { }
    void exportManagerEndNonProgressTask() override { }
    // A print request also ends the run, so run() cannot wait forever in that mode.
    void printPages() override { m_finished = true; }
    void exportManagerDone() override { m_finished = true; }
    void exportStoppedInError() override
    {
        // Both flags are set, so run's loop exits and run returns false.
        m_finished = true;
        m_failed = true;
    }
    ExportPageData getPageForExport(unsigned page, bool) override
    {
        ExportPageData data;
        data.found = true;
        data.inkPNG = m_ink.at(int(page) % kDistinctPages);
        data.pageNumber = QStringLiteral("%1 of %2").arg(page + 1).arg(kPages);
        data.notebookTitle = QStringLiteral("Lecture notes");
        data.date = QStringLiteral("5/6/17");
        return data;
    }
    QString getPageTemplateGUIDForPage(unsigned) override { return kRuled; }
    std::shared_ptr<View> getUIImageForTextLayer(unsigned page) override
    {
        // Only pages 0, 10, ..., 90 get a text layer, 10 of the 100.
        if (page % 10 != 0)
            return nullptr;
        auto layer = std::make_shared<View>(QRectF(0, 0, 736, 864));
        layer->setBackgroundColor(Qt::transparent);
        auto label = std::make_shared<Label>(QRectF(120, 300, 420, 60));
        label->setText(QStringLiteral("Summary of page %1: read chapter four").arg(page + 1));
        label->setBackgroundColor(Qt::transparent);
        layer->addSubview(label);
        return layer;
    }
    QStringList exportManagerGetTagsForPage(unsigned) override { return {}; }

    bool run(ExportManager& engine)
    {
        // Host is reused across iterations, so the flags from the previous export must be cleared.
        m_finished = m_failed = false;
        engine.setDelegate(this);
        engine.performExport();
        while (!m_finished) {
            RunLoop::main().runUntilIdle();
            // The wait happens only if the idle pass did not finish the export, so a completed run
            // never blocks.
            if (!m_finished)
                RunLoop::main().waitForCrossThreadCalls(10000);
        }
        return !m_failed;
    }

private:
    QList<QByteArray> m_ink;
    bool m_finished = false;
    bool m_failed = false;
};

Host* g_host = nullptr;

double peakMegabytes()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    // On Linux ru_maxrss is in kilobytes, so dividing by 1024 gives megabytes.
    return double(usage.ru_maxrss) / 1024.0;
}

void exportNotebook(benchmark::State& state, qint32 format)
{
    std::set<unsigned> pages;
    for (unsigned i = 0; i < kPages; ++i)
        pages.insert(i);
    BenchStats::Samples seconds;
    qint64 outputBytes = 0;
    for (auto _ : state) {
        ExportManager engine;
        engine.setExportFilename(QStringLiteral("Lecture"));
        engine.setExportMode(ExportManager::ExportModeEmail);
        engine.setExportFormat(format);
        engine.setHdExport(true);
        engine.setIncludePageLayout(true);
        engine.setIncludePageFooter(true);
        engine.setSelectedPageNumbersSet(pages);
        bool ok = false;
        // Only the export itself is timed; the file sizes and cache clearing below run with timing
        // paused.
        BenchStats::timed(state, seconds, [&] { ok = g_host->run(engine); });
        if (!ok)
            state.SkipWithError("the export failed");
        state.PauseTiming();
        // Resetting here makes output_mb the size written by the last iteration, not a total.
        outputBytes = 0;
        for (const QString& file : engine.exportedFiles())
            outputBytes += QFileInfo(file).size();
        engine.clearCacheAsNeeded();
        state.ResumeTiming();
    }
    BenchStats::report(state, seconds);
    // The peak is for the whole process up to now, so the PNG figure also covers anything the PDF
    // run reached first.
    state.counters["peak_rss_mb"] = peakMegabytes();
    state.counters["output_mb"] = double(outputBytes) / (1024.0 * 1024.0);
}

void BM_ExportPdf(benchmark::State& state)
{
    exportNotebook(state, ExportManager::ExportFormatPDF);
}

void BM_ExportPng(benchmark::State& state)
{
    exportNotebook(state, ExportManager::ExportFormatPNG);
}

} // namespace

BENCHMARK(BM_ExportPdf)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ExportPng)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv);
    Screen::setMainScale(2);
    Host host;
    g_host = &host;
    // g_host stays valid only while the benchmarks run inside app.run.
    const int status = app.run();
    g_host = nullptr;
    return status;
}
