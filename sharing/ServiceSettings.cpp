/*
 * Reads the online services' settings from a property list in the library directory and reports,
 * for each service, what is missing or unusable. read() turns the file into a map, and fromMap()
 * trims each value and parses addresses in strict mode. The problem methods then check the fields
 * each service needs and collect missing keys and refused addresses into one message, which is
 * empty when the service can be used. The note service's store addresses are built by appending
 * fixed paths to its base address.
 */
#include "sharing/ServiceSettings.h"

#include "platform/services/Paths.h"
#include "platform/services/PropertyList.h"
#include "sharing/ServiceCall.h"

#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
QString missingOrBad(const QStringList& missing, const QStringList& bad)
{
    QStringList parts;
    if (!missing.isEmpty())
        parts << QObject::tr("%1 not set in %2").arg(missing.join(QStringLiteral(", ")), ServiceSettings::filePath());
    parts << bad;
    return parts.join(QStringLiteral("; "));
}

void checkAddress(const char* key, const QUrl& address, QStringList& missing, QStringList& bad)
{
    // An empty address counts as missing, not bad, so an unset key and a mistyped one are reported
    // differently.
    if (address.isEmpty())
        missing << QString::fromLatin1(key);
    else if (const QString problem = ServiceCall::addressProblem(address); !problem.isEmpty())
        bad << QString::fromLatin1(key) + QStringLiteral(": ") + problem;
}

void checkText(const char* key, const QString& text, QStringList& missing)
{
    if (text.isEmpty())
        missing << QString::fromLatin1(key);
}

} // namespace

QUrl ServiceSettings::withPath(const QUrl& base, const QString& path)
{
    QUrl url = base;
    QString joined = base.path();
    while (joined.endsWith(QLatin1Char('/')))
        joined.chop(1);
    url.setPath(joined + path);
    return url;
}

QString ServiceSettings::filePath()
{
    return QDir(Paths::libraryDirectory()).filePath(QStringLiteral("Services.plist"));
}

ServiceSettings ServiceSettings::read()
{
    // A missing file reads as an empty map, so every setting is unset except the default redirect
    // address.
    if (!QFileInfo::exists(filePath()))
        return fromMap({});
    QString error;
    const QVariant root = PropertyList::readFile(filePath(), &error);
    // A read error is only logged; the settings still come from whatever was read, and anything
    // that is not a dictionary gives an empty map.
    if (!error.isEmpty())
        qWarning().noquote() << "inkwarden: the service settings cannot be read:" << error;
    return fromMap(root.toMap());
}

ServiceSettings ServiceSettings::fromMap(const QVariantMap& map)
{
    // Values are trimmed of surrounding whitespace, and a missing key gives "".
    auto text = [&map](const char* key) { return map.value(QString::fromLatin1(key)).toString().trimmed(); };
    auto address = [&](const char* key) {
        const QString value = text(key);
        // An empty value stays an empty QUrl, so the checks report its key as missing instead of
        // as a bad address.
        return value.isEmpty() ? QUrl() : QUrl(value, QUrl::StrictMode);
    };
    ServiceSettings s;
    s.cloudAppKey = text("CloudAppKey");
    s.cloudAppSecret = text("CloudAppSecret");
    s.cloudSignInAddress = address("CloudSignInAddress");
    s.cloudTokenAddress = address("CloudTokenAddress");
    s.cloudAPIAddress = address("CloudAPIAddress");
    s.cloudContentAddress = address("CloudContentAddress");
    s.cloudRedirectAddress = address("CloudRedirectAddress");
    // Only the redirect address has a default, and cloudProblem() does not check it.
    if (s.cloudRedirectAddress.isEmpty())
        s.cloudRedirectAddress = QUrl(QString::fromLatin1(kDefaultRedirect));
    s.noteServiceAddress = address("NoteServiceAddress");
    s.noteServiceClientName = text("NoteServiceClientName");
    s.noteServiceConsumerKey = text("NoteServiceConsumerKey");
    s.noteServiceConsumerSecret = text("NoteServiceConsumerSecret");
    s.noteServiceMarkupDTD = text("NoteServiceMarkupDTD");
    s.noteServiceWebsite = address("NoteServiceWebsite");
    s.microblogAddress = address("MicroblogAddress");
    return s;
}

QString ServiceSettings::cloudProblem() const
{
    QStringList missing, bad;
    checkText("CloudAppKey", cloudAppKey, missing);
    checkText("CloudAppSecret", cloudAppSecret, missing);
    checkAddress("CloudSignInAddress", cloudSignInAddress, missing, bad);
    checkAddress("CloudTokenAddress", cloudTokenAddress, missing, bad);
    checkAddress("CloudAPIAddress", cloudAPIAddress, missing, bad);
    checkAddress("CloudContentAddress", cloudContentAddress, missing, bad);
    return missingOrBad(missing, bad);
}

QString ServiceSettings::noteServiceProblem() const
{
    QStringList missing, bad;
    checkAddress("NoteServiceAddress", noteServiceAddress, missing, bad);
    checkText("NoteServiceClientName", noteServiceClientName, missing);
    checkText("NoteServiceConsumerKey", noteServiceConsumerKey, missing);
    checkText("NoteServiceConsumerSecret", noteServiceConsumerSecret, missing);
    checkText("NoteServiceMarkupDTD", noteServiceMarkupDTD, missing);
    // The document type address sits inside the note body between double quotes.
    if (noteServiceMarkupDTD.contains(QRegularExpression(QStringLiteral("[\"<>&\\s]"))))
        bad << QStringLiteral("NoteServiceMarkupDTD: not a plain address");
    return missingOrBad(missing, bad);
}

QString ServiceSettings::microblogProblem() const
{
    QStringList missing, bad;
    checkAddress("MicroblogAddress", microblogAddress, missing, bad);
    return missingOrBad(missing, bad);
}

QUrl ServiceSettings::userStoreAddress() const
{
    return withPath(noteServiceAddress, QStringLiteral("/edam/user"));
}

QUrl ServiceSettings::noteStoreAddress(const QString& shardId) const
{
    // The shard id is appended as it is: "s1" gives ".../edam/note/s1", and an empty id leaves the
    // path ending in "/edam/note/".
    return withPath(noteServiceAddress, QStringLiteral("/edam/note/") + shardId);
}
