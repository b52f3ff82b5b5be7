#pragma once
// The account a tweet composer sends through: the picture(s) uploaded, then the text posted with
// them. The composer holds one for its whole life and may send again after a failure; an account
// must then post the same tweet at most once (a retry after a lost answer must not post it twice).
#include <QImage>
#include <QList>
#include <QString>
#include <functional>

class TweetAccount {
public:
    struct Outcome {
        bool sent = false;
        // The service refused the account's access token (the account must be set up again).
        bool refused = false;
        QString problem; // in words, for the log; empty when sent
    };
    using Finished = std::function<void(const Outcome& outcome)>;

    virtual ~TweetAccount() = default;
    // `finished` runs once, on the main thread, on a later turn; never after cancel(). False (and
    // `finished` not run) while a send is under way.
    virtual bool send(const QString& text, const QList<QImage>& images, Finished finished) = 0;
    virtual void cancel() = 0;
};
