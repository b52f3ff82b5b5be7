/*
 * Fills the map that ServiceSettings::fromMap reads. The token address is the cloud address with
 * "/oauth2/token" appended, the API and content addresses are the cloud address unchanged, and the
 * note service uses notes. The sign-in address is fixed and lies under neither.
 */
#include "support/ServiceSettingsFixture.h"

#include <QVariantMap>

ServiceSettings ServiceSettingsFixture::loopback(const QUrl& cloud, const QUrl& notes)
{
    QVariantMap map;
    map["CloudAppKey"] = "appkey";
    map["CloudAppSecret"] = "appsecret";
    map["CloudSignInAddress"] = "https://accounts.example/oauth2/authorize";
    map["CloudTokenAddress"] = cloud.toString() + "/oauth2/token";
    map["CloudAPIAddress"] = cloud.toString();
    map["CloudContentAddress"] = cloud.toString();
    map["NoteServiceAddress"] = notes.toString();
    map["NoteServiceClientName"] = "Inkwarden Test";
    map["NoteServiceConsumerKey"] = "abcdefghijklmn";
    map["NoteServiceConsumerSecret"] = "0123456789abcdef";
    map["NoteServiceMarkupDTD"] = "http://xml.example/enml2.dtd";
    map["NoteServiceWebsite"] = "https://notes.example/";
    return ServiceSettings::fromMap(map);
}
