/*
 * Serves an in-memory cloud file service behind a loopback server: the constructor routes every
 * request to handle(), which answers a sign-in page, a token exchange, the account's information
 * and uploads. The public fields are shared with the tests both ways: they set the code, token,
 * name and failure switches beforehand, and they read the stored files, their order and the upload
 * arguments afterwards. The sign-in page stores the challenge that a later token exchange is
 * checked against, so the two are meant to be visited in that order.
 */
#include "support/FakeCloudService.h"

#include <QCryptographicHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUrlQuery>

FakeCloudService::FakeCloudService()
{
    // The handler captures `this`; `m_server` is the last member declared, so it is destroyed
    // first and its handler never outlives this object.
    m_server.setHandler([this](const FakeServiceServer::Request& request) { return handle(request); });
}

FakeServiceServer::Response FakeCloudService::handle(const FakeServiceServer::Request& request)
{
    using Response = FakeServiceServer::Response;
    // Worked out first but checked only after the sign-in and token paths, which need no token;
    // with `token` "TOKEN-1" the header must be exactly "Bearer TOKEN-1".
    const bool authorized = request.headers.value("authorization") == "Bearer " + token.toUtf8();
    // Matched by prefix because the request's path carries the query string.
    if (request.method == "GET" && request.path.startsWith("/oauth2/authorize")) {
        // The page where the user grants access: granted at once, back to the redirect address.
        const QUrlQuery asked(QUrl(QString::fromUtf8(request.path)));
        // Each visit replaces the stored challenge, so only the latest sign-in counts at the token
        // exchange.
        expectedChallenge = asked.queryItemValue("code_challenge");
        // Fully decoded, so the answer address is not encoded a second time when it is rebuilt.
        QUrl back(asked.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        QUrlQuery answer;
        answer.addQueryItem("code", grantedCode);
        answer.addQueryItem("state", asked.queryItemValue("state", QUrl::FullyDecoded));
        back.setQuery(answer);
        // Receives the answer address before the redirect is returned, so a test can follow it
        // itself.
        if (onGranted)
            onGranted(back);
        Response moved;
        moved.status = 302;
        moved.headers << qMakePair(QByteArray("Location"), back.toEncoded());
        return moved;
    }
    if (request.path == "/oauth2/token") {
        const QUrlQuery form(QString::fromUtf8(request.body));
        const QString verifier = form.queryItemValue("code_verifier", QUrl::FullyDecoded);
        // The S256 challenge: the SHA-256 of the verifier in base64url without padding, the form
        // the sign-in page received.
        const QString challenge = QString::fromLatin1(
            QCryptographicHash::hash(verifier.toLatin1(), QCryptographicHash::Sha256)
                .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
        // The challenge is compared only when one was stored, so an exchange with no earlier
        // sign-in passes on the code alone.
        if (form.queryItemValue("code", QUrl::FullyDecoded) != grantedCode
            || (!expectedChallenge.isEmpty() && challenge != expectedChallenge))
            return FakeServiceServer::json("{\"error\":\"invalid_grant\"}", 400);
        return FakeServiceServer::json("{\"access_token\":\"" + token.toUtf8() + "\",\"token_type\":\"bearer\"}");
    }
    if (!authorized)
        return FakeServiceServer::json("{\"error_summary\":\"invalid_access_token/\"}", 401);
    if (request.path == "/2/users/get_current_account") {
        if (failAccount)
            return FakeServiceServer::json("{\"error_summary\":\"internal_error/\"}", 503);
        QJsonObject name;
        name.insert("display_name", displayName);
        QJsonObject account;
        account.insert("name", name);
        return FakeServiceServer::json(QJsonDocument(account).toJson(QJsonDocument::Compact));
    }
    // Every upload that reaches here is counted, conflicts included; a `failUploadNumber` of 0
    // never matches, since the first count is 1, and with 2 only the second upload fails, because
    // the count keeps growing.
    if (request.path == "/2/files/upload") {
        ++m_uploads;
        if (m_uploads == failUploadNumber)
            return FakeServiceServer::json("{\"error_summary\":\"too_many_write_operations/\"}", 503);
        // Recorded before the conflict check, so refused uploads still show in `uploadArguments`.
        const QVariantMap argument = QJsonDocument::fromJson(request.headers.value("dropbox-api-arg")).toVariant().toMap();
        uploadArguments << argument;
        QString path = argument.value("path").toString();
        if (files.contains(path)) {
            // Renamed only when renaming is asked for and the mode is "add"; any other request on
            // a taken name gets 409.
            if (!argument.value("autorename").toBool() || argument.value("mode") != "add")
                return FakeServiceServer::json("{\"error_summary\":\"path/conflict/file/\"}", 409);
            // A dot counts as the extension's start only after the last slash: "/a.b/notes" has
            // none, while a taken "/x/page.pdf" becomes "/x/page (1).pdf", then "/x/page (2).pdf".
            const qsizetype dot = path.lastIndexOf('.');
            const QString stem = dot > path.lastIndexOf('/') ? path.left(dot) : path;
            const QString extension = dot > path.lastIndexOf('/') ? path.mid(dot) : QString();
            for (int n = 1; files.contains(path); ++n)
                path = QStringLiteral("%1 (%2)%3").arg(stem).arg(n).arg(extension);
        }
        files.insert(path, request.body);
        uploadOrder << path;
        QJsonObject stored;
        stored.insert("path_display", path);
        return FakeServiceServer::json(QJsonDocument(stored).toJson(QJsonDocument::Compact));
    }
    Response missing;
    missing.status = 404;
    return missing;
}
