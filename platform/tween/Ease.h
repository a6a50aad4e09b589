#pragma once
#include <string_view>

namespace sluice {

/// An easing curve: maps the share of a tween's time gone (0 to 1) to the share of its way
/// covered (0 at 0, 1 at 1; Back and Elastic overshoot in between).
using EaseFn = float (*)(float t);

/// The curves, as small pure functions of t in [0, 1].
namespace Ease {
float linear(float t);
float inQuad(float t);
/// The default of every tween that names no curve.
float outQuad(float t);
float inOutQuad(float t);
float inSine(float t);
float outSine(float t);
float inOutSine(float t);
float inCubic(float t);
float outCubic(float t);
float inOutCubic(float t);
float inBack(float t);
float outBack(float t);
float inOutBack(float t);
float inBounce(float t);
float outBounce(float t);
float outElastic(float t);

/// A curve by its name ("Linear", "OutBack", "InOutSine"; letter case ignored); nullptr when no
/// curve has that name.
EaseFn byName(std::string_view name);
}  // namespace Ease

/// The same as Ease::byName.
inline EaseFn easeByName(std::string_view name) { return Ease::byName(name); }

}  // namespace sluice
