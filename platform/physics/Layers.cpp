/*
 * Holds the layer names and, as bits, which layers collide: bit b of row a stands for the pair a
 * and b, and both rows of a pair are written together, so the matrix stays symmetric. The state of
 * the engine context keeps two matrices, one as loaded and one as the game has switched it. Name
 * and pair look-ups load the table on first use, and a new table is built in full before it
 * replaces the old one. A counter rises with each change, so a physics world can tell that its
 * filters are out of date.
 */
#include "platform/physics/Layers.h"

#include <array>
#include <stdexcept>

#include "platform/data/ProjectFile.h"
#include "platform/engine/EngineContext.h"

namespace sluice {
namespace {

using Matrix = std::array<std::uint32_t, Layers::kMaxLayers>;

struct Table {
    bool loaded = false;
    std::filesystem::path source;
    std::vector<std::string> names;
    Matrix project{};  // as the table says
    Matrix now{};      // as the game switched it
    // Goes on counting through forget() and a new set(), so a reader that kept an older number
    // sees a reload as a change too.
    unsigned version = 0;
};

Table& table() { return EngineContext::current().state<Table>(); }

const Table& ready() {
    Layers::ensureLoaded();
    return table();
}

// Both numbers must lie in 0..31 for the shifts.
void setPair(Matrix& m, int a, int b, bool collide) {
    std::uint32_t bitA = 1u << a, bitB = 1u << b;
    if (collide) {
        m[a] |= bitB;
        m[b] |= bitA;
    } else {
        m[a] &= ~bitB;
        m[b] &= ~bitA;
    }
}

// An empty name matches nothing, even an empty entry in the table; of two equal names the first
// wins.
int find(const std::vector<std::string>& names, std::string_view n) {
    if (n.empty()) return -1;
    for (std::size_t i = 0; i < names.size(); ++i)
        if (names[i] == n) return static_cast<int>(i);
    return -1;
}

// Applies {a, b, collide} entries in order over an all-colliding matrix. `where(i, field)` names
// an entry's field for messages.
template <class Where>
Matrix buildMatrix(const std::vector<std::string>& names, const std::vector<Layers::Pair>& pairs, Where where) {
    Matrix m;
    m.fill(Layers::kAll);
    for (std::size_t i = 0; i < pairs.size(); ++i) {
        auto side = [&](const std::string& n, const char* field) {
            // -2 stands for every layer and stays apart from the -1 that find() gives for an
            // unknown name. Later entries overwrite earlier ones: {"*", "*", false} followed by
            // {"a", "b", true} leaves a and b as the one colliding pair.
            if (n == "*") return -2;
            int k = find(names, n);
            if (k < 0) throw std::runtime_error(where(i, field) + ": unknown layer \"" + n + "\"");
            return k;
        };
        int a = side(pairs[i].a, "a"), b = side(pairs[i].b, "b");
        for (int x = 0; x < Layers::kMaxLayers; ++x) {
            if (a != -2 && x != a) continue;
            for (int y = 0; y < Layers::kMaxLayers; ++y) {
                if (b != -2 && y != b) continue;
                setPair(m, x, y, pairs[i].collide);
            }
        }
    }
    return m;
}

void install(std::filesystem::path source, std::vector<std::string> names, const Matrix& m) {
    auto& t = table();
    t.loaded = true;
    t.source = std::move(source);
    t.names = std::move(names);
    t.project = m;
    t.now = m;
    t.version++;
}

}  // namespace

void Layers::ensureLoaded() {
    // The data loader reads the project file and hands its table over.
    if (!table().loaded) ProjectFile::current();
}

bool Layers::loaded() { return table().loaded; }

void Layers::forget() { table().loaded = false; }

void Layers::set(std::vector<std::string> names, const std::vector<Pair>& collisions,
                 std::filesystem::path source) {
    if (names.size() > kMaxLayers) throw std::runtime_error("layers: at most 32");
    // A bad pair throws here, before install() has touched the table.
    Matrix m = buildMatrix(names, collisions, [](std::size_t i, const char* field) {
        return "layerCollisions[" + std::to_string(i) + "]." + field;
    });
    install(std::move(source), std::move(names), m);
}

const std::filesystem::path& Layers::source() { return table().source; }

int Layers::index(std::string_view n) { return find(ready().names, n); }

const std::string& Layers::name(int layer) {
    static const std::string none;
    const auto& t = ready();
    return layer >= 0 && layer < static_cast<int>(t.names.size()) ? t.names[layer] : none;
}

int Layers::count() { return static_cast<int>(ready().names.size()); }

std::uint32_t Layers::mask(std::initializer_list<std::string_view> names) {
    std::uint32_t m = 0;
    for (auto n : names)
        if (int i = index(n); i >= 0) m |= 1u << i;
    return m;
}

std::uint32_t Layers::mask(const std::vector<std::string>& names) {
    std::uint32_t m = 0;
    for (auto& n : names)
        if (int i = index(n); i >= 0) m |= 1u << i;
    return m;
}

bool Layers::collides(int a, int b) { return (ready().now[clampLayer(a)] >> clampLayer(b)) & 1u; }

std::uint32_t Layers::collisionMask(int layer) { return ready().now[clampLayer(layer)]; }

void Layers::setCollision(int a, int b, bool collide) {
    ensureLoaded();
    auto& t = table();
    if (a < 0 || a >= kMaxLayers || b < 0 || b >= kMaxLayers) return;
    // Leaving early keeps the version as it is, so a repeated call costs the physics world no
    // refiltering.
    if (collides(a, b) == collide) return;
    setPair(t.now, a, b, collide);
    t.version++;
}

void Layers::restoreCollisions() {
    ensureLoaded();
    auto& t = table();
    if (t.now == t.project) return;
    t.now = t.project;
    t.version++;
}

unsigned Layers::matrixVersion() { return table().version; }

}  // namespace sluice
