#pragma once
// The social network's sign-in answers, routed to the process's session (made on first use).
#include "app/URLHandler.h"
#include "sharing/SocialNetworkSession.h"

class SocialNetworkURLHandler : public URLHandler {
public:
    bool handleOpenURL(const QUrl& url) override { return SocialNetworkSession::shared().handleOpenURL(url); }
};
