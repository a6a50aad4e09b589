// Scene and template files: what loads into which objects, components and fields, how references
// settle, template instances and their "set", the message of every kind of fault, that a bad file
// leaves nothing behind, and that the committed JSON Schemas are the generated ones.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/data/DataLoader.h"
#include "platform/data/ProjectFile.h"
#include "platform/data/TemplateAsset.h"
#include "platform/engine/Application.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Scene.h"
#include "platform/physics/Layers.h"

using namespace sluice;
namespace fs = std::filesystem;

namespace {

// The log lives in a function-local static, so it outlasts each test and SetUp has to empty it.
// DataProbe's awake and start append to it as they run, so the order of the entries is the order
// of the calls.
std::vector<std::string>& events() {
    static std::vector<std::string> e;
    return e;
}
// Raised by DataProbe's constructor and lowered by its destructor, and never reset between tests.
// A check for 0 therefore also fails on a probe that an earlier test in the same run left alive.
int& liveProbes() {
    static int n = 0;
    return n;
}

enum class DataMood { Calm, Angry, Sleepy };

// A second component type that a DataProbe can point at through `partner`. It writes nothing to
// events(), so an object holding both types still gives one awake entry and one start entry.
class DataTarget final : public Component {
    SLUICE_COMPONENT(DataTarget)
public:
    // The default of 1 differs from the 5, 7 and 9 that the scene and instance tests write, so a
    // value the loader skipped would show there.
    float hp = 1;
};
// The "unknown field" case expects the exact text "(known: hp)", closing bracket included.
// Describing another field here means changing that case as well.
SLUICE_DESCRIBE(DataTarget) { d.field("hp", &DataTarget::hp); }

// A field of every kind, and a record of its lifecycle.
class DataProbe final : public Component {
    SLUICE_COMPONENT(DataProbe)
public:
    DataProbe() { ++liveProbes(); }
    ~DataProbe() override { --liveProbes(); }
    int count = 0;
    int _tries = 0;  // the game names some fields with a leading underscore
    float speed = 0;
    bool on = false;
    std::string label;
    Vec2 at;
    Vec3 at3;
    Color tint;
    SpriteRef sprite;
    SoundRef sound;
    // Holds the template's path together with the loaded asset. Loading settles both, so a name
    // with no file behind it is a fault at load time and not at the first spawn.
    TemplateRef spawn;
    DataMood mood = DataMood::Calm;
    // Written in data as a slash-separated object path, with "." for the root of a template file.
    // The path is looked up in the file that writes it, which is why the same word can mean two
    // objects in the template tests.
    Ref<SceneObject> target;
    // Written as an object path just like `target`, but it settles to the DataTarget on that
    // object. An object that exists without such a component is a fault of its own, separate from
    // a path that leads nowhere.
    Ref<DataTarget> partner;
    std::vector<Ref<SceneObject>> stops;
    std::vector<float> weights;
    // The path is taken at the moment of the call, so an entry such as "awake Holder/Trio" also
    // proves that the copy already hung under its parent when it was woken.
    void awake() override { events().push_back("awake " + object().path()); }
    void start() override { events().push_back("start " + object().path()); }
};
// The order of these lines shows in messages: the "set of an unknown field" case expects the list
// to begin "count, _tries, speed,". New fields belong further down unless that text changes too.
SLUICE_DESCRIBE(DataProbe) {
    d.field("count", &DataProbe::count);
    d.field("_tries", &DataProbe::_tries);
    d.field("speed", &DataProbe::speed);
    d.field("on", &DataProbe::on);
    d.field("label", &DataProbe::label);
    d.field("at", &DataProbe::at);
    d.field("at3", &DataProbe::at3);
    d.field("tint", &DataProbe::tint);
    d.field("sprite", &DataProbe::sprite);
    d.field("sound", &DataProbe::sound);
    d.field("spawn", &DataProbe::spawn);
    // The strings are what data files write, and the loader maps them to the enum values. Their
    // order is visible twice: in the "one of Calm, Angry, Sleepy" message and in the enum list the
    // schema test compares.
    d.enumField("mood", &DataProbe::mood, {{"Calm", DataMood::Calm}, {"Angry", DataMood::Angry}, {"Sleepy", DataMood::Sleepy}});
    d.field("target", &DataProbe::target);
    d.field("partner", &DataProbe::partner);
    d.field("stops", &DataProbe::stops);
    d.field("weights", &DataProbe::weights);
}

// Set by the build. testOnlyClasses takes this path's parent to find the tests folder, so it must
// not end in a slash: the parent_path of "x/resources/" is "x/resources", not "x".
const fs::path kRealResources = SLUICE_RESOURCE_DIR;

// A resource folder of its own per test, with the real project settings, one sprite and one sound.
class DataFiles : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp needs the six X at the end and replaces them inside the buffer it is given, so
        // this is a writable string and not a literal. The pointer it returns is that same buffer,
        // copied into base_ before `dir` goes away.
        std::string dir = (fs::temp_directory_path() / "sluice_data_XXXXXX").string();
        base_ = mkdtemp(dir.data());
        // One level below base_, which leaves room for a sibling folder that is not a resource:
        // the fault test puts its "outside" files there. The expected messages also begin with
        // "resources/", the name of this folder.
        root_ = base_ / "resources";
        Resources::setRoot(root_);
        fs::create_directories(root_);
        fs::copy_file(kRealResources / "project.json", root_ / "project.json");
        write("sprites/hero.svg", "<svg/>");
        write("sounds/click.wav", "");
        events().clear();
        Log::setEcho(false);
    }
    // Removes base_ and not just root_, so anything a test wrote beside the resource folder goes
    // too.
    void TearDown() override { fs::remove_all(base_); }
    // Makes the parent folders first, so a path like "scenes/Bad.json/x" turns Bad.json into a
    // folder, which one fault case relies on. An existing file is replaced whole. The stream is a
    // temporary that closes at the end of the statement, so the loader never meets a half-written
    // file.
    void write(const std::string& rel, const std::string& text) {
        fs::create_directories((root_ / rel).parent_path());
        std::ofstream(root_ / rel, std::ios::binary | std::ios::trunc) << text;
    }
    // The message of the DataError `load` throws.
    static std::string errorOf(const std::function<void()>& load) {
        try {
            load();
        } catch (const DataError& e) {
            // DataError alone is turned into text. Any other exception passes through and fails
            // the test, so a fault that surfaces as the wrong type is not mistaken for a good
            // message.
            return e.what();
        }
        // No expected message begins with a bracket, so a file that loads when it should not fails
        // the prefix check and prints this text as the reason.
        return "(loaded without error)";
    }

    fs::path base_, root_;
};

// For paths the test takes for granted. A missing object throws with its path, which ends the test
// there, so callers can use the reference without a null check.
SceneObject& at(Scene& s, const std::string& path) {
    SceneObject* o = s.find(path);
    if (!o) throw std::runtime_error("no object " + path);
    return *o;
}

TEST_F(DataFiles, SceneBuildsNestedObjectsFieldsAndReferences) {
    // The template has to be on disk before the scene is loaded, because the probe's "spawn" names
    // it and a missing template would make the whole scene fail.
    write("Templates/Coin.json", R"({"root": {"name": "Coin", "components": [{"type": "DataTarget"}]}})");
    // The button's references point at an object earlier in the file, at its own parent and at
    // itself, so they can settle only against the finished tree. The two objects named "Pin" do no
    // harm because no path goes through that name.
    write("scenes/Level.json", R"({
      "$schema": "../schema/scene.schema.json",
      "_note": "comments are ignored everywhere",
      "name": "Level",
      "objects": [
        {"name": "World", "tag": "Ground", "layer": "Water", "position": [1, 2], "rotation": 30,
         "scale": [2, 3], "z": -1,
         "children": [
           {"name": "Pins", "children": [{"name": "Pin"}, {"name": "Pin"}]},
           {"name": "Goal", "active": false, "components": [{"type": "DataTarget", "hp": 7}]}
         ]},
        {"name": "Canvas", "children": [{"name": "Panel", "children": [{"name": "Button", "components": [
          {"type": "DataProbe", "_why": "one field of each kind", "_tries": 2, "count": 3, "speed": 2.5, "on": true,
           "label": "go", "at": [1, -2], "at3": [1, 2, 3], "tint": "#ff000080", "sprite": "hero",
           "sound": "click", "spawn": "Templates/Coin", "mood": "Angry", "target": "World/Pins",
           "partner": "World/Goal", "stops": ["World", "Canvas/Panel", "Canvas/Panel/Button"],
           "weights": [0.5, 1]}
        ]}]}]}
      ]
    })");
    auto scene = DataLoader::loadScene("Level", 2);
    EXPECT_EQ(scene->name(), "Level");
    EXPECT_EQ(scene->buildIndex(), 2);
    ASSERT_EQ(scene->roots().size(), 2u);

    SceneObject& world = at(*scene, "World");
    EXPECT_EQ(world.tag(), "Ground");
    EXPECT_EQ(world.layer(), Layers::index("Water"));
    EXPECT_EQ(world.localPosition(), Vec2(1, 2));
    EXPECT_FLOAT_EQ(world.localRotation(), 30);
    EXPECT_EQ(world.localScale(), Vec2(2, 3));
    EXPECT_FLOAT_EQ(world.z(), -1);
    EXPECT_EQ(at(*scene, "World/Pins").childCount(), 2u);  // same-named siblings are fine unreferenced
    EXPECT_FALSE(at(*scene, "World/Goal").activeSelf());
    EXPECT_EQ(at(*scene, "Canvas").tag(), "Untagged");

    SceneObject& button = at(*scene, "Canvas/Panel/Button");
    auto* p = button.getComponent<DataProbe>();
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->count, 3);
    EXPECT_EQ(p->_tries, 2) << "a field named with an underscore is a field, not a comment";
    EXPECT_FLOAT_EQ(p->speed, 2.5f);
    EXPECT_TRUE(p->on);
    EXPECT_EQ(p->label, "go");
    EXPECT_EQ(p->at, Vec2(1, -2));
    EXPECT_EQ(p->at3, Vec3(1, 2, 3));
    EXPECT_EQ(p->tint.r, 1);
    // The colour is written "#ff000080". The last two hex digits are the alpha: 0x80 is 128, and
    // 128 / 255 is about 0.502. The first two, ff, give a red of exactly 1.
    EXPECT_NEAR(p->tint.a, 128 / 255.0f, 1e-6);
    EXPECT_EQ(p->sprite.name, "hero");
    EXPECT_EQ(p->sound.name, "click");
    EXPECT_EQ(p->spawn.path, "Templates/Coin");
    ASSERT_FALSE(p->spawn.empty());
    EXPECT_EQ(p->spawn.asset->root().name, "Coin");
    EXPECT_EQ(p->mood, DataMood::Angry);
    EXPECT_EQ(p->target.get(), &at(*scene, "World/Pins"));
    // "World/Goal" is loaded inactive, so this also shows that a reference reaches switched-off
    // objects.
    EXPECT_EQ(p->partner.get(), at(*scene, "World/Goal").getComponent<DataTarget>());
    ASSERT_EQ(p->stops.size(), 3u);
    EXPECT_EQ(p->stops[0].get(), &world);
    EXPECT_EQ(p->stops[1].get(), &at(*scene, "Canvas/Panel"));
    EXPECT_EQ(p->stops[2].get(), &button);
    EXPECT_EQ(p->weights, (std::vector<float>{0.5f, 1}));

    // Loading wakes nothing: the scene manager does once the scene is in place.
    EXPECT_TRUE(events().empty());
    EXPECT_FALSE(p->started());
}

// One template is placed plainly, through a second template, and with overrides, all in one scene.
// This shows both what an instance may change and that a change made on one instance stays off the
// others.
TEST_F(DataFiles, TemplateInstancesTakeOverridesSetsAndExtraChildren) {
    // References inside a template resolve in the template's own file; a "set" value in the file
    // that writes it.
    write("Templates/Pin.json", R"({"root": {"name": "Pin",
      "components": [{"type": "DataProbe", "speed": 1, "target": "Stick", "stops": [".", "Stick"]}],
      "children": [{"name": "Stick", "components": [{"type": "DataTarget", "hp": 5}]}]}})");
    // A template whose root is itself an instance of another. Its "set" lifts Pin's speed from 1
    // to 7, while the target, the stops and the Stick child come through from Pin unchanged.
    write("Templates/BigPin.json", R"({"root": {"template": "Templates/Pin", "name": "BigPin", "scale": [2, 2],
      "set": [{"component": "DataProbe", "field": "speed", "value": 7}]}})");
    // The scene has a root called "Stick" and so does the inside of each Pin. The shared name is
    // the point: the object a probe ends up with tells in which file its path was looked up.
    write("scenes/Level.json", R"({"name": "Level", "objects": [
      {"name": "Stick"},
      {"template": "Templates/Pin", "name": "Pin 2", "position": [3, 0], "tag": "Pin",
       "set": [{"object": "Stick", "component": "DataTarget", "field": "hp", "value": 9},
               {"component": "DataProbe", "field": "target", "value": "Stick"}],
       "children": [{"name": "Cap"}]},
      {"template": "Templates/BigPin", "set": [{"object": ".", "component": "DataProbe", "field": "target", "value": null},
                                               {"component": "DataProbe", "field": "stops", "value": ["Stick"]}]},
      {"template": "Templates/Pin"},
      {"name": "Watcher", "components": [{"type": "DataProbe", "target": "Pin 2/Stick", "partner": "Pin 2/Stick"}]}
    ]})");
    auto scene = DataLoader::loadScene("Level");
    ASSERT_EQ(scene->roots().size(), 5u);
    SceneObject& sceneStick = *scene->roots()[0];

    SceneObject& pin2 = *scene->roots()[1];
    EXPECT_EQ(pin2.name(), "Pin 2");
    EXPECT_EQ(pin2.tag(), "Pin");
    EXPECT_EQ(pin2.localPosition(), Vec2(3, 0));
    // Children written on the instance are added after the template's own, so Stick keeps index 0
    // and Cap gets index 1. Nothing the template already refers to moves.
    ASSERT_EQ(pin2.childCount(), 2u);
    EXPECT_EQ(pin2.child(1)->name(), "Cap");
    EXPECT_FLOAT_EQ(pin2.child(0)->getComponent<DataTarget>()->hp, 9);
    auto* p2 = pin2.getComponent<DataProbe>();
    // The value was written by the scene, so "Stick" is the scene's root object and not this pin's
    // child. The "object" key of a set works the other way: it is looked up inside the template,
    // which is how hp reached the child above.
    EXPECT_EQ(p2->target.get(), &sceneStick);
    ASSERT_EQ(p2->stops.size(), 2u);
    // The stops were not overridden, so "." and "Stick" keep their meaning from the template file:
    // this copy's root and this copy's child.
    EXPECT_EQ(p2->stops[0].get(), &pin2);
    EXPECT_EQ(p2->stops[1].get(), pin2.child(0));

    SceneObject& big = *scene->roots()[2];
    EXPECT_EQ(big.name(), "BigPin");
    EXPECT_EQ(big.localScale(), Vec2(2, 2));
    auto* pb = big.getComponent<DataProbe>();
    // The speed goes from 1 in Pin to 7 in BigPin's set, and the scene leaves it alone, so the
    // middle layer's value has to survive.
    EXPECT_FLOAT_EQ(pb->speed, 7);
    EXPECT_FALSE(pb->target);  // the null set here beats the template's "Stick"
    ASSERT_EQ(pb->stops.size(), 1u);  // and the list set here replaces the template's whole
    EXPECT_EQ(pb->stops[0].get(), &sceneStick);
    // The hp of 9 was set on "Pin 2" only. The 5 here shows that the instances do not share one
    // Stick.
    EXPECT_FLOAT_EQ(big.child(0)->getComponent<DataTarget>()->hp, 5);

    SceneObject& plain = *scene->roots()[3];
    EXPECT_EQ(plain.name(), "Pin");
    auto* pp = plain.getComponent<DataProbe>();
    EXPECT_FLOAT_EQ(pp->speed, 1);
    EXPECT_EQ(pp->target.get(), plain.child(0));
    EXPECT_EQ(plain.childCount(), 1u);

    // The scene reaches into an instance by the names the copy has.
    auto* watcher = scene->roots()[4]->getComponent<DataProbe>();
    // The path uses "Pin 2", the name given on the instance, and not the template's "Pin". The
    // child below it keeps its template name.
    EXPECT_EQ(watcher->target.get(), pin2.child(0));
    EXPECT_EQ(watcher->partner.get(), pin2.child(0)->getComponent<DataTarget>());

    // Copies made later from the cached template are whole and point into themselves.
    auto tpl = DataLoader::loadTemplate("Templates/BigPin");
    // Built after the scene above overrode BigPin's target with null and its stops with another
    // list. Both copies must still show the template's own values, so an override may not write
    // into the cached asset.
    auto a = DataLoader::build(*tpl.asset);
    auto b = DataLoader::build(*tpl.asset);
    for (auto* copy : {a.get(), b.get()}) {
        auto* probe = copy->getComponent<DataProbe>();
        EXPECT_EQ(copy->name(), "BigPin");
        EXPECT_FLOAT_EQ(probe->speed, 7);
        // Compared with the copy's own child. A reference left pointing into the asset or into the
        // other copy would fail for at least one of the two.
        EXPECT_EQ(probe->target.get(), copy->child(0));
        EXPECT_EQ(probe->stops[0].get(), copy);
    }
    EXPECT_TRUE(events().empty());
}

// One row of the fault table. The files are written under the resource folder, `load` is loaded,
// and the error must start with `where` and ": " and contain `problem` somewhere. Long lists in a
// message can therefore be cut short in `problem`, but `where` has to be complete.
struct ErrorCase {
    const char* what;
    std::vector<std::pair<std::string, std::string>> files;
    std::string load;   // a scene name, or a template path
    std::string where;  // the message up to the problem
    std::string problem;
};

// The name inside is fixed to "Bad", so the text must be saved as scenes/Bad.json or it trips the
// rule that a scene is named as its file. The object is the first in the list, which is why
// messages call it "[0]" when it has no name.
std::string sceneWith(const std::string& object) { return R"({"name": "Bad", "objects": [)" + object + "]}"; }

// `levels` objects named A, each the only child of the one above.
std::string nested(int levels) {
    std::string s;
    // The first loop opens an object per level and writes the innermost one closed; the second
    // closes the others. For 2 levels it gives {"name": "A", "children": [{"name": "A"}]}: one
    // opening, one leaf, one "]}".
    for (int i = 0; i < levels; ++i) s += i + 1 < levels ? R"({"name": "A", "children": [)" : R"({"name": "A"})";
    for (int i = 1; i < levels; ++i) s += "]}";
    return s;
}
// The path of the deepest object of nested(levels): 3 gives "A/A/A". The depth cases use 64,
// because the fault is reported on the last object still allowed, at its "children" key.
std::string nestedPath(int levels) {
    std::string s = "A";
    for (int i = 1; i < levels; ++i) s += "/A";
    return s;
}
// Templates/T0 holds an instance of T1, which holds one of T2, and so on.
std::vector<std::pair<std::string, std::string>> templateChain(int length) {
    std::vector<std::pair<std::string, std::string>> files;
    // A length of 3 gives T0 holding T1, T1 holding T2, and T2 a plain object, so the chain ends
    // without a missing file. With 70 files the fault is expected in T63, the 64th template
    // counted from T0.
    for (int i = 0; i < length; ++i)
        files.emplace_back("Templates/T" + std::to_string(i) + ".json",
                           i + 1 < length ? R"({"root": {"name": "T", "children": [{"template": "Templates/T)" + std::to_string(i + 1) + "\"}]}}"
                                          : std::string(R"({"root": {"name": "T"}})"));
    return files;
}

TEST_F(DataFiles, EveryFaultNamesFileObjectAndField) {
    const std::string bad = "resources/scenes/Bad.json";
    // The root has a DataProbe and Stick has no component at all. The set cases need both: a field
    // to get wrong on the root, and an object for which the message says "it has none".
    const std::string pin = R"({"root": {"name": "Pin", "components": [{"type": "DataProbe"}],
                               "children": [{"name": "Stick"}]}})";
    // What the names below that climb out of their folders would reach: each loads as it stands.
    fs::create_directories(base_ / "outside");
    // These files are valid on purpose. If they were broken or absent, a climbing name would fail
    // for that reason and the check on leaving the folder would go untested. The scene even
    // carries its climbing name, so the name rule cannot be what refuses it.
    std::ofstream(base_ / "outside" / "tpl.json") << R"({"root": {"name": "Evil"}})";
    std::ofstream(base_ / "outside" / "evil.json") << R"({"name": "../../outside/evil", "objects": []})";
    std::ofstream(base_ / "outside" / "evil.svg") << "<svg/>";
    std::ofstream(base_ / "outside" / "evil.wav") << "";
    // The same template given as an absolute path, without the extension as template names are
    // written. It covers a name that leaves the folder without any "..".
    const std::string outsideTemplate = (base_ / "outside" / "tpl").string();
    const std::vector<ErrorCase> cases = {
        {"bad JSON", {{"scenes/Bad.json", "{\"name\": \"Bad\",\n \"objects\": [\n   {\"name\": \"A\",}\n]}"}},
         "Bad", bad, "bad JSON at line 3, column 17: syntax error"},
        {"no scene file", {}, "Missing", "resources/scenes/Missing.json", "no such file"},
        {"scene named unlike its file", {{"scenes/Bad.json", R"({"name": "Other", "objects": []})"}}, "Bad",
         bad + ": key \"name\"", "the file says \"Other\"; a scene is named as its file (\"Bad\")"},
        {"unknown component", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbee"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbee", "unknown component type (did you mean DataProbe?)"},
        {"unknown field", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataTarget", "hpp": 2}]})")}},
         "Bad", bad + ": object \"A\", component DataTarget, field \"hpp\"", "unknown field (known: hp)"},
        {"wrong type",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "children": [{"name": "B", "components": [{"type": "DataProbe", "speed": "fast"}]}]})")}},
         "Bad", bad + ": object \"A/B\", component DataProbe, field \"speed\"", "expected a number, got string"},
        {"wrong type in an array",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "stops": ["A", 3]}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"stops\"", "[1]: expected an object path, got number"},
        {"unknown enum name",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "mood": "Furious"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"mood\"", "unknown name Furious (one of Calm, Angry, Sleepy)"},
        {"missing name", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "children": [{"tag": "Hero"}]})")}}, "Bad",
         bad + ": object \"A/[0]\"", "missing required key \"name\""},
        {"missing type", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"speed": 1}]})")}}, "Bad",
         bad + ": object \"A\", component [0]", "missing required key \"type\""},
        {"unknown object key", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "colour": 1})")}}, "Bad",
         bad + ": object \"A\", key \"colour\"", "unknown key (known: name, tag, layer"},
        {"bad position", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "position": [1]})")}}, "Bad",
         bad + ": object \"A\", key \"position\"", "expected [x, y], got an array of 1"},
        {"unknown layer", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "layer": "Watr"})")}}, "Bad",
         bad + ": object \"A\", key \"layer\"", "unknown layer \"Watr\" (project.json has: Default, "},
        {"unknown tag", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "tag": "Heroo"})")}}, "Bad",
         bad + ": object \"A\", key \"tag\"", "unknown tag \"Heroo\" (project.json has: Untagged, "},
        {"dangling reference",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "target": "A/Nope"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"target\"",
         "no object \"A/Nope\" in this file (nothing named \"Nope\" under \"A\")"},
        {"ambiguous reference",
         {{"scenes/Bad.json",
           sceneWith(R"({"name": "A", "children": [{"name": "B"}, {"name": "B"}], "components": [{"type": "DataProbe", "target": "A/B"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"target\"",
         "object path \"A/B\" is ambiguous (2 objects named \"B\" under \"A\")"},
        {"reference to a missing component",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "partner": "A"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"partner\"", "object A has no component of the needed kind"},
        {"missing template file (instance)", {{"scenes/Bad.json", sceneWith(R"({"template": "Templates/Nope"})")}}, "Bad",
         bad + ": object \"[0]\", key \"template\"", "no template \"Templates/Nope\" (no file resources/Templates/Nope.json)"},
        {"missing template file (field)",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "spawn": "Templates/Nope"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"spawn\"", "no template \"Templates/Nope\""},
        {"unknown sprite",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "sprite": "villain"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"sprite\"",
         "no sprite \"villain\" (no resources/sprites/villain.svg or .png)"},
        {"unknown sound",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "sound": "boom"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"sound\"", "no sound \"boom\" (no resources/sounds/boom.wav)"},
        {"template cycle",
         {{"Templates/A.json", R"({"root": {"name": "A", "children": [{"template": "Templates/B"}]}})"},
          {"Templates/B.json", R"({"root": {"name": "B", "children": [{"template": "Templates/A"}]}})"}},
         "Templates/A", "resources/Templates/B.json: object \"B/[0]\", key \"template\"",
         "template cycle: Templates/A -> Templates/B -> Templates/A (needed by resources/Templates/A.json: object \"A/[0]\", key \"template\")"},
        {"fault inside a used template",
         {{"Templates/Broken.json", R"({"root": {"name": "Broken", "components": [{"type": "DataTarget", "hp": true}]}})"},
          {"scenes/Bad.json", sceneWith(R"({"template": "Templates/Broken", "name": "Thing"})")}},
         "Bad", "resources/Templates/Broken.json: object \"Broken\", component DataTarget, field \"hp\"",
         "expected a number, got boolean (needed by resources/scenes/Bad.json: object \"Thing\", key \"template\")"},
        {"set on a missing object",
         {{"Templates/Pin.json", pin},
          {"scenes/Bad.json", sceneWith(R"({"template": "Templates/Pin", "set": [{"object": "Stik", "component": "DataTarget", "field": "hp", "value": 1}]})")}},
         "Bad", bad + ": object \"Pin\", component DataTarget, field \"hp\"",
         "set[0]: template Templates/Pin has no object \"Stik\""},
        {"set on a missing component",
         {{"Templates/Pin.json", pin},
          {"scenes/Bad.json", sceneWith(R"({"template": "Templates/Pin", "set": [{"object": "Stick", "component": "DataTarget", "field": "hp", "value": 1}]})")}},
         "Bad", bad + ": object \"Pin/Stick\", component DataTarget, field \"hp\"",
         "set[0]: the object has no component of that type (it has none)"},
        {"set of an unknown field",
         {{"Templates/Pin.json", pin},
          {"scenes/Bad.json", sceneWith(R"({"template": "Templates/Pin", "set": [{"component": "DataProbe", "field": "sped", "value": 1}]})")}},
         "Bad", bad + ": object \"Pin\", component DataProbe, field \"sped\"", "set[0]: unknown field (known: count, _tries, speed,"},
        {"set value of the wrong type",
         {{"Templates/Pin.json", pin},
          {"scenes/Bad.json", sceneWith(R"({"template": "Templates/Pin", "name": "P", "set": [{"component": "DataProbe", "field": "speed", "value": "x"}]})")}},
         "Bad", bad + ": object \"P\", component DataProbe, field \"speed\"", "expected a number, got string"},
        {"set without a value",
         {{"Templates/Pin.json", pin},
          {"scenes/Bad.json", sceneWith(R"({"template": "Templates/Pin", "set": [{"component": "DataProbe", "field": "speed"}]})")}},
         "Bad", bad + ": object \"Pin\", key \"set[0]\"", "missing required key \"value\""},
        {"template file without root", {{"Templates/Empty.json", R"({"_": "nothing"})"}}, "Templates/Empty",
         "resources/Templates/Empty.json", "missing required key \"root\""},
        {"number too large for a double", {{"scenes/Bad.json", sceneWith("{\"name\": \"A\",\n \"position\": [1e400, 0]}")}}, "Bad",
         bad, "bad JSON at line 2, column 19: number overflow parsing '1e400'"},
        {"position far out", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "position": [1e308, 0]})")}}, "Bad",
         bad + ": object \"A\", key \"position\"", "the value 1e+308 is out of range (at most 10000 either way)"},
        {"rotation far out", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "rotation": 1e30})")}}, "Bad",
         bad + ": object \"A\", key \"rotation\"", "out of range"},
        {"float field past a float", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "speed": 1e300}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"speed\"", "the value 1e+300 is too large"},
        {"point field far out", {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "at": [0, -2e4]}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"at\"", "out of range"},
        {"a folder for a scene file", {{"scenes/Bad.json/x", "{}"}}, "Bad", bad, "is a folder, not a file"},
        {"objects nested too deep", {{"scenes/Bad.json", sceneWith(nested(65))}}, "Bad",
         bad + ": object \"" + nestedPath(64) + "\", key \"children\"", "objects nested deeper than 64 levels"},
        {"objects nested deep enough to overflow the stack", {{"scenes/Bad.json", sceneWith(nested(20000))}}, "Bad",
         bad + ": object \"" + nestedPath(64) + "\", key \"children\"", "objects nested deeper than 64 levels"},
        {"a deep template placed deep",
         {{"Templates/Deep.json", "{\"root\": " + nested(64) + "}"},
          {"scenes/Bad.json", sceneWith(R"({"name": "A", "children": [{"template": "Templates/Deep", "name": "D"}]})")}},
         "Bad", bad + ": object \"A/D\", key \"template\"", "template Templates/Deep is 64 levels deep"},
        {"templates needing each other too deep", templateChain(70), "Templates/T0", "resources/Templates/T63.json: object \"T/[0]\", key \"template\"",
         "templates need each other more than 64 deep (from Templates/T0)"},
        {"template name climbing out", {{"scenes/Bad.json", sceneWith(R"({"template": "../outside/tpl"})")}}, "Bad",
         bad + ": object \"[0]\", key \"template\"", "template name \"../outside/tpl\" leads outside resources"},
        {"template name from the root", {{"scenes/Bad.json", sceneWith("{\"template\": \"" + outsideTemplate + "\"}")}}, "Bad",
         bad + ": object \"[0]\", key \"template\"", "template name \"" + outsideTemplate + "\" leads outside resources"},
        {"template field climbing out",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "spawn": "../outside/tpl"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"spawn\"", "leads outside resources"},
        {"sprite name climbing out",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "sprite": "../../outside/evil"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"sprite\"", "leads outside resources/sprites"},
        {"sound name climbing out",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "sound": "../../outside/evil"}]})")}},
         "Bad", bad + ": object \"A\", component DataProbe, field \"sound\"", "leads outside resources/sounds"},
        {"skeleton name climbing out",
         {{"scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "SkeletonAnimation", "skeleton": "../../outside/evil"}]})")}},
         "Bad", bad + ": object \"A\", component SkeletonAnimation, field \"skeleton\"", "leads outside resources/skeletons"},
        {"scene name climbing out", {{"scenes/Other.json", "{}"}}, "../../outside/evil", "resources/scenes/../../outside/evil.json",
         "the scene name \"../../outside/evil\" leads outside resources/scenes"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Template names recur between rows, and a cached template is used without looking at its
        // file again, so a row could otherwise be answered from the files of an earlier one.
        DataLoader::clearCache();
        for (auto& [rel, text] : c.files) write(rel, text);
        std::string msg = errorOf([&] {
            // rfind with position 0 tests for a prefix. Everything that does not start with
            // "Templates/" is loaded as a scene, including the climbing scene name.
            if (c.load.rfind("Templates/", 0) == 0) DataLoader::loadTemplate(c.load);
            else DataLoader::loadScene(c.load);
        });
        // The two extra characters are the ": " after the place. Including them proves that
        // nothing more stands between the place and the problem, such as a field name the row does
        // not mention.
        EXPECT_EQ(msg.substr(0, c.where.size() + 2), c.where + ": ") << msg;
        EXPECT_NE(msg.find(c.problem), std::string::npos) << msg;
        // The folders go after each row so the next one starts with its own files. This matters
        // most after the row that makes Bad.json a folder: the next row could not write a file of
        // that name. The sprites and sounds from SetUp stay.
        fs::remove_all(root_ / "scenes");
        fs::remove_all(root_ / "Templates");
    }
    // Many rows fail in a scene that asks for a DataProbe. Whatever was built before the fault
    // must have been destroyed as the exception passed.
    EXPECT_EQ(liveProbes(), 0);
}

TEST_F(DataFiles, BadFileLeavesNothingBehind) {
    write("Templates/Kept.json", R"({"root": {"name": "Kept", "components": [{"type": "DataTarget", "hp": 1}]}})");
    write("Templates/Fresh.json", R"({"root": {"name": "Fresh", "components": [{"type": "DataTarget", "hp": 1}]}})");
    // The fault is a dangling reference in the last object, after two sound probes and a template
    // that was not loaded before. The loader thus has something to clean up when it fails.
    write("scenes/Bad.json", R"({"name": "Bad", "objects": [
      {"name": "A", "components": [{"type": "DataProbe"}, {"type": "DataProbe"}]},
      {"template": "Templates/Fresh"},
      {"name": "B", "components": [{"type": "DataProbe", "target": "Nowhere"}]}
    ]})");
    DataLoader::loadTemplate("Templates/Kept");
    EXPECT_THROW(DataLoader::loadScene("Bad"), DataError);
    EXPECT_EQ(liveProbes(), 0);
    EXPECT_TRUE(events().empty());

    // A template first loaded by the failed scene went with it; one loaded before stays cached.
    write("Templates/Kept.json", R"({"root": {"name": "Kept", "components": [{"type": "DataTarget", "hp": 2}]}})");
    // Both files now say 2 on disk while they said 1 when first loaded. The value read back tells
    // the source: 1 is the cached template, 2 a fresh read.
    write("Templates/Fresh.json", R"({"root": {"name": "Fresh", "components": [{"type": "DataTarget", "hp": 2}]}})");
    // The built object is a temporary that dies at the end of this statement. That is fine because
    // hp is returned as a float by value; returning the component would leave a dangling pointer.
    auto hp = [](const std::string& path) { return DataLoader::build(*DataLoader::loadTemplate(path).asset)->getComponent<DataTarget>()->hp; };
    EXPECT_FLOAT_EQ(hp("Templates/Kept"), 1);
    EXPECT_FLOAT_EQ(hp("Templates/Fresh"), 2);
}

TEST_F(DataFiles, TemplateMayNameItselfInAField) {
    // A drop that spawns drops: a field naming the template it sits in is no cycle.
    write("Templates/Drop.json", R"({"root": {"name": "Drop", "components": [{"type": "DataProbe", "spawn": "Templates/Drop"}]}})");
    auto tpl = DataLoader::loadTemplate("Templates/Drop");
    auto copy = DataLoader::build(*tpl.asset);
    // Compares the asset pointers: the field shares the very template that was loaded and does not
    // hold a second copy. The cycle case differs in that its templates contain instances of each
    // other, which would have to be built without end.
    EXPECT_EQ(copy->getComponent<DataProbe>()->spawn.asset, tpl.asset);
}

TEST_F(DataFiles, InstalledLoaderBuildsScenesAndCopiesThatWakeWholeBeforeStarting) {
    write("scenes/Level.json", R"({"name": "Level", "objects": [{"name": "Holder"}]})");
    write("scenes/Bad.json", sceneWith(R"({"name": "A", "components": [{"type": "DataProbe", "speed": "x"}]})"));
    write("Templates/Trio.json", R"({"root": {"name": "Trio", "components": [{"type": "DataProbe", "target": "B"}],
      "children": [{"name": "A", "components": [{"type": "DataProbe"}]},
                   {"name": "B", "components": [{"type": "DataTarget"}, {"type": "DataProbe"}]}]}})");
    write("Templates/Broken.json", R"({"root": {"name": "Broken", "colour": 1}})");
    Application app;
    // Has to come before any scene is asked for. It gives the scene manager its build list and its
    // way to load by name, and the Resources calls further down go through the same loader.
    DataLoader::install(app.scenes());
    EXPECT_EQ(app.scenes().buildList(), ProjectFile::current().scenes());

    app.scenes().loadSceneNow("Level");
    ASSERT_NE(app.scenes().activeScene(), nullptr);
    SceneObject* holder = app.scenes().activeScene()->find("Holder");
    ASSERT_NE(holder, nullptr);

    // A bad scene throws and the running one stays.
    EXPECT_THROW(app.scenes().loadSceneNow("Bad"), DataError);
    EXPECT_EQ(app.scenes().activeScene()->name(), "Level");
    // Asked for while playing (a menu button), it is logged and the game goes on in the old one.
    Log::clear();
    // This only makes the request; the load happens inside the next frame. That is why the error
    // is caught and logged there, while loadSceneNow above throws straight to its caller.
    app.scenes().loadScene("Bad");
    EXPECT_NO_THROW(app.frame(1 / 60.0f));
    EXPECT_EQ(app.scenes().activeScene()->name(), "Level");
    // The same pointer as before, so the old scene was kept and not loaded a second time under the
    // same name.
    EXPECT_EQ(app.scenes().activeScene()->find("Holder"), holder);
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_EQ(Log::lines().back().rfind("Scene Bad not loaded, staying in Level: resources/scenes/Bad.json: object \"A\"", 0), 0u)
        << Log::lines().back();

    // A bad template is logged and hands out nothing.
    Log::clear();
    EXPECT_TRUE(Resources::loadTemplate("Templates/Broken").empty());
    ASSERT_FALSE(Log::lines().empty());
    EXPECT_NE(Log::lines().back().find("resources/Templates/Broken.json: object \"Broken\", key \"colour\""), std::string::npos);

    auto trio = Resources::loadTemplate("Templates/Trio");
    // The second round repeats it from the same template after the first copy was destroyed, so
    // neither the copy nor its end may have changed what the template holds.
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        events().clear();
        SceneObject* copy = Resources::instantiate(trio, holder);
        ASSERT_NE(copy, nullptr);
        EXPECT_EQ(copy->getComponent<DataProbe>()->target.get(), copy->child(1));
        // Checked before any frame has run: instantiate wakes the whole copy, parent first and
        // then the children in order, and starts nothing. By this point references are already
        // settled, so awake may use them.
        EXPECT_EQ(events(), (std::vector<std::string>{"awake Holder/Trio", "awake Holder/Trio/A", "awake Holder/Trio/B"}));
        app.frame(1 / 60.0f);
        // Three awakes plus three starts. It is an ASSERT because the loop below indexes up to 5.
        // The order among the starts is left open; what counts is that none came before the last
        // awake.
        ASSERT_EQ(events().size(), 6u);
        for (std::size_t i = 3; i < 6; ++i) EXPECT_EQ(events()[i].rfind("start ", 0), 0u) << events()[i];
        copy->destroy();
        app.frame(1 / 60.0f);
    }
}

// Component classes declared by test files: not part of the game's schema.
std::set<std::string> testOnlyClasses() {
    std::set<std::string> names;
    // The group captures the class name. It is a plain text match, so a class has to be described
    // with the macro on its own name to be found. The pattern does not match its own source line,
    // where a backslash follows the macro's name.
    std::regex describe(R"(SLUICE_DESCRIBE\((\w+)\))");
    // Looks at the .cpp files directly in the folder and not in subfolders. A test component
    // described in a header or deeper down would be taken for a game class and make the committed
    // schema look stale.
    for (auto& e : fs::directory_iterator(kRealResources.parent_path() / "tests")) {
        if (e.path().extension() != ".cpp") continue;
        std::ifstream in(e.path());
        std::stringstream s;
        s << in.rdbuf();
        // A named string is needed: the regex iterator keeps iterators into the text, and a
        // temporary would be gone before the loop body ran.
        std::string text = s.str();
        for (std::sregex_iterator it(text.begin(), text.end(), describe), end; it != end; ++it) names.insert((*it)[1]);
    }
    return names;
}

TEST(DataSchema, DescribesEveryClassFieldAndValueType) {
    // Without an argument the schema covers every registered component, the test classes included,
    // so DataProbe with its field of each kind can be checked here.
    auto files = DataLoader::schemaJson();
    ASSERT_EQ(files.size(), 2u);
    for (auto& [name, schema] : files) {
        SCOPED_TRACE(name);
        EXPECT_EQ(schema["$schema"], "https://json-schema.org/draft/2020-12/schema");
        // On a json value that is not const, [] adds a null for a missing key. A missing
        // definition therefore appears as a failed comparison below and not as an exception.
        auto& probe = schema["$defs"]["component.DataProbe"]["properties"];
        EXPECT_EQ(probe["type"]["const"], "DataProbe");
        EXPECT_EQ(probe["count"]["type"], "integer");
        EXPECT_EQ(probe["speed"]["type"], "number");
        EXPECT_EQ(probe["on"]["type"], "boolean");
        EXPECT_EQ(probe["at"]["$ref"], "#/$defs/vec2");
        EXPECT_EQ(probe["tint"]["$ref"], "#/$defs/color");
        EXPECT_EQ(probe["sprite"]["$ref"], "#/$defs/sprite");
        EXPECT_EQ(probe["target"]["$ref"], "#/$defs/objectPath");
        EXPECT_EQ(probe["partner"]["$ref"], "#/$defs/componentPath");
        EXPECT_EQ(probe["mood"]["anyOf"][0]["enum"], (nlohmann::json{"Calm", "Angry", "Sleepy"}));
        EXPECT_EQ(probe["stops"]["type"], "array");
        // This is what makes an editor flag a misspelt field, matching the loader's own "unknown
        // field" fault.
        EXPECT_EQ(schema["$defs"]["component.DataProbe"]["additionalProperties"], false);
        auto& classes = schema["$defs"]["component"]["properties"]["type"]["enum"];
        EXPECT_NE(std::find(classes.begin(), classes.end(), "DataTarget"), classes.end());
        auto& layers = schema["$defs"]["layer"]["enum"];
        EXPECT_NE(std::find(layers.begin(), layers.end(), "Water"), layers.end());
    }
}

// A designer's editor reads resources/schema; it must say what the loader accepts today.
// To write the files again: SLUICE_WRITE_SCHEMA=1 sluice_tests --gtest_filter=DataSchema.*
TEST(DataSchema, CommittedFilesAreTheGeneratedOnes) {
    auto testOnly = testOnlyClasses();
    std::vector<const ComponentInfo*> game;
    // The test program links the test components into the same registry, so they are filtered out
    // by name. Otherwise the committed files could match only this program and not the game.
    for (auto* info : ComponentRegistry::all())
        if (!testOnly.count(info->name)) game.push_back(info);
    fs::path dir = kRealResources / "schema";
    // Presence alone counts: even an empty value or "0" switches to writing. Such a run compares
    // nothing, so it says nothing about whether the files were stale.
    bool rewrite = std::getenv("SLUICE_WRITE_SCHEMA") != nullptr;
    for (auto& [name, schema] : DataLoader::schemaJson(game)) {
        SCOPED_TRACE(name);
        std::string text = DataLoader::schemaText(schema);
        if (rewrite) {
            fs::create_directories(dir);
            std::ofstream(dir / name, std::ios::binary | std::ios::trunc) << text;
            continue;
        }
        // If the file is missing the stream yields nothing, the text stays empty and the
        // comparison fails with the same advice, so a schema added later cannot go uncommitted
        // unnoticed.
        std::ifstream in(dir / name, std::ios::binary);
        std::stringstream committed;
        committed << in.rdbuf();
        // Compared byte for byte, so formatting counts as well as content. With EXPECT_TRUE a
        // failure prints the advice and not two whole schema files.
        EXPECT_TRUE(committed.str() == text)
            << "resources/schema/" << name << " is stale: run SLUICE_WRITE_SCHEMA=1 sluice_tests --gtest_filter=DataSchema.*"
            << " (or the program's --write-schema) and commit the result";
    }
}

}  // namespace
