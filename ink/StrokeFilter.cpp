/*
 * Pulls the filtered position toward each raw point through a carried, damped velocity, and shifts
 * a speed-based width factor into w0.
 */
#include "ink/StrokeFilter.h"

#include <cmath>

void StrokeFilter::reset(StrokePoint p)
{
    position = p;
    velocity = {};
    speed = 0;
    w0 = w1 = w2 = 1.0f;
}

bool FilterStrokePoint(StrokeFilter& f, StrokePoint raw, const StrokeFilterConstants& c)
{
    const float dx = raw.x - f.position.x;
    const float dy = raw.y - f.position.y;
    const float distance = std::sqrt(dx * dx + dy * dy);
    if (double(distance) < 1e-6)
        return false;

    // With mass 0.2 this is 0.8 + 1.0 = 1.8, so the velocity gains 1/1.8 of the offset.
    const float mass = float((1.0 - double(c.mass)) + 5.0 * double(c.mass));
    f.velocity.x += dx / mass;
    f.velocity.y += dy / mass;

    f.speed = std::sqrt(f.velocity.x * f.velocity.x + f.velocity.y * f.velocity.y);
    if (double(f.speed) < 1e-6)
        return false;

    // A faster pen gives a thinner stamp: w0 = 1 - v, with v capped at 0.8, keeps w0 within [0.2,
    // 1].
    float v = f.speed * float(0.006 / double(c.widthDivisor));
    if (v > 0.8f)
        v = 0.8f;
    f.w2 = f.w1;
    f.w1 = f.w0;
    f.w0 = 1.0f - v;

    // With drag 0.15 this is 1 - 20 * 0.0225 = 0.55.
    const float damping = 1.0f - 20.0f * c.drag * c.drag;
    f.velocity.x = float(double(f.velocity.x) * double(damping));
    f.velocity.y = float(double(f.velocity.y) * double(damping));

    f.position.x += f.velocity.x;
    f.position.y += f.velocity.y;
    return true;
}
