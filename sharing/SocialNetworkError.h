#pragma once
// Why a request to the social network failed. An authorization failure (the token was refused)
// is worth one new sign-in; anything else is told to the user as it is.
#include <QString>

struct SocialNetworkError {
    enum class Kind { Authorization, Network, Server, NotConfigured };
    Kind kind = Kind::Server;
    QString message; // for the log and the user; never holds the token

    bool isAuthorization() const { return kind == Kind::Authorization; }
};
