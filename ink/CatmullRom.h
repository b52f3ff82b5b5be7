#pragma once
// The uniform Catmull-Rom spline (tension 0.5) through the filtered stroke points.
#include "ink/StrokeFilter.h"

// Weight of the control point at `index` (-2 before the segment, -1 its start, 0 its end, 1 after).
float CatmullRomWeight(int index, float t);

// Fills samples[0..n-1] with the points at t = 1/n .. 1 of the segment from p1 to p2; n >= 2,
// else nothing is filled.
void SampleCatmullRomSegment(
    StrokePoint* samples, int n, StrokePoint p0, StrokePoint p1, StrokePoint p2, StrokePoint p3);
