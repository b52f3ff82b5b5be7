#include "platform/services/BrowserSignIn.h"

#include "platform/foundation/RunLoop.h"

#include <QDebug>
#include <QDesktopServices>
#include <QRandomGenerator>

namespace {
// Parameters of both the query and the fragment ("#a=1&b=2"), as services answer in either.
QUrlQuery answerParameters(const QUrl& url)
{
    QUrlQuery all(url.query(QUrl::FullyEncoded));
    const QUrlQuery fragment(url.fragment(QUrl::FullyEncoded));
    for (const auto& item : fragment.queryItems(QUrl::FullyEncoded))
        all.addQueryItem(item.first, item.second);
    return all;
}

bool sameInConstantTime(const QByteArray& a, const QByteArray& b)
{
    if (a.size() != b.size())
        return false;
    unsigned char difference = 0;
    for (qsizetype i = 0; i < a.size(); ++i)
        difference |= static_cast<unsigned char>(a[i] ^ b[i]);
    return difference == 0;
}
} // namespace

BrowserSignIn::BrowserSignIn(QObject* parent)
    : QObject(parent)
    , m_opener([](const QUrl& address) { return QDesktopServices::openUrl(address); })
{
}

BrowserSignIn::~BrowserSignIn() = default;

QString BrowserSignIn::newState()
{
    QByteArray bytes(kStateBytes, Qt::Uninitialized);
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), kStateBytes / 4);
    return QString::fromLatin1(bytes.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

bool BrowserSignIn::start(const QUrl& signInAddress, const QUrl& redirectAddress, Completion completion, double lifetime)
{
    cancel();
    const QString state = newState();
    QUrl address = signInAddress;
    QUrlQuery query(address);
    query.removeAllQueryItems(QStringLiteral("state"));
    query.addQueryItem(QStringLiteral("state"), state);
    address.setQuery(query);
    if (!m_opener || !m_opener(address)) {
        qWarning().noquote() << "inkwarden: the browser could not be started for the sign-in";
        return false;
    }
    m_redirect = redirectAddress;
    m_state = state;
    m_completion = std::move(completion);
    m_deadline = RunLoop::main().now() + lifetime;
    m_pending = true;
    return true;
}

void BrowserSignIn::cancel()
{
    m_pending = false;
    m_state.clear();
    m_completion = nullptr;
}

bool BrowserSignIn::isAddressedToUs(const QUrl& url) const
{
    return m_redirect.isValid() && url.scheme().compare(m_redirect.scheme(), Qt::CaseInsensitive) == 0
        && url.host().compare(m_redirect.host(), Qt::CaseInsensitive) == 0 && url.path() == m_redirect.path();
}

void BrowserSignIn::refuse(const QString& reason)
{
    qWarning().noquote() << "inkwarden: sign-in answer refused:" << reason;
    emit answerRefused(reason);
}

bool BrowserSignIn::handleOpenURL(const QUrl& url)
{
    if (!isAddressedToUs(url))
        return false;
    if (!m_pending) {
        refuse(tr("no sign-in was started"));
        return true;
    }
    if (RunLoop::main().now() > m_deadline) {
        cancel();
        refuse(tr("the sign-in took too long; start it again"));
        return true;
    }
    QUrlQuery parameters = answerParameters(url);
    const QString state = parameters.queryItemValue(QStringLiteral("state"), QUrl::FullyDecoded);
    if (!sameInConstantTime(state.toUtf8(), m_state.toUtf8())) {
        refuse(tr("it does not belong to the sign-in that was started"));
        return true;
    }
    parameters.removeAllQueryItems(QStringLiteral("state"));
    Completion completion = std::move(m_completion);
    cancel();
    if (completion)
        completion(parameters);
    return true;
}
