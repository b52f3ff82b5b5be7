#pragma once
// Where the social network lives, from the service settings file of the data root
// (Library/Services.plist): the application identifier, the browser sign-in page and the base
// address of its HTTP API. Addresses must be https; plain http is taken for a loopback host only
// (a local test server), so a token never crosses a network in the clear.
#include <QString>
#include <QUrl>

class SocialNetworkSettings {
public:
    static constexpr const char* kFileName = "Services.plist";
    static constexpr const char* kAppIDKey = "SocialNetworkAppID";
    static constexpr const char* kLoginURLKey = "SocialNetworkLoginURL";
    static constexpr const char* kGraphURLKey = "SocialNetworkGraphURL";

    QString appID;
    QUrl loginURL;
    QUrl graphURL;

    // The settings of the current data root; missing or refused values stay empty.
    static SocialNetworkSettings load();
    static QString filePath();
    // All three set and acceptable.
    bool isComplete() const;
    // The scheme the sign-in answer comes back on: "fb" followed by the identifier.
    QString urlScheme() const;
    // https, or http to a loopback host.
    static bool isAcceptableAddress(const QUrl& url);
};
