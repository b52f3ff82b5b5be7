#pragma once
// Addresses, names, keys and secrets of the online services: read from the data root's
// Library/Services.plist (not committed, written by whoever installs the application), never
// built in. A service whose values are missing or unusable is not configured, and says why.
#include <QString>
#include <QUrl>
#include <QVariantMap>

class ServiceSettings {
public:
    // The cloud file service.
    QString cloudAppKey;
    QString cloudAppSecret;
    QUrl cloudSignInAddress; // the page where the user grants access
    QUrl cloudTokenAddress; // where a granted code becomes a token
    QUrl cloudAPIAddress; // account information
    QUrl cloudContentAddress; // uploads
    QUrl cloudRedirectAddress; // our URL scheme; the sign-in's answer comes back through it

    // The note service.
    QUrl noteServiceAddress; // https host; "/edam/user" and "/edam/note/<shard>" below it
    QString noteServiceClientName;
    QString noteServiceConsumerKey;
    QString noteServiceConsumerSecret;
    QString noteServiceMarkupDTD; // the address of its note markup's document type
    QUrl noteServiceWebsite;

    // The microblog service (tweets): the base of its HTTP API ("/media" and "/statuses" below it).
    QUrl microblogAddress;

    static QString filePath();
    static ServiceSettings read(); // from filePath()
    static ServiceSettings fromMap(const QVariantMap& map);

    // "" when usable, else what is missing or wrong, in words.
    QString cloudProblem() const;
    QString noteServiceProblem() const;
    QString microblogProblem() const;
    bool isCloudConfigured() const { return cloudProblem().isEmpty(); }
    bool isNoteServiceConfigured() const { return noteServiceProblem().isEmpty(); }
    bool isMicroblogConfigured() const { return microblogProblem().isEmpty(); }

    // A service address with a path below it, one "/" between them.
    static QUrl withPath(const QUrl& base, const QString& path);

    QUrl userStoreAddress() const;
    QUrl noteStoreAddress(const QString& shardId) const;

    static constexpr const char* kDefaultRedirect = "inkwarden://cloud/signed-in";
};
