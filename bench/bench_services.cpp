// The online services' answers as the client meets them:
// - an oversized answer: a loopback server (on a thread of its own) sends 100 MB in chunks
//   against the 1 MiB bound of a service call; the peak memory of the process above what it held
//   when the call began (peak_rise_mb, the largest of the iterations) and the time to the refusal;
// - note-service answers read by the protocol: 4 MB of tiny values (refused) beside the fullest
//   real answer (250 notebooks, every field set): the time (median_us) and the peak rise.
#include "sharing/NoteServiceProtocol.h"
#include "sharing/ServiceCall.h"
#include "support/BenchApp.h"
#include "support/BenchStats.h"
#include "support/FakeNoteService.h"
#include "support/FakeServiceServer.h"
#include "support/FakeServiceServerThread.h"

#include <QEventLoop>
#include <QFile>
#include <QNetworkAccessManager>
#include <benchmark/benchmark.h>
#include <algorithm>
#include <optional>

namespace {

// The process's resident memory in kB, from /proc/self/status ("VmRSS", "VmHWM").
double statusKilobytes(const QByteArray& key)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(key + ':'))
            return line.mid(key.size() + 1).trimmed().split(' ').value(0).toDouble();
    }
    return 0;
}

// The peak of resident memory while it lives, above what was resident when it began (in MB).
class PeakRise {
public:
    PeakRise()
        : m_start(statusKilobytes("VmRSS"))
    {
        QFile refs(QStringLiteral("/proc/self/clear_refs"));
        if (refs.open(QIODevice::WriteOnly))
            refs.write("5"); // resets the peak to the present resident size
    }
    double megabytes() const { return (statusKilobytes("VmHWM") - m_start) / 1024.0; }

private:
    double m_start;
};

void oversizedChunkedAnswer(benchmark::State& state)
{
    FakeServiceServerThread server([](const FakeServiceServer::Request&) {
        FakeServiceServer::Response huge;
        huge.kind = FakeServiceServer::Response::Kind::Chunked;
        huge.body = QByteArray(64 * 1024, 'x');
        huge.repeat = 1600; // 100 MiB
        return huge;
    });
    QNetworkAccessManager network;
    BenchStats::Samples samples;
    double peak = 0;
    bool refused = true;
    for (auto _ : state) {
        ServiceCall call(&network);
        std::optional<ServiceCall::Result> result;
        QEventLoop loop;
        const PeakRise rise;
        BenchStats::timed(state, samples, [&] {
            QNetworkRequest request(server.url(QStringLiteral("/huge")));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
            call.post(request, QByteArray("{}"),
                [&](const ServiceCall::Result& r) {
                    result = r;
                    loop.quit();
                });
            loop.exec();
        });
        peak = std::max(peak, rise.megabytes());
        refused = refused && result && !result->ok && result->error.contains(QStringLiteral("larger than"));
    }
    BenchStats::report(state, samples);
    state.counters["peak_rise_mb"] = peak;
    state.counters["refused"] = refused ? 1 : 0;
}

void noteAnswer(benchmark::State& state, const QByteArray& answer)
{
    BenchStats::Samples samples;
    double peak = 0;
    bool read = false;
    for (auto _ : state) {
        const PeakRise rise;
        BenchStats::timed(state, samples, [&] {
            const auto notebooks = NoteServiceProtocol::readNotebooks(NoteServiceProtocol::readReply(answer, QStringLiteral("listNotebooks")));
            read = notebooks.has_value();
            benchmark::DoNotOptimize(notebooks);
        });
        peak = std::max(peak, rise.megabytes());
    }
    BenchStats::report(state, samples);
    state.counters["peak_rise_mb"] = peak;
    state.counters["answer_mb"] = double(answer.size()) / (1024 * 1024);
    state.counters["read"] = read ? 1 : 0;
}

void hostileNoteAnswer(benchmark::State& state)
{
    noteAnswer(state, FakeNoteService::tinyValueList(4000000));
}

void fullNoteAnswer(benchmark::State& state)
{
    noteAnswer(state, FakeNoteService::fullNotebookList(250));
}

} // namespace

BENCHMARK(oversizedChunkedAnswer)->Iterations(3)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(hostileNoteAnswer)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(fullNoteAnswer)->Iterations(5)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    BenchApp app(argc, argv, BenchApp::RunLoopClock::System);
    return app.run();
}
