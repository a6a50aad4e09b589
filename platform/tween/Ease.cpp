/*
 * Pure functions that bend a tween's share of time into a share of its way, plus a lookup from a
 * name to one of them. In curves start gently, Out curves are the same shapes turned about the
 * middle, and InOut curves join two half-size pieces at t = 0.5. Apart from outElastic they do not
 * clamp t, so the caller keeps it between 0 and 1.
 */
#include "platform/tween/Ease.h"

#include <cctype>
#include <cmath>

namespace sluice::Ease {
namespace {
constexpr float kPi = 3.14159265358979f;
// The usual overshoot of the Back curves (about 10%).
constexpr float kBack = 1.70158f;
}  // namespace

float linear(float t) { return t; }
float inQuad(float t) { return t * t; }
float outQuad(float t) { return 1 - (1 - t) * (1 - t); }
float inOutQuad(float t) { return t < 0.5f ? 2 * t * t : 1 - 2 * (1 - t) * (1 - t); }
float inSine(float t) { return 1 - std::cos(t * kPi / 2); }
float outSine(float t) { return std::sin(t * kPi / 2); }
float inOutSine(float t) { return 0.5f * (1 - std::cos(kPi * t)); }
float inCubic(float t) { return t * t * t; }
float outCubic(float t) {
    float u = 1 - t;
    return 1 - u * u * u;
}
float inOutCubic(float t) {
    if (t < 0.5f) return 4 * t * t * t;
    float u = 2 - 2 * t;
    return 1 - u * u * u / 2;
}
// The bracket is negative until t passes about 0.63 (kBack / (kBack + 1)), which makes the value
// dip below 0 before it climbs.
float inBack(float t) { return t * t * ((kBack + 1) * t - kBack); }
float outBack(float t) {
    float u = t - 1;
    return 1 + u * u * ((kBack + 1) * u + kBack);
}
float inOutBack(float t) {
    const float c = kBack * 1.525f;
    if (t < 0.5f) {
        float u = 2 * t;
        return u * u * ((c + 1) * u - c) / 2;
    }
    // Both halves meet at 0.5: there u is -1, so the sum is (-(c + 1) + c + 2) / 2 = 0.5.
    float u = 2 * t - 2;
    return (u * u * ((c + 1) * u + c) + 2) / 2;
}
// Four parabolas that touch 1 at their seams. Each later one is centred by shifting t, and its
// added constant is how low that bounce dips: 0.75, 0.9375, then 0.984375.
float outBounce(float t) {
    const float n = 7.5625f, d = 2.75f;
    if (t < 1 / d) return n * t * t;
    if (t < 2 / d) {
        t -= 1.5f / d;
        return n * t * t + 0.75f;
    }
    if (t < 2.5f / d) {
        t -= 2.25f / d;
        return n * t * t + 0.9375f;
    }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}
float inBounce(float t) { return 1 - outBounce(1 - t); }
float outElastic(float t) {
    if (t <= 0) return 0;
    // Without this the fading wave would still add about 0.0005 at the end.
    if (t >= 1) return 1;
    return std::pow(2.0f, -10 * t) * std::sin((t * 10 - 0.75f) * (2 * kPi / 3)) + 1;
}

EaseFn byName(std::string_view name) {
    struct Entry {
        const char* name;
        EaseFn fn;
    };
    // Names here must be lower case, since only the caller's letters are lowered before comparing.
    static constexpr Entry kAll[] = {
        {"linear", linear},       {"inquad", inQuad},       {"outquad", outQuad},     {"inoutquad", inOutQuad},
        {"insine", inSine},       {"outsine", outSine},     {"inoutsine", inOutSine}, {"incubic", inCubic},
        {"outcubic", outCubic},   {"inoutcubic", inOutCubic}, {"inback", inBack},     {"outback", outBack},
        {"inoutback", inOutBack}, {"inbounce", inBounce},   {"outbounce", outBounce}, {"outelastic", outElastic},
    };
    for (const Entry& e : kAll) {
        std::string_view n = e.name;
        if (n.size() != name.size()) continue;
        bool same = true;
        // The cast matters: tolower is undefined for negative char values.
        for (std::size_t i = 0; i < n.size() && same; ++i)
            same = std::tolower(static_cast<unsigned char>(name[i])) == n[i];
        if (same) return e.fn;
    }
    return nullptr;
}

}  // namespace sluice::Ease
