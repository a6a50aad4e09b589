#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sluice {

/// The collision layers of the project (resources/project.json: "layers", index = number, at most
/// 32) and the matrix of which layer pairs collide ("layerCollisions", applied in
/// order over an all-colliding default, "*" = every layer). Usable before any physics world
/// exists: the first look-up has the data loader read the project file under Resources::root()
/// (ProjectFile, which checks it and hands the table over).
/// The table belongs to the engine context: it outlives scene loads and physics worlds and goes
/// with the run. Change it at run time through PhysicsWorld::setLayerCollision so existing
/// contacts follow.
class Layers final {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    /// Takes the table of resources/project.json under Resources::root() unless one is loaded;
    /// throws DataError when that file is broken.
    static void ensureLoaded();
    /// Whether a table is in place.
    static bool loaded();
    /// Drops the table: the next look-up takes the project file's again.
    static void forget();
    /// Replaces names and matrix; pairs as {a, b, collide}, applied in order. `source` names the
    /// file they came from (empty when set by code: tests, tools). Throws std::runtime_error for
    /// more than 32 names or a pair naming an unknown layer; the previous table then stays.
    struct Pair {
        std::string a, b;
        bool collide;
    };
    static void set(std::vector<std::string> names, const std::vector<Pair>& collisions = {},
                    std::filesystem::path source = {});
    /// The file the table came from (empty when set by code).
    static const std::filesystem::path& source();

    /// The number of a layer name; -1 when unknown.
    static int index(std::string_view name);
    /// The name of a layer number; empty when there is none.
    static const std::string& name(int layer);
    /// Layers declared.
    static int count();
    /// Bit mask of the named layers; unknown names are left out.
    static std::uint32_t mask(std::initializer_list<std::string_view> names);
    static std::uint32_t mask(const std::vector<std::string>& names);

    /// Whether two layers collide now. Numbers outside 0..31 count as layer 0.
    static bool collides(int a, int b);
    /// Every layer that `layer` collides with, as bits.
    static std::uint32_t collisionMask(int layer);
    /// Changes one pair (both directions); numbers outside 0..31 are ignored. Prefer
    /// PhysicsWorld::setLayerCollision during play.
    static void setCollision(int a, int b, bool collide);
    /// Back to the pairs of the loaded table.
    static void restoreCollisions();
    /// Bumped by every change of the matrix.
    static unsigned matrixVersion();

    /// A layer number made safe for bit shifts (0 when out of range).
    static int clampLayer(int layer) { return layer >= 0 && layer < kMaxLayers ? layer : 0; }
};

}  // namespace sluice
