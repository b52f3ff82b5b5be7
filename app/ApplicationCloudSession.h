#pragma once
// The application's one cloud file session: made at start from the service settings, its token
// in the protected credential store, answering the URLs routed to the cloud service, and saying
// in the window how a link that completes outside any screen ended.
#include "app/URLHandler.h"

#include <QObject>
#include <memory>

class CloudFileSession;

class ApplicationCloudSession : public QObject, public URLHandler {
    Q_OBJECT
public:
    static constexpr const char* kTokenKey = "CloudAccessToken";

    ApplicationCloudSession();
    ~ApplicationCloudSession() override;

    bool handleOpenURL(const QUrl& url) override;
    CloudFileSession& session() { return *m_session; }

private:
    std::unique_ptr<CloudFileSession> m_session;
};
