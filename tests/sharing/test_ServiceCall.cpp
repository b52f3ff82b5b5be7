#include "platform/foundation/RunLoop.h"
#include "sharing/ServiceCall.h"
#include "support/FakeServiceServer.h"
#include "support/TestMain.h"

#include <QBuffer>
#include <QNetworkAccessManager>
#include <QTest>
#include <optional>

namespace test_ServiceCall {

using Response = FakeServiceServer::Response;

// The bounds of every call the service clients make, against a loopback server that answers
// well, badly, hugely, elsewhere or not at all.
class TestServiceCall : public QObject {
    Q_OBJECT

    QNetworkAccessManager m_network;

    ServiceCall::Result run(FakeServiceServer& server, const QString& path = "/call", double advanceBy = 0)
    {
        ServiceCall call(&m_network);
        std::optional<ServiceCall::Result> result;
        QNetworkRequest request(server.url(path));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        const bool started = call.post(request, QByteArray("{}"),
            [&result](const ServiceCall::Result& r) { result = r; });
        if (!started)
            return {};
        if (advanceBy > 0) {
            if (!QTest::qWaitFor([&] { return !server.requests().isEmpty(); }))
                return {};
            RunLoop::main().advance(advanceBy);
        }
        if (!QTest::qWaitFor([&] { return result.has_value(); }))
            return {};
        return *result;
    }

private slots:
    void init() { RunLoop::main().useManualClock(0); }
    void cleanup() { RunLoop::main().useSystemClock(); }

    void addresses_data()
    {
        QTest::addColumn<QString>("address");
        QTest::addColumn<bool>("used");
        QTest::newRow("https") << "https://api.example/2/call" << true;
        QTest::newRow("http to loopback") << "http://127.0.0.1:8080/x" << true;
        QTest::newRow("http to localhost") << "http://localhost:8080/x" << true;
        QTest::newRow("http to IPv6 loopback") << "http://[::1]:8080/x" << true;
        QTest::newRow("plain http elsewhere") << "http://api.example/2/call" << false;
        QTest::newRow("another scheme") << "ftp://api.example/x" << false;
        QTest::newRow("no host") << "https:///x" << false;
    }
    void addresses()
    {
        QFETCH(QString, address);
        QFETCH(bool, used);
        QCOMPARE(ServiceCall::addressProblem(QUrl(address)).isEmpty(), used);
    }

    void aGoodAnswerArrivesWithItsBody()
    {
        FakeServiceServer server;
        server.setHandler([](const FakeServiceServer::Request&) { return FakeServiceServer::json("{\"a\":1}"); });
        const ServiceCall::Result result = run(server);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.status, 200);
        QCOMPARE(result.body, QByteArray("{\"a\":1}"));
        QCOMPARE(server.requests().value(0).body, QByteArray("{}"));
    }

    // Hostile and broken answers end the call with a failure in words, never as success.
    void badAnswersFail_data()
    {
        QTest::addColumn<int>("kind"); // Response::Kind
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("location");
        QTest::addColumn<double>("advanceBy");
        QTest::addColumn<QString>("said");
        const int normal = int(Response::Kind::Normal);
        QTest::newRow("server error") << normal << 500 << QByteArray("oops") << "" << 0.0 << "status 500";
        QTest::newRow("declared too large") << normal << 200 << QByteArray((1 << 20) + 1, 'x') << "" << 0.0
                                            << "larger than";
        QTest::newRow("endless answer") << int(Response::Kind::Unbounded) << 200 << QByteArray(64 * 1024, 'y')
                                        << "" << 0.0 << "larger than";
        QTest::newRow("redirect to another host") << normal << 307 << QByteArray() << "http://localhost:1/steal"
                                                  << 0.0 << "another host (localhost)";
        QTest::newRow("no answer within the timeout") << int(Response::Kind::Silent) << 0 << QByteArray() << ""
                                                      << ServiceCall::kDefaultTimeout + 1 << "did not answer";
        QTest::newRow("connection dropped") << int(Response::Kind::Drop) << 0 << QByteArray() << "" << 0.0
                                            << "could not be reached";
    }
    void badAnswersFail()
    {
        QFETCH(int, kind);
        QFETCH(int, status);
        QFETCH(QByteArray, body);
        QFETCH(QString, location);
        QFETCH(double, advanceBy);
        QFETCH(QString, said);
        FakeServiceServer server;
        server.setHandler([&](const FakeServiceServer::Request&) {
            Response response;
            response.kind = Response::Kind(kind);
            response.status = status;
            response.body = body;
            if (!location.isEmpty())
                response.headers << qMakePair(QByteArray("Location"), location.toUtf8());
            return response;
        });
        const ServiceCall::Result result = run(server, "/call", advanceBy);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(said), qPrintable(result.error));
        // Asked once (Qt may send again once on a dropped connection); the other host never.
        if (Response::Kind(kind) != Response::Kind::Drop)
            QCOMPARE(server.requests().size(), 1);
    }

    void aRedirectOnTheSameHostIsFollowed()
    {
        FakeServiceServer server;
        server.setHandler([&](const FakeServiceServer::Request& request) {
            if (request.path == "/old") {
                Response moved;
                moved.status = 307;
                moved.headers << qMakePair(QByteArray("Location"), server.url("/new").toEncoded());
                return moved;
            }
            return FakeServiceServer::json("{}");
        });
        const ServiceCall::Result result = run(server, "/old");
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests()[1].path, QByteArray("/new"));
    }

    void aCancelledCallNeverReports()
    {
        FakeServiceServer server;
        server.setHandler([](const FakeServiceServer::Request&) {
            Response silent;
            silent.kind = Response::Kind::Silent;
            return silent;
        });
        bool reported = false;
        {
            ServiceCall call(&m_network);
            QNetworkRequest request(server.url("/x"));
            request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
            QVERIFY(call.post(request, QByteArray("{}"), [&](const ServiceCall::Result&) {
                reported = true;
            }));
            QVERIFY(QTest::qWaitFor([&] { return !server.requests().isEmpty(); }));
            call.cancel();
            QVERIFY(!call.isRunning());
            RunLoop::main().advance(ServiceCall::kDefaultTimeout * 2);
        }
        QTest::qWait(0);
        QVERIFY(!reported);
    }

    void aStreamedBodyReportsItsProgress()
    {
        FakeServiceServer server;
        server.setHandler([](const FakeServiceServer::Request&) { return FakeServiceServer::json("{}"); });
        ServiceCall call(&m_network);
        QList<qint64> sent;
        call.setUploadProgress([&](qint64 done, qint64 total) {
            if (total > 0)
                sent << done;
        });
        auto body = std::make_unique<QBuffer>();
        body->setData(QByteArray(300000, 'z'));
        body->open(QIODevice::ReadOnly);
        bool done = false;
        QNetworkRequest request(server.url("/up"));
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/octet-stream"));
        QVERIFY(call.post(request, std::move(body), [&](const ServiceCall::Result& r) {
            done = r.ok;
        }));
        QVERIFY(QTest::qWaitFor([&] { return done; }));
        QCOMPARE(server.requests().value(0).body.size(), 300000);
        QVERIFY(!sent.isEmpty());
        QCOMPARE(sent.last(), 300000);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestServiceCall)

} // namespace test_ServiceCall

#include "test_ServiceCall.moc"
