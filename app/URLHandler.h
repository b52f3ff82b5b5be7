#pragma once
// A receiver of incoming URLs (the social-network session, the cloud file service's client):
// answers whether it handled the URL.
#include <QUrl>

class URLHandler {
public:
    virtual ~URLHandler() = default;
    virtual bool handleOpenURL(const QUrl& url) = 0;
};
