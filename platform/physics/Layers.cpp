#include "platform/physics/Layers.h"

#include <array>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/data/JsonFile.h"
#include "platform/engine/Resources.h"

namespace sluice {
namespace {

using Matrix = std::array<std::uint32_t, Layers::kMaxLayers>;

struct Table {
    bool loaded = false;
    std::filesystem::path source;
    std::vector<std::string> names;
    Matrix project{};  // as the table says
    Matrix now{};      // as the game switched it
    unsigned version = 0;
};

Table& table() {
    static Table t;
    return t;
}

const Table& ready() {
    Layers::ensureLoaded();
    return table();
}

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

void Layers::load(const std::filesystem::path& file) {
    const std::string f = file.string();
    nlohmann::json j = JsonFile::read(file, f);
    if (!j.is_object()) throw std::runtime_error(f + ": expected an object at the top");
    if (!j.contains("layers")) throw std::runtime_error(f + ": layers: missing");
    const auto& jl = j["layers"];
    if (!jl.is_array()) throw std::runtime_error(f + ": layers: expected an array of names, got " + jl.type_name());
    if (jl.size() > kMaxLayers)
        throw std::runtime_error(f + ": layers: " + std::to_string(jl.size()) + " layers, at most 32");
    std::vector<std::string> names;
    for (std::size_t i = 0; i < jl.size(); ++i) {
        if (!jl[i].is_string())
            throw std::runtime_error(f + ": layers[" + std::to_string(i) + "]: expected a name, got " + jl[i].type_name());
        std::string n = jl[i].get<std::string>();
        if (!n.empty() && find(names, n) >= 0)
            throw std::runtime_error(f + ": layers[" + std::to_string(i) + "]: \"" + n + "\" appears twice");
        if (n == "*") throw std::runtime_error(f + ": layers[" + std::to_string(i) + "]: \"*\" is reserved for every layer");
        names.push_back(std::move(n));
    }

    std::vector<Pair> pairs;
    auto where = [&](std::size_t i, const char* field) {
        return f + ": layerCollisions[" + std::to_string(i) + "]" + (field ? std::string(".") + field : std::string());
    };
    if (j.contains("layerCollisions")) {
        const auto& jc = j["layerCollisions"];
        if (!jc.is_array())
            throw std::runtime_error(f + ": layerCollisions: expected an array, got " + jc.type_name());
        for (std::size_t i = 0; i < jc.size(); ++i) {
            const auto& e = jc[i];
            if (!e.is_object()) throw std::runtime_error(where(i, nullptr) + ": expected {\"a\", \"b\", \"collide\"}");
            Pair p;
            for (const char* k : {"a", "b"}) {
                if (!e.contains(k)) throw std::runtime_error(where(i, k) + ": missing");
                if (!e[k].is_string()) throw std::runtime_error(where(i, k) + ": expected a layer name, got " + e[k].type_name());
            }
            if (!e.contains("collide")) throw std::runtime_error(where(i, "collide") + ": missing");
            if (!e["collide"].is_boolean())
                throw std::runtime_error(where(i, "collide") + ": expected true or false, got " + e["collide"].type_name());
            p.a = e["a"].get<std::string>();
            p.b = e["b"].get<std::string>();
            p.collide = e["collide"].get<bool>();
            pairs.push_back(std::move(p));
        }
    }
    Matrix m = buildMatrix(names, pairs, where);
    install(file, std::move(names), m);
}

void Layers::ensureLoaded() {
    if (!table().loaded) load(Resources::root() / "project.json");
}

void Layers::set(std::vector<std::string> names, const std::vector<Pair>& collisions) {
    if (names.size() > kMaxLayers) throw std::runtime_error("layers: at most 32");
    Matrix m = buildMatrix(names, collisions, [](std::size_t i, const char* field) {
        return "layerCollisions[" + std::to_string(i) + "]." + field;
    });
    install({}, std::move(names), m);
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
