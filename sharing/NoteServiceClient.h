#pragma once
// The note service's calls (version check and sign-in on the user store; listing and creating
// notebooks and creating a note on the user's note store), each sent in the binary RPC protocol
// over HTTPS without blocking: the answer comes to the handler on the main thread, in the order
// the calls were made (one at a time). A failure, which the service's library would raise, is
// the handler's error in words; it never holds the password. Every call has a timeout and can
// be cancelled (then its handler does not run).
#include "sharing/NoteServiceProtocol.h"
#include "sharing/ServiceSettings.h"

#include <QObject>
#include <functional>
#include <memory>

class QNetworkAccessManager;
class ServiceCall;

class NoteServiceClient : public QObject {
    Q_OBJECT
public:
    static constexpr double kTimeout = 60; // seconds without progress
    static constexpr qint64 kMaxAnswerBytes = 4 << 20;

    template <class T>
    using Done = std::function<void(const std::optional<T>& result, const QString& error)>;

    explicit NoteServiceClient(ServiceSettings settings, QObject* parent = nullptr);
    ~NoteServiceClient() override;

    const ServiceSettings& settings() const { return m_settings; }

    void checkVersion(Done<bool> done); // with the client name and 1.16
    void authenticate(const QString& username, const QString& password, Done<NoteServiceAuthResult> done);
    void listNotebooks(const NoteServiceAuthResult& auth, Done<QList<NoteServiceNotebook>> done);
    void createNotebook(const NoteServiceAuthResult& auth, const QString& name, Done<NoteServiceNotebook> done);
    void createNote(const NoteServiceAuthResult& auth, const NoteServiceNote& note, Done<bool> done);
    void cancel();
    bool isBusy() const;
    // The last call failed because the service refused the user name and password or the token
    // (not for a lost connection or another error): the user must sign in again.
    bool signInRefused() const { return m_signInRefused; }

private:
    using Reader = std::function<void(const NoteServiceProtocol::Reply& reply)>;
    void send(const QUrl& address, const QByteArray& message, const QString& callName, Reader reader,
        std::function<void(const QString&)> failed);
    std::optional<QUrl> noteStore(const NoteServiceAuthResult& auth, QString* error);

    ServiceSettings m_settings;
    std::unique_ptr<QNetworkAccessManager> m_network;
    std::unique_ptr<ServiceCall> m_call;
    bool m_signInRefused = false;
};
