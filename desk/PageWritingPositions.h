#pragma once
// The three writing positions of one page, in points: portrait (from the bottom of the writing
// area), landscape (from the left edge) and inverted landscape (from the right edge).
class PageWritingPositions {
public:
    static constexpr float kDefaultPortrait = 800;
    static constexpr float kDefaultLandscape = 64;

    float writingPosition = kDefaultPortrait;
    float writingPositionLanscape = kDefaultLandscape;
    float writingPositionLanscapeInverted = kDefaultLandscape;

    bool operator==(const PageWritingPositions&) const = default;
};
