#pragma once
// The running instance listens on a local socket in the private runtime folder (one per data
// root, only the user may connect); a later start connects, writes one URL per line and an empty
// line, which asks to show the window, and ends. Lines that are not absolute URLs are ignored.
#include "platform/services/URLIntake.h"

#include <QObject>
#include <memory>

class QLocalServer;
class QLocalSocket;

class SingleInstanceURLIntake : public QObject, public URLIntake {
    Q_OBJECT
public:
    static constexpr const char* kSocketName = "urls";
    static constexpr int kMaxLineBytes = 8192;
    static constexpr int kConnectTimeoutMs = 2000;

    SingleInstanceURLIntake();
    ~SingleInstanceURLIntake() override;

    Role claim(const QList<QUrl>& urls, URLHandler onURL, ShowHandler onShow) override;
    QString socketPath() const;

private:
    bool forward(const QString& path, const QList<QUrl>& urls);
    void readFrom(QLocalSocket* socket);

    std::unique_ptr<QLocalServer> m_server;
    URLHandler m_onURL;
    ShowHandler m_onShow;
};
