#pragma once
// The party told how a request to the social network ended: its result (the answer's JSON
// object) or why it failed. Exactly one of the two is called, on the main thread.
#include "sharing/SocialNetworkError.h"

#include <QVariantMap>

class SocialNetworkRequest;

class SocialNetworkRequestDelegate {
public:
    virtual ~SocialNetworkRequestDelegate() = default;
    virtual void requestDidLoad(SocialNetworkRequest* request, const QVariantMap& result) = 0;
    virtual void requestDidFail(SocialNetworkRequest* request, const SocialNetworkError& error) = 0;
};
