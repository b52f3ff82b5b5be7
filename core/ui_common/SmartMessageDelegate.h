#pragma once
class SmartMessageView;

// Told when a message box removes itself after its interval.
class SmartMessageDelegate {
public:
    virtual ~SmartMessageDelegate() = default;
    virtual void smartMessageDismissed(SmartMessageView* messageView) = 0;
};
