#pragma once
// The mass-and-drag smoothing filter of stroke points. Everything is computed in 32-bit floats,
// with double precision exactly where noted, so that a stroke comes out the same on every run.

// A point in GL pixels (origin bottom left), as the pipeline keeps it.
struct StrokePoint {
    float x = 0;
    float y = 0;
    bool operator==(const StrokePoint&) const = default;
};

struct StrokeFilter {
    StrokePoint position; // the filtered pen position
    StrokePoint velocity; // pixels per point event
    float speed = 0; // length of the velocity before damping
    float w0 = 1; // width factors in [0.2, 1.0]: w0 the newest, w2 the oldest
    float w1 = 1;
    float w2 = 1;

    // The state of a new stroke starting at `p`.
    void reset(StrokePoint p);
};

struct StrokeFilterConstants {
    float mass = 0.2f;
    float drag = 0.15f;
    float widthDivisor = 1.0f; // 1.2 on screens of scale above 1
};

// Feeds one raw point; returns whether the filtered position moved.
bool FilterStrokePoint(StrokeFilter& filter, StrokePoint raw, const StrokeFilterConstants& constants);
