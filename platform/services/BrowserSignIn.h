#pragma once
// A sign-in in the desktop's browser whose answer comes back through the application's URL
// scheme: the sign-in address is opened with a fresh random state, and an answer addressed to the
// redirect address is taken only while that request is pending and not expired, and only when it
// carries the same state. One request at a time; starting another replaces it. Main thread only.
#include <QObject>
#include <QUrl>
#include <QUrlQuery>
#include <functional>

class BrowserSignIn : public QObject {
    Q_OBJECT
public:
    // The answer's parameters (query and fragment together, without the state): a code or a
    // token, or the service's "error" when the user declined.
    using Completion = std::function<void(const QUrlQuery& answer)>;
    using Opener = std::function<bool(const QUrl& address)>;
    static constexpr double kDefaultLifetime = 600; // seconds a request waits for its answer
    static constexpr int kStateBytes = 32;

    explicit BrowserSignIn(QObject* parent = nullptr);
    ~BrowserSignIn() override;

    // The address answers come to, known before any sign-in starts, so that an answer arriving
    // while none is pending is recognised (and refused) rather than passed on. start() sets it too.
    void setRedirectAddress(const QUrl& address) { m_redirect = address; }

    // How addresses are opened: the desktop's browser (QDesktopServices) unless set.
    void setOpener(Opener opener) { m_opener = std::move(opener); }

    // Opens `signInAddress` with "state" added to its query. False (nothing pending) when the
    // browser could not be started. The completion runs once, when the right answer arrives.
    bool start(const QUrl& signInAddress, const QUrl& redirectAddress, Completion completion,
        double lifetime = kDefaultLifetime);
    void cancel();
    bool isPending() const { return m_pending; }

    // True when `url` is addressed to this sign-in's redirect address, whether it was accepted
    // or refused; false for URLs of others. Never logs the URL (it carries codes).
    bool handleOpenURL(const QUrl& url);

    static QString newState();

signals:
    // An answer to our redirect address that was not taken (wrong or missing state, nothing
    // pending, expired), with the reason in words. The pending request stays for a wrong state.
    void answerRefused(const QString& reason);

private:
    bool isAddressedToUs(const QUrl& url) const;
    void refuse(const QString& reason);

    Opener m_opener;
    QUrl m_redirect;
    QString m_state;
    Completion m_completion;
    double m_deadline = 0;
    bool m_pending = false;
};
