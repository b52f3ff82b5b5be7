/*
 * Tests ServiceCall, the bounded HTTP POST that the service clients use, against a
 * FakeServiceServer on loopback. run posts through start and, if asked, waits for the request to
 * reach the server and then advances the main run loop's manual clock. It then waits for the
 * single Result that the callback stores in an optional. The tests cover which addresses are
 * accepted, bad answers failing with words rather than succeeding, complete answers arriving
 * whole, same-host redirects being followed, cancelled calls staying silent, and a sign-in check
 * explaining an answer lost during an upload.
 */
#include "platform/foundation/RunLoop.h"
#include "sharing/ServiceCall.h"
#include "support/FakeServiceServer.h"
#include "support/FakeServiceServerThread.h"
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

    // Builds a canned answer; repeat is how many times the body is sent, so Chunked with "ab" and
    // 3 yields "ababab".
    static Response reply(Response::Kind kind, int status = 0, const QByteArray& body = {}, int repeat = 1)
    {
        Response response;
        response.kind = kind;
        response.status = status;
        response.body = body;
        response.repeat = repeat;
        return response;
    }

    // Posts a small JSON body, or `uploadBytes` read from a device while they are sent; `result`
    // holds the end when it comes.
    static bool start(ServiceCall& call, const QUrl& url, qint64 uploadBytes, std::optional<ServiceCall::Result>& result)
    {
        QNetworkRequest request(url);
        request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/json"));
        const auto done = [&result](const ServiceCall::Result& r) { result = r; };
        // With no upload size the body is the literal {} that tests later see on the server.
        // Otherwise a QBuffer of that many 'u' bytes is opened for reading and handed to the call,
        // which streams it.
        if (uploadBytes == 0)
            return call.post(request, QByteArray("{}"), done);
        auto device = std::make_unique<QBuffer>();
        device->setData(QByteArray(uploadBytes, 'u'));
        device->open(QIODevice::ReadOnly);
        return call.post(request, std::move(device), done);
    }

    // Returns a default-constructed Result when the post is refused or a wait runs out. advanceBy
    // moves only the manual clock set in init, so a timeout is reached without real waiting. The
    // clock moves only once the server holds the request, so the call is in flight when time
    // jumps.
    ServiceCall::Result run(FakeServiceServer& server, const QString& path = "/call", double advanceBy = 0,
        qint64 uploadBytes = 0)
    {
        ServiceCall call(&m_network);
        std::optional<ServiceCall::Result> result;
        if (!start(call, server.url(path), uploadBytes, result))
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
    // The manual clock starts at 0 so tests can jump past timeouts; cleanup returns to the system
    // clock.
    void init() { RunLoop::main().useManualClock(0); }
    void cleanup() { RunLoop::main().useSystemClock(); }

    // used means addressProblem returns an empty string: https to any host and plain http to the
    // loopback names pass, while other schemes, plain http elsewhere and a missing host do not.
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
        // The server saw the {} body that start posts.
        QCOMPARE(server.requests().value(0).body, QByteArray("{}"));
    }

    // Hostile and broken answers end the call with a failure in words, never as success.
    void badAnswersFail_data()
    {
        QTest::addColumn<Response>("answer");
        QTest::addColumn<qint64>("uploadBytes"); // the request's body read from a device while it is sent
        QTest::addColumn<double>("advanceBy");
        QTest::addColumn<QString>("said");
        using Kind = Response::Kind;
        // One 64 KiB piece, sent again and again by the unbounded answer.
        const QByteArray part(64 * 1024, 'y');
        QTest::newRow("server error") << reply(Kind::Normal, 500, "oops") << qint64(0) << 0.0 << "status 500";
        // One byte past 1 << 20, the size the complete-answers test shows is still accepted.
        QTest::newRow("declared too large") << reply(Kind::Normal, 200, QByteArray((1 << 20) + 1, 'x')) << qint64(0)
                                            << 0.0 << "larger than";
        QTest::newRow("endless answer") << reply(Kind::Unbounded, 200, part) << qint64(0) << 0.0 << "larger than";
        // The Location host differs from the server's, so the call refuses to follow it and names
        // that host in its error.
        Response elsewhere = reply(Kind::Normal, 307);
        elsewhere.headers << qMakePair(QByteArray("Location"), QByteArray("http://localhost:1/steal"));
        QTest::newRow("redirect to another host") << elsewhere << qint64(0) << 0.0 << "another host (localhost)";
        // One unit past the default timeout on the manual clock makes the silent server time out
        // at once.
        QTest::newRow("no answer within the timeout") << reply(Kind::Silent) << qint64(0)
                                                      << ServiceCall::kDefaultTimeout + 1 << "did not answer";
        QTest::newRow("connection dropped") << reply(Kind::Drop) << qint64(0) << 0.0 << "ended before the service answered";
        // Only 20 bytes are sent while the headers declare 1000, so the body ends early.
        Response cut = reply(Kind::Normal, 200, QByteArray(20, 'c'));
        cut.declaredLength = 1000;
        QTest::newRow("body cut short of its length") << cut << qint64(0) << 0.0 << "cut off";
        // Chunked framing whose closing chunk never comes.
        QTest::newRow("chunked answer without its last chunk") << reply(Kind::ChunkedCut, 200, "{\"a\":", 2) << qint64(0)
                                                               << 0.0 << "cut off";
        // A 401 reads as a request to sign in again, both for the small body and for a 100000-byte
        // streamed upload.
        QTest::newRow("refused sign-in") << reply(Kind::Normal, 401, "{}") << qint64(0) << 0.0 << "sign in again";
        QTest::newRow("refused sign-in on an upload") << reply(Kind::Normal, 401, "{}") << qint64(100000) << 0.0
                                                      << "sign in again";
    }
    void badAnswersFail()
    {
        QFETCH(Response, answer);
        QFETCH(qint64, uploadBytes);
        QFETCH(double, advanceBy);
        QFETCH(QString, said);
        FakeServiceServer server;
        server.setHandler([&](const FakeServiceServer::Request&) { return answer; });
        const ServiceCall::Result result = run(server, "/call", advanceBy, uploadBytes);
        QVERIFY(!result.ok);
        QVERIFY2(result.error.contains(said), qPrintable(result.error));
        // Asked once (Qt may send again once on a dropped connection); the other host never.
        if (answer.kind != Response::Kind::Drop)
            QCOMPARE(server.requests().size(), 1);
    }

    // The bound holds while the answer comes: Qt stops reading the socket while the part it holds
    // waits, so a server on its own thread cannot push far past the bound before the call ends
    // (a few MB sit in the system's socket buffers).
    void anOversizedAnswerIsRefusedWhileItComes()
    {
        // 1600 pieces of 64 KiB make the 100 MiB, far past the bound.
        FakeServiceServerThread server([](const FakeServiceServer::Request&) {
            return reply(Response::Kind::Chunked, 200, QByteArray(64 * 1024, 'y'), 1600); // 100 MiB
        });
        ServiceCall call(&m_network);
        std::optional<ServiceCall::Result> result;
        QVERIFY(start(call, server.url("/huge"), 0, result));
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }, 20000));
        QVERIFY2(result->error.contains("larger than"), qPrintable(result->error));
        // 32 << 20 is 32 MiB, well under the 100 MiB offered, with room for the socket buffers.
        QVERIFY2(server.bytesSent() < 32 << 20, qPrintable(QString::number(server.bytesSent())));
    }

    // Complete answers, however they are framed, arrive whole.
    void completeAnswers_data()
    {
        QTest::addColumn<Response>("answer");
        QTest::addColumn<QByteArray>("body");
        using Kind = Response::Kind;
        QTest::newRow("with its length") << reply(Kind::Normal, 200, "{\"a\":1}") << QByteArray("{\"a\":1}");
        QTest::newRow("in chunks") << reply(Kind::Chunked, 200, "ab", 3) << QByteArray("ababab");
        // 16 pieces of 64 KiB make exactly 1 << 20 bytes, the largest answer accepted, one byte
        // short of the declared-too-large row.
        QTest::newRow("in chunks up to the bound") << reply(Kind::Chunked, 200, QByteArray(64 * 1024, 'z'), 16)
                                                   << QByteArray(1 << 20, 'z');
        // A 204 with no body is a success with an empty body.
        QTest::newRow("empty, no content") << reply(Kind::Normal, 204) << QByteArray();
    }
    void completeAnswers()
    {
        QFETCH(Response, answer);
        QFETCH(QByteArray, body);
        FakeServiceServer server;
        server.setHandler([&](const FakeServiceServer::Request&) { return answer; });
        const ServiceCall::Result result = run(server);
        QVERIFY2(result.ok, qPrintable(result.error));
        QCOMPARE(result.body.size(), body.size());
        QCOMPARE(result.body, body);
    }

    // A service that refuses an upload may answer at once and close the connection while the body
    // is still being sent; Qt then loses its answer, and the sign-in check tells why.
    void anAnswerLostDuringAnUploadAsksWhetherTheSignInHolds_data()
    {
        QTest::addColumn<int>("checkStatus");
        QTest::addColumn<bool>("refused");
        QTest::addColumn<QString>("said");
        QTest::newRow("the credentials are refused") << 401 << true << "sign in again";
        QTest::newRow("the credentials still hold") << 200 << false << "ended before the service answered";
    }
    void anAnswerLostDuringAnUploadAsksWhetherTheSignInHolds()
    {
        QFETCH(int, checkStatus);
        QFETCH(bool, refused);
        QFETCH(QString, said);
        FakeServiceServer server;
        // The 4 MiB upload (4 << 20) is far above the 64 KiB figure given to the server, so the
        // refusal comes while the body is still being sent.
        server.setAnswersBeforeBodiesOf(64 * 1024);
        // Only /check answers with the row's status; every other path, the upload included, gets
        // 401.
        server.setHandler([&](const FakeServiceServer::Request& request) {
            return request.path == "/check" ? FakeServiceServer::json("{}", checkStatus) : reply(Response::Kind::Normal, 401);
        });
        ServiceCall call(&m_network);
        // The request the call makes by itself to tell a refused sign-in from a plain lost answer.
        call.setSignInCheck(QNetworkRequest(server.url("/check")));
        std::optional<ServiceCall::Result> result;
        QVERIFY(start(call, server.url("/up"), 4 << 20, result));
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }));
        QVERIFY(!result->ok);
        // signInRefused is set only when the check itself was refused.
        QCOMPARE(result->signInRefused, refused);
        QVERIFY2(result->error.contains(said), qPrintable(result->error));
        // The check runs after the upload fails, so it is the last request the server saw.
        QCOMPARE(server.requests().last().path, QByteArray("/check"));
    }

    void aRedirectOnTheSameHostIsFollowed()
    {
        FakeServiceServer server;
        // The first path redirects to another path on the same server, which the call follows.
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
        // Both the first request and the followed one reach the server.
        QCOMPARE(server.requests().size(), 2);
        QCOMPARE(server.requests()[1].path, QByteArray("/new"));
    }

    void aCancelledCallNeverReports()
    {
        FakeServiceServer server;
        // The server never answers, so only cancel can end the call.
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
            // Once cancelled the call is no longer running. Jumping the clock to twice the timeout
            // gives any timer left behind its chance to fire.
            call.cancel();
            QVERIFY(!call.isRunning());
            RunLoop::main().advance(ServiceCall::kDefaultTimeout * 2);
        }
        // The call is out of scope by now; processing pending events once lets any queued report
        // show itself.
        QTest::qWait(0);
        QVERIFY(!reported);
    }

    void aStreamedBodyReportsItsProgress()
    {
        FakeServiceServer server;
        server.setHandler([](const FakeServiceServer::Request&) { return FakeServiceServer::json("{}"); });
        ServiceCall call(&m_network);
        QList<qint64> sent;
        // Reports with a total that is not positive are left out, keeping only those that know the
        // size.
        call.setUploadProgress([&](qint64 done, qint64 total) {
            if (total > 0)
                sent << done;
        });
        std::optional<ServiceCall::Result> result;
        QVERIFY(start(call, server.url("/up"), 300000, result));
        QVERIFY(QTest::qWaitFor([&] { return result.has_value(); }));
        QVERIFY2(result->ok, qPrintable(result->error));
        QCOMPARE(server.requests().value(0).body.size(), 300000);
        QVERIFY(!sent.isEmpty());
        // The last report counts every byte of the streamed body.
        QCOMPARE(sent.last(), 300000);
    }
};

INKWARDEN_TEST_GUILESS_MAIN(TestServiceCall)

} // namespace test_ServiceCall

#include "test_ServiceCall.moc"
