#pragma once
// What tells the application about its life on this desktop: when it stops being the user's
// active application, goes out of sight, comes back, or must end.
class LifecycleTarget;

class LifecycleSource {
public:
    virtual ~LifecycleSource() = default;
    // Starts reporting to `target` (the application, whose window exists).
    virtual void attach(LifecycleTarget* target) = 0;
};
