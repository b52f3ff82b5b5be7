#pragma once
// `inkwarden --microblog-token`: the user's access token of the microblog service, read as one
// line from standard input (so that it shows in no process list and no shell history) and kept
// in the data root's protected credential store, where the tweet composer's account finds it.
// An empty line removes it. A token is printable ASCII without blanks (it travels in an HTTP
// header); anything else is refused and nothing is stored. The token is never echoed or logged.
#include <QString>

class QIODevice;

class MicroblogTokenIntake {
public:
    static constexpr qint64 kMaxTokenBytes = 4096;

    // The exit status (0 stored or removed, 1 refused or not stored); what happened in `report`.
    static int run(QIODevice& input, QString* report);

private:
    static bool preparePassphrase(QString* problem);
};
