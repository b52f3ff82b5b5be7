#pragma once
// The cloud file service on loopback: its token address, account information and uploads (a
// file of a name already taken gets " (1)", " (2)" ... before its extension when renaming is
// asked, else a conflict), holding the uploaded files in memory. Its sign-in page grants access
// at once (a redirect to the answer address with a code and the request's state).
#include "support/FakeServiceServer.h"

#include <QMap>

class FakeCloudService {
public:
    FakeCloudService();

    FakeServiceServer& server() { return m_server; }
    QUrl address() const { return m_server.url(); }

    QString grantedCode = "CODE-1";
    QString token = "TOKEN-1";
    QString displayName = "Ada Lovelace";
    QString expectedChallenge; // when set, the token exchange checks the verifier against it
    int failUploadNumber = 0; // the n-th upload (from 1) fails with a server error
    bool failAccount = false; // the account's information fails with a server error
    QMap<QString, QByteArray> files; // path -> bytes
    QStringList uploadOrder; // paths as stored
    QList<QVariantMap> uploadArguments;
    std::function<void(const QUrl& answer)> onGranted; // the sign-in page was asked for

private:
    FakeServiceServer::Response handle(const FakeServiceServer::Request& request);
    int m_uploads = 0;
    FakeServiceServer m_server;
};
