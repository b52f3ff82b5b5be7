#pragma once
// Told where the wrist-protection pointer now stands (its centre y in the marker's points).
class WristProtectionMarkerDelegate {
public:
    virtual ~WristProtectionMarkerDelegate() = default;
    virtual void wristProtectionMarkerMoved(float position) = 0;
};
