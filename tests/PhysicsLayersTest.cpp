/*
 * Checks the layer table: names to numbers, numbers to bit masks, and which pairs of layers
 * collide. The table is shared state reached through static calls, not part of an application, so
 * a change made in one world is still seen in the next. Tests of other tables write a project file
 * into a temporary resource root and read it from there, and broken files must raise an error
 * without disturbing the table already loaded. The last test follows the matrix through to falling
 * bodies.
 */
#include <fstream>
#include <stdexcept>

#include <unistd.h>

#include "platform/data/DataError.h"
#include "platform/data/ProjectFile.h"
#include "tests/PhysicsFixture.h"

namespace physics_test {
namespace {

namespace fs = std::filesystem;

class LayersTest : public ::testing::Test {
protected:
    // Loads a table before the test body runs; the broken-file test needs one in place to see that
    // it survives.
    LayersTest() { Layers::ensureLoaded(); }
    ~LayersTest() override {
        // `base_` stays empty in tests that never call readProject, and then there is nothing to
        // remove.
        if (!base_.empty()) fs::remove_all(base_);
    }
    // Makes `text` the project file of a resource root of its own and reads it.
    void readProject(const std::string& text) {
        if (base_.empty()) base_ = fs::temp_directory_path() / ("sluice_layers_" + std::to_string(::getpid()));
        // Each call gets its own folder, case0/resources, then case1/resources. The path has to
        // end in resources/project.json, because the expected error messages start with that.
        fs::path root = base_ / ("case" + std::to_string(cases_++)) / "resources";
        fs::create_directories(root);
        // The temporary stream closes at the end of this statement, so the whole text is on disk
        // before it is read.
        std::ofstream(root / "project.json") << text;
        Resources::setRoot(root);
        ProjectFile::current();
    }

private:
    fs::path base_;
    int cases_ = 0;
};

TEST_F(LayersTest, ProjectFileNamesAndMatrix) {
    Layers::forget();
    // Fourteen layers are numbered 0 to 13, so 14 below is the first number past the end. Unknown
    // names give -1 and numbers out of range give an empty name, without an error.
    EXPECT_EQ(Layers::count(), 14);
    EXPECT_EQ(Layers::index("Default"), 0);
    EXPECT_EQ(Layers::index("Drag"), 10);
    EXPECT_EQ(Layers::index("Ignore Raycast"), 2);
    EXPECT_EQ(Layers::index("Nope"), -1);
    EXPECT_EQ(Layers::index(""), -1);
    EXPECT_EQ(Layers::name(12), "Drop");
    EXPECT_EQ(Layers::name(14), "");
    EXPECT_EQ(Layers::name(-1), "");
    // Each layer sets the bit of its number: 5 and 10 give 32 + 1024 = 1056. An unknown name adds
    // no bit, so the next mask is just 32.
    EXPECT_EQ(Layers::mask({"Static", "Drag"}), (1u << 5) | (1u << 10));
    EXPECT_EQ(Layers::mask({"Static", "Nope"}), 1u << 5);
    EXPECT_EQ(Layers::mask(std::vector<std::string>{"Hero", "Lava"}), (1u << 6) | (1u << 8));
    // Drag and UI collide with nothing, themselves included; the rest with everything else.
    for (int l = 0; l < Layers::kMaxLayers; ++l) {
        // The loop covers undeclared layer numbers too. Drag is passed first and UI second, so
        // both argument positions are tried.
        EXPECT_FALSE(Layers::collides(Layers::index("Drag"), l));
        EXPECT_FALSE(Layers::collides(l, Layers::index("UI")));
    }
    EXPECT_TRUE(Layers::collides(Layers::index("Hero"), Layers::index("Lava")));
    EXPECT_TRUE(Layers::collides(Layers::index("Drop"), Layers::index("Drop")));
    // All bits are set but 10 (Drag) and 4 (UI), which is 0xFFFFFBEF; the bits of undeclared
    // layers stay set.
    EXPECT_EQ(Layers::collisionMask(Layers::index("Drop")), ~((1u << 10) | (1u << 4)));
}

// A later pair overrides an earlier one. The first clears the whole matrix, the second turns A-B
// back on in both directions, the third turns on C with everything, and the last takes C-C out
// again. A-A is touched by the first pair alone and stays off.
TEST_F(LayersTest, PairsApplyInOrderOverAllColliding) {
    readProject(R"({"layers": ["A", "B", "C"], "layerCollisions": [
        {"a": "*", "b": "*", "collide": false},
        {"a": "A", "b": "B", "collide": true},
        {"a": "C", "b": "*", "collide": true},
        {"a": "C", "b": "C", "collide": false}]})");
    EXPECT_TRUE(Layers::collides(0, 1));
    EXPECT_TRUE(Layers::collides(1, 0));
    EXPECT_FALSE(Layers::collides(0, 0));
    EXPECT_TRUE(Layers::collides(2, 0));
    EXPECT_TRUE(Layers::collides(1, 2));
    EXPECT_FALSE(Layers::collides(2, 2));
    EXPECT_TRUE(Layers::collides(2, 31));  // "*" reaches undeclared numbers too
}

TEST_F(LayersTest, BrokenProjectFilesNameTheFileAndField) {
    std::string many = R"({"layers": [)";
    // Names L0 to L32, one more than the limit of 32; all but the first are preceded by a comma.
    for (int i = 0; i < 33; ++i) many += (i ? ",\"L" : "\"L") + std::to_string(i) + "\"";
    many += "]}";
    struct Case {
        std::string text;
        const char* message;  // after "resources/project.json: "
    };
    // An empty layer name may be declared but not used in a pair, hence the unknown layer "" case.
    // In the last case 1e400 is too large for a double, and column 34 is the final character of
    // that number.
    const Case cases[] = {
        {R"([])", "expected an object at the top"},
        {R"({"tags": []})", "key \"layers\": missing"},
        {R"({"layers": "Default"})", "key \"layers\": expected an array of names, got string"},
        {many, "key \"layers\": 33 layers, at most 32"},
        {R"({"layers": ["A", 3]})", "key \"layers[1]\": expected a name, got number"},
        {R"({"layers": ["A", "B", "A"]})", "key \"layers[2]\": \"A\" appears twice"},
        {R"({"layers": ["A", "*"]})", "key \"layers[1]\": \"*\" is reserved for every layer"},
        {R"({"layers": ["A"], "layerCollisions": {}})", "key \"layerCollisions\": expected an array, got object"},
        {R"({"layers": ["A"], "layerCollisions": [3]})", "key \"layerCollisions[0]\": expected {"},
        {R"({"layers": ["A"], "layerCollisions": [{"a": "A", "collide": false}]})",
         "key \"layerCollisions[0].b\": missing"},
        {R"({"layers": ["A"], "layerCollisions": [{"a": "A", "b": "Lava", "collide": false}]})",
         "key \"layerCollisions[0].b\": unknown layer \"Lava\""},
        {R"({"layers": ["A", ""], "layerCollisions": [{"a": "", "b": "A", "collide": false}]})",
         "key \"layerCollisions[0].a\": unknown layer \"\""},
        {R"({"layers": ["A"], "layerCollisions": [{"a": "A", "b": "A", "collide": "no"}]})",
         "key \"layerCollisions[0].collide\": expected true or false, got string"},
        {R"({"layers": [)", "bad JSON at line 1"},
        {R"({"layers": ["A"], "gravity": 1e400})", "bad JSON at line 1, column 34: number overflow"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        try {
            readProject(c.text);
            ADD_FAILURE() << "loaded";
        } catch (const DataError& e) {
            // rfind from position 0 can only match at the start, so this is a prefix test: an
            // expected message may stop early, as "expected {" does.
            EXPECT_EQ(std::string(e.what()).rfind(std::string("resources/project.json: ") + c.message, 0), 0u) << e.what();
        }
        // None of the broken texts declares Drag, so a partly replaced table would give -1 here.
        EXPECT_EQ(Layers::index("Drag"), 10);  // the table in use stays
    }
}

TEST_F(LayersTest, TheMatrixOutlivesTheWorldUntilRestored) {
    {
        Application app;
        auto& world = app.addModule(std::make_unique<PhysicsWorld>());
        world.ignoreLayerCollision("Hero", "Lava");
        // Set as Hero-Lava and asked as Lava-Hero: ignoring a pair works both ways.
        EXPECT_FALSE(Layers::collides(Layers::index("Lava"), Layers::index("Hero")));
    }
    Application app;
    // This world never ignored any pair itself; the setting comes from the one destroyed above.
    auto& world = app.addModule(std::make_unique<PhysicsWorld>());
    Scene& scene = app.scenes().createScene("Next");
    auto place = [&](const char* name, const char* layer, Vec2 at, bool body) {
        SceneObject* o = scene.addRoot(std::make_unique<SceneObject>(name));
        o->setLayer(Layers::index(layer));
        o->setPosition(at);
        o->wakeTree();
        if (body) o->addComponent<Rigidbody>();
        // Boxes are 0.5 high, so the lava's top is at 0.25 and a hero resting on it has its centre
        // at 0.25 + 0.25 = 0.5.
        o->addComponent<BoxCollider>()->setSize({4, 0.5f});
        return o;
    };
    place("Lava", "Lava", {0, 0}, false);
    SceneObject* hero = place("Hero", "Hero", {0, 1}, true);
    for (int i = 0; i < 60; ++i) app.frame(1 / 60.0f);
    EXPECT_LT(hero->position().y, -1.0f);  // fell through

    Layers::restoreCollisions();  // what a level load does
    EXPECT_TRUE(world.layersCollide(Layers::index("Hero"), Layers::index("Lava")));
    // The first hero is already below -1 by now, so it is not in the way of this one.
    SceneObject* second = place("Hero2", "Hero", {0, 1}, true);
    for (int i = 0; i < 60; ++i) app.frame(1 / 60.0f);
    EXPECT_NEAR(second->position().y, 0.5f, 0.03f);  // rests on it
}

}  // namespace
}  // namespace physics_test
