#pragma once
// What the social network's client tells its session: a login ended (well, cancelled by the user,
// or failed otherwise) and a logout finished.
class SocialNetworkClientDelegate {
public:
    virtual ~SocialNetworkClientDelegate() = default;
    virtual void clientDidLogin() = 0;
    virtual void clientDidNotLogin(bool cancelled) = 0;
    virtual void clientDidLogout() = 0;
};
