#pragma once
// What the animation engine needs of an animated object (a View or a Layer). Setters of
// animatable properties report each change to ViewAnimation::propertyChanged(); drawing reads
// ViewAnimation::presentationValue(), which is the model value unless an animation runs.
#include <QObject>

class Animatable {
public:
    virtual ~Animatable() = default;
    // The shown value of a property changed (an animation step): repaint.
    virtual void presentationDidChange() = 0;
    // Animations of objects outside a window complete on the next turn.
    virtual bool isInWindow() const = 0;
};
