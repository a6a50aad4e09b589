#pragma once
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

namespace sluice {

/// The collision layers of the project (resources/project.json: "layers", index = number, at most
/// 32) and the process-wide matrix of which layer pairs collide ("layerCollisions", applied in
/// order over an all-colliding default, "*" = every layer). Usable before any physics world
/// exists: the first look-up loads the project file under Resources::root().
/// The matrix belongs to the process: it outlives scene loads and physics worlds. Change it at run
/// time through PhysicsWorld::setLayerCollision so existing contacts follow.
class Layers final {
public:
    static constexpr int kMaxLayers = 32;
    static constexpr std::uint32_t kAll = 0xFFFFFFFFu;

    /// Loads names and matrix from a project file; throws std::runtime_error naming the file and
    /// field. On error the previous table stays.
    static void load(const std::filesystem::path& projectFile);
    /// Loads resources/project.json under Resources::root() unless a table is already loaded.
    static void ensureLoaded();
    /// Replaces names and matrix (tests, tools); pairs as {a, b, collide}.
    struct Pair {
        std::string a, b;
        bool collide;
    };
    static void set(std::vector<std::string> names, const std::vector<Pair>& collisions = {});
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
