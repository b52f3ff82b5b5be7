#pragma once
// What the user-guide reader asks of the application above it: the closing book's portrait
// status, and the switch back to the shelf.
class UserGuideHost {
public:
    virtual ~UserGuideHost() = default;

    virtual void setAlwaysInPortraitStatus(bool alwaysInPortrait) = 0;
    // Shows the shelf, which closes the guide's book into its tile, and drops the reader.
    virtual void switchToShelfFromUserGuide() = 0;
};
