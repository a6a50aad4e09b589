// The hints of every mission that has them, played along its winning replay: one hint at a time,
// and before each move of the solution the hint showing sits in the grab area of the control that
// move touches, its arrow the way that control goes.
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ScriptsContainer/Removeable_Stick.h"
#include "ScriptsContainer/Slideable_Stick.h"
#include "ScriptsContainer/Tuts/ActionTutScript.h"
#include "ScriptsContainer/Tuts/SequenceTutScript.h"
#include "ScriptsContainer/Tuts/TouchTutScript.h"
#include "app/Options.h"
#include "app/Runner.h"
#include "platform/engine/Application.h"
#include "platform/engine/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"

namespace fs = std::filesystem;
using namespace sluice;

namespace {

const fs::path kResources = SLUICE_RESOURCE_DIR;

/// Missions on the shelf whose level has a hint in it and that ship a winning replay.
std::vector<int> missionsWithHints() {
    std::vector<int> out;
    std::regex level(R"(Mission (\d+)\.json)");
    for (const auto& e : fs::directory_iterator(kResources / "Missions")) {
        std::smatch m;
        std::string name = e.path().filename().string();
        if (!std::regex_match(name, m, level)) continue;
        std::ifstream in(e.path());
        std::string text((std::istreambuf_iterator<char>(in)), {});
        if (text.find("Templates/Tut_") == std::string::npos) continue;
        int n = std::stoi(m[1]);
        if (fs::is_regular_file(kResources / "replays" / ("mission_" + std::to_string(n) + "_win.json"))) out.push_back(n);
    }
    std::sort(out.begin(), out.end());
    return out;
}

struct Move {
    float at;
    Vec2 point;                // where the finger goes down
    std::optional<Vec2> way;   // a swipe's direction
};

std::vector<Move> movesOf(int n) {
    std::ifstream in(kResources / "replays" / ("mission_" + std::to_string(n) + "_win.json"));
    nlohmann::json replay = nlohmann::json::parse(in);
    std::vector<Move> moves;
    auto world = [](const nlohmann::json& p) { return Vec2{p.at("world")[0].get<float>(), p.at("world")[1].get<float>()}; };
    for (const auto& a : replay.at("actions")) {
        if (a.contains("swipe")) {
            Vec2 from = world(a["swipe"]["from"]), to = world(a["swipe"]["to"]);
            moves.push_back({a["at"].get<float>(), from, (to - from).normalized()});
        } else if (a.contains("tap")) {
            moves.push_back({a["at"].get<float>(), world(a["tap"]), std::nullopt});
        }
    }
    return moves;
}

std::vector<SceneObject*> shownHints() {
    std::vector<SceneObject*> out;
    auto& scenes = Application::current().scenes();
    for (auto* h : scenes.findComponents<ActionTutScript>()) out.push_back(&h->object());
    for (auto* h : scenes.findComponents<TouchTutScript>()) out.push_back(&h->object());
    return out;
}

/// The control a finger at `p` takes hold of: a pin's grab area, a bar's part or a rope piece.
Collider* controlAt(Vec2 p) {
    return PhysicsWorld::current().overlapPoint(p, Layers::mask({"Drag", "Ignore Raycast", "Rope"}));
}

Vec2 arrowWay(SceneObject& hint) {
    SceneObject* arrow = hint.childByName("Arrow");
    return arrow ? Vec2{1, 0}.rotated(arrow->rotation()) : Vec2{};
}

class HintPlacement : public ::testing::TestWithParam<int> {};

TEST_P(HintPlacement, EachHintSitsOnTheControlOfItsMoveAndPointsItsWay) {
    const int n = GetParam();
    std::vector<Move> moves = movesOf(n);
    ASSERT_FALSE(moves.empty());
    fs::path dir = fs::temp_directory_path() / ("sluice_hints_" + std::to_string(::getpid()) + "_" + std::to_string(n));
    fs::remove_all(dir);
    Options o;
    o.headless = true;
    o.mission = n;
    o.replay = (kResources / "replays" / ("mission_" + std::to_string(n) + "_win.json")).string();
    o.dataDir = dir.string();
    {
        Runner r(o);
        r.start();
        const float dt = 1 / 60.f;
        std::size_t hintCount = Application::current().scenes().findComponents<ActionTutScript>(true).size() +
                                Application::current().scenes().findComponents<TouchTutScript>(true).size();
        ASSERT_GT(hintCount, 0u);
        std::size_t next = 0;
        struct Slide {
            SceneObject* box = nullptr;
            Vec2 from{}, way{};
            float until = 0;
        };
        Slide slide;  // box null: no bar sliding
        for (float t = 0; t < moves.back().at + 1; t += dt) {
            r.frame(dt);
            std::vector<SceneObject*> shown = shownHints();
            ASSERT_LE(shown.size(), 1u) << "hints at once at " << t << " s";
            if (slide.box && t >= slide.until) {
                Vec2 moved = slide.box->position() - slide.from;
                EXPECT_GT(Vec2::dot(moved.normalized(), slide.way), 0.95f) << "the bar slid the other way";
                slide = {};
            }
            // After this frame, t + dt of the replay has been played: look a frame before the
            // finger goes down for move `next`.
            if (next >= moves.size() || next >= hintCount || t + 3 * dt < moves[next].at) continue;
            const Move& m = moves[next];
            SCOPED_TRACE("move " + std::to_string(next + 1) + " at " + std::to_string(m.at) + " s");
            Collider* control = controlAt(m.point);
            ASSERT_NE(control, nullptr) << "the move touches no control";
            ASSERT_EQ(shown.size(), 1u) << "no hint shows for the move";
            SceneObject& hint = *shown.front();
            Collider* under = controlAt(hint.position());
            ASSERT_NE(under, nullptr) << hint.path() << " points at nothing to touch";
            EXPECT_EQ(&under->object(), &control->object()) << hint.path() << " points at " << under->object().path()
                                                             << ", the move touches " << control->object().path();
            if (m.way) {
                EXPECT_GT(Vec2::dot(arrowWay(hint), *m.way), 0.95f) << hint.path() << "'s arrow";
            } else if (control->object().layer() == Layers::index("Ignore Raycast")) {
                ASSERT_NE(hint.childByName("Arrow"), nullptr) << "a bar's hint shows which way it slides";
                slide = Slide{control->object().parent(), control->object().parent()->position(), arrowWay(hint), t + 0.6f};
            }
            next++;
        }
        EXPECT_EQ(next, std::min(moves.size(), hintCount)) << "moves checked";
    }
    fs::remove_all(dir);
}

INSTANTIATE_TEST_SUITE_P(Missions, HintPlacement, ::testing::ValuesIn(missionsWithHints()),
                         [](const auto& info) { return "Mission" + std::to_string(info.param); });

// The sequence on its own: the next hint waits for the one before to go and for the controls to
// have been still for its quiet time.
TEST(HintSequence, ShowsTheNextHintOnlyAfterAQuietSpell) {
    Application app;
    Scene& scene = app.scenes().createScene("Level");
    auto root = std::make_unique<SceneObject>("Hints");
    auto* seq = root->addComponent<SequenceTutScript>();
    seq->quietTime = 1;
    for (const char* name : {"First", "Second", "Third"}) root->adoptChild(std::make_unique<SceneObject>(name))->addComponent<ActionTutScript>();
    SceneObject* hints = scene.addRoot(std::move(root));
    hints->wakeTree();
    auto frames = [&](float seconds) {
        for (int i = 0; i < static_cast<int>(std::lround(seconds * 60)); ++i) app.frame(1 / 60.0f);
    };
    auto showing = [&] {
        std::string s;
        for (std::size_t i = 0; i < hints->childCount(); ++i)
            if (hints->child(i)->activeSelf()) s += hints->child(i)->name();
        return s;
    };
    frames(0.1f);
    EXPECT_EQ(showing(), "First");
    frames(2);
    EXPECT_EQ(showing(), "First");  // it waits for its move, however long

    Removeable_Stick::ActionPerformedTutorialWork.raise();  // a pin steps: the first goes
    EXPECT_EQ(showing(), "");
    frames(0.5f);
    Slideable_Stick::ActionPerformedTutorialWork.raise();  // still acting: the quiet starts again
    frames(0.8f);
    EXPECT_EQ(showing(), "");
    frames(0.3f);
    EXPECT_EQ(showing(), "Second");
}

}  // namespace
