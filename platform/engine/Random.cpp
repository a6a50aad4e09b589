#include "platform/engine/Random.h"

#include "platform/engine/EngineContext.h"

namespace sluice {
namespace {
struct Source {
    std::mt19937 gen{12345u};
};
std::mt19937& gen() { return EngineContext::current().state<Source>().gen; }
// The standard distributions differ between library versions; our own mapping keeps replays
// identical everywhere.
double unit() { return gen()() / 4294967295.0; }
}  // namespace

void Random::seed(std::uint32_t s) { gen().seed(s); }
float Random::value() { return static_cast<float>(unit()); }
float Random::range(float min, float max) { return static_cast<float>(min + (max - min) * unit()); }
int Random::range(int min, int max) {
    if (max <= min) return min;
    auto span = static_cast<std::uint32_t>(max - min);
    return min + static_cast<int>(gen()() % span);
}

}  // namespace sluice
