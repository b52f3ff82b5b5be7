#pragma once
// Implicit animation of added layers. A layer whose frame, bounds, position, opacity, background
// colour, transform or other animatable property (Layer.h lists them) changes while it is in a
// window moves from its current shown value to the new one over the transaction's duration
// (0.25 s unless set), unless the open transaction disables actions. As on the platform,
// changes made outside any explicit transaction animate too, with the default duration; wrap
// them in a transaction with actions disabled to apply them at once. Transactions nest; a
// setting holds for the innermost transaction that made it and those inside it. Settings made
// outside any transaction are ignored (with a warning).
//
// Setting a layer property to the value it already has starts nothing and leaves a running
// animation alone; any other change replaces it, from the value shown at that moment.
// Layers report their changes through ViewAnimation::layerPropertyChanged(); view animation
// blocks and ViewAnimation::setAnimationsEnabled() do not govern them (instant mode does).
class Transaction {
public:
    static constexpr double kDefaultDuration = 0.25;

    static void begin();
    static void commit();
    static void setAnimationDuration(double seconds);
    static double animationDuration();
    static void setDisableActions(bool disable);
    static bool disableActions();
    static bool isOpen();
};
