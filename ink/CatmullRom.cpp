/*
 * Samples one segment of a uniform Catmull-Rom spline. CatmullRomWeight gives the cubic weight of
 * each of the four control points at t, and these weights always sum to 1. SampleCatmullRomSegment
 * adds up the weighted points at n evenly spaced values of t, and its last sample lands on p2.
 */
#include "ink/CatmullRom.h"

float CatmullRomWeight(int index, float t)
{
    const float t2 = t * t;
    const float t3 = t2 * t;
    switch (index) {
    case -2:
        return 0.5f * (-t3 + 2.0f * t2 - t);
    case -1:
        return 0.5f * (3.0f * t3 - 5.0f * t2 + 2.0f);
    case 0:
        return 0.5f * (-3.0f * t3 + 4.0f * t2 + t);
    case 1:
        return 0.5f * (t3 - t2);
    default:
        return 0;
    }
}

void SampleCatmullRomSegment(
    StrokePoint* samples, int n, StrokePoint p0, StrokePoint p1, StrokePoint p2, StrokePoint p3)
{
    if (n < 2)
        return;
    // Starting at i = 1 skips t = 0, where the weights give p1 exactly. For n = 4 the samples are
    // at t = 0.25, 0.5, 0.75 and 1. At t = 1 the weights are 0, 0, 1, 0, so the last sample is p2.
    for (int i = 1; i <= n; ++i) {
        const float t = float(i) / float(n);
        const float a = CatmullRomWeight(-2, t);
        const float b = CatmullRomWeight(-1, t);
        const float c = CatmullRomWeight(0, t);
        const float d = CatmullRomWeight(1, t);
        samples[i - 1]
            = { a * p0.x + b * p1.x + c * p2.x + d * p3.x, a * p0.y + b * p1.y + c * p2.y + d * p3.y };
    }
}
