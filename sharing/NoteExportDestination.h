#pragma once
// Export to the note service: before any file is written it signs in with the stored user name
// and password (version check first); afterwards it looks the notebook up (the default one, or
// the one named exactly so, created when missing) and makes one note from the PDF, or one note
// per page's PNG, each with one resource, the note body and (if asked) the page's tags. A PDF of
// more than 25,000,000 bytes is refused before anything is sent. A failure stops at that page and
// says which; notes already made stay. The calls never block the screen.
#include "export/ExportServiceDestination.h"
#include "sharing/ExportDelivery.h"
#include "sharing/NoteServiceProtocol.h"
#include "sharing/ServiceSettings.h"

#include <QObject>
#include <memory>

class NoteServiceClient;

class NoteExportDestination : public QObject, public ExportServiceDestination {
    Q_OBJECT
public:
    static constexpr qint64 kMaxPDFBytes = 25000000; // a PDF must be smaller than 25,000,001 bytes

    // The data root's service settings unless given.
    explicit NoteExportDestination(std::optional<ServiceSettings> settings = std::nullopt);
    ~NoteExportDestination() override;

    void connect(ExportManager& engine, std::function<void(bool ready)> ready) override;
    void upload(ExportManager& engine, std::function<void(bool ok)> finished) override;

    void authenticate(std::function<void(bool ready)> ready, std::function<void(const QString&)> setMessage);
    void deliver(ExportDelivery delivery, std::function<void(bool ok)> finished);
    void cancel();

    static bool pdfTooLarge(qint64 bytes) { return bytes > kMaxPDFBytes; }
    const std::optional<NoteServiceAuthResult>& authResult() const { return m_auth; }

private:
    void chooseNotebook(const QList<NoteServiceNotebook>& notebooks);
    void startNotes();
    void uploadPDF();
    void uploadCurrentPage();
    void createNote(const QString& title, const QString& path, const QString& mime, std::optional<QStringList> tags,
        std::function<void()> done);
    void fail(const QString& key, const QString& error, bool atPage = false);
    void end(bool ok);

    ServiceSettings m_settings;
    std::unique_ptr<NoteServiceClient> m_client;
    std::optional<NoteServiceAuthResult> m_auth;
    NoteServiceNotebook m_notebook;
    ExportDelivery m_delivery;
    std::function<void(bool)> m_finished;
    bool m_tagExport = false;
    int m_current = 0;
};
