#pragma once
// A client of the cloud file service for the shared session (what the screens and the export
// call `restClient`): the account's information, and uploads of a local file into a remote folder
// as a new file (never replacing one of the same name: the service picks a free name), with
// progress. Every call ends in exactly one report, has a timeout, and can be cancelled.
#include "sharing/ServiceCall.h"

#include <QObject>
#include <QString>
#include <memory>

class CloudFileSession;

class CloudFileClient : public QObject {
    Q_OBJECT
public:
    static constexpr double kTimeout = 60; // seconds without progress

    explicit CloudFileClient(CloudFileSession& session, QObject* parent = nullptr);
    ~CloudFileClient() override;

    void loadAccountInfo();
    // Uploads `fromPath` as `toFolder` + "/" + `filename`; `toFolder` "" is the top level.
    void uploadFile(const QString& filename, const QString& toFolder, const QString& fromPath);
    void cancel();

    static QString remotePath(const QString& folder, const QString& filename);
    // JSON in a header: everything outside ASCII as \uXXXX.
    static QByteArray headerJson(const QByteArray& compactJson);

signals:
    void accountInfoLoaded(const QString& displayName);
    void accountInfoFailed(const QString& error);
    void uploadProgress(double fraction);
    void fileUploaded(const QString& remotePath);
    void uploadFailed(const QString& error);

private:
    QString failure(const ServiceCall::Result& result);

    CloudFileSession& m_session;
    std::unique_ptr<ServiceCall> m_call;
};
