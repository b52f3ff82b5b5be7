/*
 * Wraps every service call in send, which checks the settings, posts the encoded message through
 * the one ServiceCall, decodes the answer by the call's name and passes it to a per-call reader
 * that turns it into a typed result or an error text. Calls to the note store first derive its
 * address from the sign-in's shard id. m_signInRefused is reset at the start of each call and set
 * from the transport result or the decoded reply, so it describes the most recent call.
 */
#include "sharing/NoteServiceClient.h"

#include "sharing/ServiceCall.h"

#include <QNetworkAccessManager>
#include <QRegularExpression>

NoteServiceClient::NoteServiceClient(ServiceSettings settings, QObject* parent)
    : QObject(parent)
    , m_settings(std::move(settings))
    , m_network(std::make_unique<QNetworkAccessManager>())
    , m_call(std::make_unique<ServiceCall>(m_network.get()))
{
    // The timeout and the answer size cap apply to every call made through m_call.
    m_call->setTimeout(kTimeout);
    m_call->setMaxAnswerBytes(kMaxAnswerBytes);
}

NoteServiceClient::~NoteServiceClient() = default;

void NoteServiceClient::cancel()
{
    m_call->cancel();
}

bool NoteServiceClient::isBusy() const
{
    return m_call->isRunning();
}

void NoteServiceClient::send(const QUrl& address, const QByteArray& message, const QString& callName, Reader reader,
    std::function<void(const QString&)> failed)
{
    // The reset comes before any early return, so a configuration failure never reports a refused
    // sign-in left over from an earlier call.
    m_signInRefused = false;
    // A non-empty problem text from the settings stops the call before anything is sent; the
    // handler still gets an error.
    if (const QString problem = m_settings.noteServiceProblem(); !problem.isEmpty()) {
        failed(tr("the note service is not configured: %1").arg(problem));
        return;
    }
    QNetworkRequest request(address);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArray("application/x-thrift"));
    request.setRawHeader("Accept", "application/x-thrift");
    request.setHeader(QNetworkRequest::UserAgentHeader, m_settings.noteServiceClientName.toUtf8());
    // A failed transport result takes its sign-in flag from ServiceCall; a delivered answer takes
    // it from the decoded reply, and the reader then decides whether the reply is usable.
    const bool started = m_call->post(request, message, [this, reader, failed, callName](const ServiceCall::Result& result) {
        if (!result.ok) {
            m_signInRefused = result.signInRefused;
            failed(result.error);
            return;
        }
        const NoteServiceProtocol::Reply reply = NoteServiceProtocol::readReply(result.body, callName);
        m_signInRefused = reply.signInRefused;
        reader(reply);
    });
    // If post does not start, failed runs at once, inside this call, not later from the main loop.
    if (!started)
        failed(tr("the call %1 could not be sent to %2").arg(callName, address.host()));
}

std::optional<QUrl> NoteServiceClient::noteStore(const NoteServiceAuthResult& auth, QString* error)
{
    m_signInRefused = false;
    // The shard names a path below the configured host; nothing else may come in through it.
    static const QRegularExpression shard(QStringLiteral("^[A-Za-z0-9_-]{1,64}$"));
    // A shard such as "s1" passes; an empty one, as from a missing sign-in, or one containing '/'
    // or '.', fails, so it can only ever be a single plain path segment.
    if (!shard.match(auth.shardId).hasMatch()) {
        *error = tr("the service named no usable note store");
        return std::nullopt;
    }
    return m_settings.noteStoreAddress(auth.shardId);
}

void NoteServiceClient::checkVersion(Done<bool> done)
{
    send(m_settings.userStoreAddress(),
        NoteServiceProtocol::checkVersionCall(
            m_settings.noteServiceClientName, NoteServiceProtocol::kVersionMajor, NoteServiceProtocol::kVersionMinor),
        QStringLiteral("checkVersion"),
        [done](const NoteServiceProtocol::Reply& reply) {
            const std::optional<bool> accepted = NoteServiceProtocol::readBool(reply);
            // The reply's own error text is used when it holds one; a well-formed reply without a
            // bool result gets its own message.
            done(accepted, accepted ? QString() : (reply.ok() ? tr("the version answer could not be read") : reply.error));
        },
        [done](const QString& error) { done(std::nullopt, error); });
}

void NoteServiceClient::authenticate(const QString& username, const QString& password, Done<NoteServiceAuthResult> done)
{
    send(m_settings.userStoreAddress(),
        NoteServiceProtocol::authenticateCall(
            username, password, m_settings.noteServiceConsumerKey, m_settings.noteServiceConsumerSecret),
        QStringLiteral("authenticate"),
        [done](const NoteServiceProtocol::Reply& reply) {
            const std::optional<NoteServiceAuthResult> auth = NoteServiceProtocol::readAuthResult(reply);
            done(auth, auth ? QString() : (reply.ok() ? tr("the sign-in answer held no token") : reply.error));
        },
        [done](const QString& error) { done(std::nullopt, error); });
}

void NoteServiceClient::listNotebooks(const NoteServiceAuthResult& auth, Done<QList<NoteServiceNotebook>> done)
{
    QString error;
    const std::optional<QUrl> store = noteStore(auth, &error);
    if (!store) {
        done(std::nullopt, error);
        return;
    }
    send(*store, NoteServiceProtocol::listNotebooksCall(auth.authenticationToken), QStringLiteral("listNotebooks"),
        [done](const NoteServiceProtocol::Reply& reply) {
            const auto notebooks = NoteServiceProtocol::readNotebooks(reply);
            done(notebooks, notebooks ? QString() : (reply.ok() ? tr("the notebook list could not be read") : reply.error));
        },
        [done](const QString& failure) { done(std::nullopt, failure); });
}

void NoteServiceClient::createNotebook(const NoteServiceAuthResult& auth, const QString& name, Done<NoteServiceNotebook> done)
{
    QString error;
    const std::optional<QUrl> store = noteStore(auth, &error);
    if (!store) {
        done(std::nullopt, error);
        return;
    }
    send(*store, NoteServiceProtocol::createNotebookCall(auth.authenticationToken, name), QStringLiteral("createNotebook"),
        [done](const NoteServiceProtocol::Reply& reply) {
            // readNotebook takes the raw result value, so the reply's ok state is checked here
            // first.
            const auto notebook = reply.ok() ? NoteServiceProtocol::readNotebook(reply.result) : std::nullopt;
            done(notebook, notebook ? QString() : (reply.ok() ? tr("the new notebook could not be read") : reply.error));
        },
        [done](const QString& failure) { done(std::nullopt, failure); });
}

void NoteServiceClient::createNote(const NoteServiceAuthResult& auth, const NoteServiceNote& note, Done<bool> done)
{
    QString error;
    const std::optional<QUrl> store = noteStore(auth, &error);
    if (!store) {
        done(std::nullopt, error);
        return;
    }
    send(*store, NoteServiceProtocol::createNoteCall(auth.authenticationToken, note), QStringLiteral("createNote"),
        [done](const NoteServiceProtocol::Reply& reply) {
            // Success is just an ok reply; the result value is not read, and the error text is
            // passed on as it stands.
            done(reply.ok() ? std::optional<bool>(true) : std::nullopt, reply.error);
        },
        [done](const QString& failure) { done(std::nullopt, failure); });
}
