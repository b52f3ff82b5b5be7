#pragma once
// Export to the cloud file service: the account is read before any file is written; afterwards
// the PDF goes into the configured folder, or each page's PNG into a folder named after the
// export inside it, one after the other, always as new files. A failed upload stops at that page
// and says which; what was sent stays.
#include "export/ExportServiceDestination.h"
#include "sharing/ExportDelivery.h"

#include <QObject>
#include <memory>

class CloudFileClient;
class CloudFileSession;

class CloudExportDestination : public QObject, public ExportServiceDestination {
    Q_OBJECT
public:
    // The application's session unless given.
    explicit CloudExportDestination(CloudFileSession* session = nullptr);
    ~CloudExportDestination() override;

    void connect(ExportManager& engine, std::function<void(bool ready)> ready) override;
    void upload(ExportManager& engine, std::function<void(bool ok)> finished) override;

    // The same steps for a delivery given directly.
    void checkAccount(std::function<void(bool ready)> ready, std::function<void(const QString&)> setMessage);
    void deliver(ExportDelivery delivery, std::function<void(bool ok)> finished);
    void cancel();

    // Where a PNG export's pages go: "/" + name at the top level, else folder + "/" + name.
    static QString pageFolder(const QString& dropboxFolder, const QString& exportFilename);

private:
    CloudFileClient* restClient();
    void showProgress(double fraction);
    void uploadCurrentPage();
    void end(bool ok);

    CloudFileSession* m_session;
    std::unique_ptr<CloudFileClient> m_restClient;
    ExportDelivery m_delivery;
    std::function<void(bool)> m_finished;
    QString m_folder;
    int m_current = 0;
};
