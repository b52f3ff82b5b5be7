/*
 * Loads the social network's settings from a property list in the library directory and checks
 * each value alone. A value that is present but unusable is dropped with a warning, and a missing
 * file gives empty settings. isComplete() then tells whether the client may sign in and send
 * requests. isAcceptableAddress() is the one address rule for both loading and that check.
 */
#include "sharing/SocialNetworkSettings.h"

#include "platform/services/Paths.h"
#include "platform/services/PropertyList.h"

#include <QDebug>
#include <QDir>
#include <QHostAddress>

namespace {

QUrl addressSetting(const QVariantMap& settings, const char* key)
{
    const QString text = settings.value(QString::fromLatin1(key)).toString().trimmed();
    // An empty setting gives an empty URL without a warning.
    if (text.isEmpty())
        return {};
    const QUrl url(text, QUrl::StrictMode);
    if (SocialNetworkSettings::isAcceptableAddress(url))
        return url;
    qWarning().noquote() << QString("The setting %1 in %2 is not used: an address must be https "
                                    "(http only to this computer)")
                                .arg(QString::fromLatin1(key), SocialNetworkSettings::filePath());
    return {};
}

bool isPlainIdentifier(const QString& id)
{
    // Allowed: 1 to 64 characters of ASCII letters, digits, '-' and '.'. For example, "123456"
    // passes and "12 34" does not.
    if (id.isEmpty() || id.size() > 64)
        return false;
    for (QChar c : id) {
        if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != u'-' && c != u'.')
            return false;
    }
    return true;
}

} // namespace

QString SocialNetworkSettings::filePath()
{
    return QDir(Paths::libraryDirectory()).filePath(QString::fromLatin1(kFileName));
}

SocialNetworkSettings SocialNetworkSettings::load()
{
    SocialNetworkSettings settings;
    const QString path = filePath();
    // With no file, nothing is warned and isComplete() is false.
    if (!QFile::exists(path))
        return settings;
    QString error;
    const QVariantMap values = PropertyList::readFile(path, &error).toMap();
    // After a read error the keys are still looked up in whatever map came back.
    if (!error.isEmpty())
        qWarning().noquote() << "The service settings" << path << "cannot be read:" << error;
    const QString id = values.value(QString::fromLatin1(kAppIDKey)).toString().trimmed();
    if (isPlainIdentifier(id))
        settings.appID = id;
    else if (!id.isEmpty())
        qWarning().noquote() << "The setting" << kAppIDKey << "in" << path << "is not a plain identifier";
    settings.loginURL = addressSetting(values, kLoginURLKey);
    settings.graphURL = addressSetting(values, kGraphURLKey);
    return settings;
}

bool SocialNetworkSettings::isComplete() const
{
    return !appID.isEmpty() && isAcceptableAddress(loginURL) && isAcceptableAddress(graphURL);
}

QString SocialNetworkSettings::urlScheme() const
{
    // The identifier is lowercased, so "AbC1" gives "fbabc1".
    return QStringLiteral("fb") + appID.toLower();
}

bool SocialNetworkSettings::isAcceptableAddress(const QUrl& url)
{
    if (!url.isValid() || url.host().isEmpty() || !url.userInfo().isEmpty())
        return false;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("https"))
        return true;
    if (scheme != QLatin1String("http"))
        return false;
    const QString host = url.host().toLower();
    return host == QLatin1String("localhost") || QHostAddress(host).isLoopback();
}
