#pragma once
// What a life-cycle source drives: the application's state changes, and the view whose window
// events it watches (null while there is no window).
class QWidget;

class LifecycleTarget {
public:
    virtual ~LifecycleTarget() = default;
    virtual void resignActive() = 0;
    virtual void enterBackground() = 0;
    virtual void becomeActive() = 0;
    virtual QWidget* lifecycleView() const = 0;
};
