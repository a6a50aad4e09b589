// The puzzle controls on small hand-built levels: pins pulled by swipes (classification, travel,
// knocks, the shared direction flags), sliding bars, ropes, and the hints that hide when a
// control acts. Real physics, the project's layers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "ScriptsContainer/Game_App_Controller.h"
#include "ScriptsContainer/Hanging_Thread.h"
#include "ScriptsContainer/Removeable_Stick.h"
#include "ScriptsContainer/Slideable_Stick.h"
#include "ScriptsContainer/Tuts/ActionTutScript.h"
#include "ScriptsContainer/Tuts/TouchTutScript.h"
#include "platform/engine/Application.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/engine/Prefs.h"
#include "platform/engine/Time.h"
#include "platform/physics/BoxCollider.h"
#include "platform/physics/Layers.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/audio/AudioSource.h"
#include "platform/render/Camera.h"
#include "platform/ui/SpriteRenderer.h"
#include "tests/HeadlessMission.h"

using namespace sluice;
namespace fs = std::filesystem;

namespace {

constexpr float kFrame = 1 / 60.0f;

/// Marks the press of the frame as taken by a button while `take` is set.
class UiTaker final : public EngineModule {
public:
    bool take = false;
    void beginFrame() override {
        if (take) Input::setPressTakenByUi(true);
    }
};

/// Counts raises of one control's event while it lives.
struct EventCounter {
    TutorialWorkEvent& event;
    int raised = 0;
    explicit EventCounter(TutorialWorkEvent& e) : event(e) { event.subscribe(this, "Count", [this] { raised++; }); }
    ~EventCounter() { event.unsubscribe(this, "Count"); }
};

class ControlsTest : public HeadlessMission {
protected:
    ControlsTest() {
        startApp();
        world = &app_->addModule(std::make_unique<PhysicsWorld>());
        ui = &app_->addModule(std::make_unique<UiTaker>());
        scene = &app_->scenes().createScene("Controls");
        SceneObject* cam = add(node("Main Camera"));
        cam->setTag("MainCamera");
        cam->addComponent<Camera>();
    }

    static std::unique_ptr<SceneObject> node(const std::string& name, Vec2 at = {}, const char* layer = "Default") {
        auto o = std::make_unique<SceneObject>(name);
        o->setLocalPosition(at);
        o->setLayer(Layers::index(layer));
        return o;
    }
    SceneObject* add(std::unique_ptr<SceneObject> tree) {
        SceneObject* raw = scene->addRoot(std::move(tree));
        raw->wakeTree();
        return raw;
    }

    /// A pin `length` long at `at`, pulled out along the unit vector `pull`: a kinematic grab
    /// area on "Drag", its trail markers and the marker just past its tip. A slanted pin is
    /// turned; a straight one keeps its markers exactly on its axis unless `turned` asks for it
    /// to be built pulled right and turned round, as the levels build theirs.
    SceneObject* pin(const std::string& name, Vec2 at, Vec2 pull, float length = 2, bool turned = false) {
        auto root = node(name, at, "Drag");
        root->setTag("Pin");
        bool slanted = (pull.x != 0 && pull.y != 0) || turned;
        Vec2 axis = pull;
        if (slanted) {
            root->setLocalRotation(std::atan2(pull.y, pull.x) * 180 / 3.14159265f);
            axis = {1, 0};
        }
        root->addComponent<Rigidbody>()->setBodyType(Rigidbody::BodyType::Kinematic);
        auto* grab = root->addComponent<BoxCollider>();
        grab->setSize({std::fabs(axis.x) * length + std::fabs(axis.y) * 0.3f, std::fabs(axis.y) * length + std::fabs(axis.x) * 0.3f});
        auto trail = node("Trail");
        trail->adoptChild(node("Start", axis * (-length / 2)));
        trail->adoptChild(node("End", axis * (length / 2 + 0.5f)));
        root->adoptChild(std::move(trail));
        auto kase = node("Case");
        kase->adoptChild(node("HandleEndEdge", axis * (length / 2 + 0.05f)));
        root->adoptChild(std::move(kase));
        root->addComponent<Removeable_Stick>();
        return add(std::move(root));
    }
    /// Something draggable that is no pin (it has no swipe rule of its own).
    SceneObject* dragBlock(const std::string& name, Vec2 at) {
        auto o = node(name, at, "Drag");
        o->addComponent<BoxCollider>()->setSize({0.2f, 0.2f});
        return add(std::move(o));
    }
    /// A bar: root, "Trail" with centre and two stops, the box, and `parts` tap targets on it.
    SceneObject* bar(const std::string& name, Vec2 box, bool checkPerpendicular, int parts = 1) {
        auto root = node(name);
        auto trail = node("Trail");
        trail->adoptChild(node("Centre", {0, 0}));
        trail->adoptChild(node("StopOne", {2, -1}));
        trail->adoptChild(node("StopTwo", {-2, 1}));
        root->adoptChild(std::move(trail));
        auto b = node("Box", box);
        b->addComponent<Rigidbody>()->setBodyType(Rigidbody::BodyType::Kinematic);
        for (int i = 0; i < parts; ++i) {
            auto part = node("Part" + std::to_string(i), {}, "Ignore Raycast");
            part->addComponent<BoxCollider>()->setSize({1, 0.4f});
            part->addComponent<Slideable_Stick>()->checkPerpendicular = checkPerpendicular;
            b->adoptChild(std::move(part));
        }
        root->adoptChild(std::move(b));
        return add(std::move(root));
    }
    /// A rope: its assembly and `pieces` touchable pieces named `piece`, stacked downwards.
    SceneObject* rope(const std::string& name, Vec2 at, const std::string& piece, int pieces = 2) {
        auto root = node(name, at);
        for (int i = 0; i < pieces; ++i) {
            auto p = node(piece, {0, -0.5f * i}, "Rope");
            p->addComponent<BoxCollider>()->setSize({0.2f, 0.5f});
            p->addComponent<Hanging_Thread>();
            root->adoptChild(std::move(p));
        }
        return add(std::move(root));
    }
    SceneObject* hint(const std::string& name, bool touchOnly) {
        auto o = node(name);
        if (touchOnly)
            o->addComponent<TouchTutScript>();
        else
            o->addComponent<ActionTutScript>();
        return add(std::move(o));
    }
    Game_App_Controller* outcome() {
        auto o = node("Game");
        auto* game = o->addComponent<Game_App_Controller>();
        add(std::move(o));
        frames(1);
        return game;
    }

    static Vec2 px(Vec2 worldPoint) { return Camera::main()->worldToScreen(worldPoint); }
    void frames(int n) {
        for (int i = 0; i < n; ++i) app_->frame(kFrame);
    }
    void seconds(float s) { frames(static_cast<int>(std::lround(s / kFrame))); }
    void tap(Vec2 screenPx) {
        Input::feedDown(screenPx);
        frames(1);
        Input::feedUp(screenPx);
        frames(1);
    }
    void press(Vec2 screenPx) {
        Input::feedDown(screenPx);
        frames(1);
    }
    /// Down at `from`, up at `to` (screen px) `secs` later; the release frame is the last run.
    void swipe(Vec2 from, Vec2 to, float secs = 0.2f) {
        int n = static_cast<int>(std::lround(secs / kFrame));
        Input::feedDown(from);
        frames(1);
        for (int i = 1; i < n; ++i) {
            Input::feedMove(Vec2::lerp(from, to, float(i) / n));
            frames(1);
        }
        Input::feedUp(to);
        frames(1);
    }
    /// A swipe of 0.2 s from the pin's middle, 150 px in screen direction `dir`.
    void swipeOn(SceneObject* p, Vec2 dir) { swipe(px(p->position()), px(p->position()) + dir * 150); }

    static int linesStartingWith(const std::string& prefix) {
        return static_cast<int>(std::count_if(Log::lines().begin(), Log::lines().end(),
                                              [&](const std::string& l) { return l.rfind(prefix, 0) == 0; }));
    }
    static std::string flags() {
        std::string s;
        s += Removeable_Stick::dragRight ? "R" : "";
        s += Removeable_Stick::dragLeft ? "L" : "";
        s += Removeable_Stick::dragUp ? "U" : "";
        s += Removeable_Stick::dragDown ? "D" : "";
        return s;
    }

    PhysicsWorld* world = nullptr;
    UiTaker* ui = nullptr;
    Scene* scene = nullptr;
};

// Screen directions (y down on the screen).
const Vec2 kLeft{-1, 0}, kRight{1, 0}, kUp{0, -1}, kDown{0, 1};

TEST_F(ControlsTest, SwipesAreClassifiedInScreenWidthsWithDiagonalsVertical) {
    // The swipes start on a pin whose tip is blocked, so every accepted one knocks and the pin
    // stays where the next swipe starts.
    Vec2 from{400, 500};
    Vec2 at = Camera::main()->screenToWorld(from);
    pin("Pin", at, {-1, 0}, 3);
    dragBlock("Stone", at + Vec2{-1.65f, 0});
    frames(2);
    struct Case {
        const char* what;
        Vec2 delta;  // screen px
        float secs;
        const char* line;  // nullptr: forgotten
        const char* flags;
    };
    const Case cases[] = {
        {"right", {108, 0}, 0.2f, "Swipe Right", "R"},
        {"left", {-108, 0}, 0.2f, "Swipe Left", "L"},
        {"up the screen", {0, -108}, 0.2f, "Swipe Up", "U"},
        {"down the screen", {0, 108}, 0.2f, "Swipe Down", "D"},
        // 38 px is 3.5 % of the width but only 2 % of the height.
        {"short vertical still long enough", {0, -38}, 0.2f, "Swipe Up", "U"},
        {"too short", {0, -37}, 0.2f, nullptr, ""},
        {"too short over both axes together", {26, -26}, 0.2f, nullptr, ""},
        {"diagonal up counts vertical", {60, -60}, 0.2f, "Swipe Up", "U"},
        {"diagonal down counts vertical", {-60, 60}, 0.2f, "Swipe Down", "D"},
        // Measured in pixels before they become screen widths, so rounding cannot tip these.
        {"pixel diagonal up-right counts vertical", {41, -41}, 0.2f, "Swipe Up", "U"},
        {"pixel diagonal down-left counts vertical", {-41, 41}, 0.2f, "Swipe Down", "D"},
        {"too slow", {300, 0}, 0.6f, nullptr, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Log::clear();
        swipe(from, from + c.delta, c.secs);
        EXPECT_EQ(linesStartingWith("Swipe "), c.line ? 1 : 0);
        if (c.line) {
            EXPECT_TRUE(Log::contains(c.line));
        }
        EXPECT_EQ(flags(), c.flags);
        seconds(0.3f);  // the knock ends and clears the flags
    }
}

TEST_F(ControlsTest, PinTravelsOnlyAlongItsPullDirectionAndKnocksAgainstIt) {
    // End left of Start: the pin comes out to the left.
    enum Outcome { Travels, Knocks, Stays };
    struct Case {
        const char* what;
        Vec2 dir;
        bool obstacle;
        Outcome outcome;
        const char* flagsAfter;
    };
    const Case cases[] = {
        {"left swipe", kLeft, false, Travels, ""},
        {"right swipe", kRight, false, Knocks, ""},
        {"up swipe, no vertical component", kUp, false, Stays, "U"},
        {"down swipe, no vertical component", kDown, false, Stays, "D"},
        {"left swipe, tip blocked", kLeft, true, Knocks, ""},
        {"right swipe, tip blocked", kRight, true, Knocks, ""},
        {"up swipe, tip blocked", kUp, true, Knocks, ""},
        {"down swipe, tip blocked", kDown, true, Knocks, ""},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh pin per case, each on its own row and with its own name.
        Vec2 at{2, 7.0f - 2.0f * round};
        SceneObject* p = pin("Pin" + std::to_string(round), at, {-1, 0});
        if (c.obstacle) dragBlock("Stone" + std::to_string(round), at + Vec2{-1.2f, 0});
        round++;
        frames(2);
        auto* stick = p->getComponent<Removeable_Stick>();
        Log::clear();
        swipeOn(p, c.dir);
        float minX = p->position().x, maxX = p->position().x;
        bool shook = stick->isShake;
        for (int i = 0; i < 90; ++i) {
            frames(1);
            minX = std::min(minX, p->position().x);
            maxX = std::max(maxX, p->position().x);
        }
        EXPECT_EQ(stick->isMoving, c.outcome == Travels);
        EXPECT_EQ(shook, c.outcome == Knocks);
        EXPECT_FALSE(stick->isShake);
        EXPECT_EQ(flags(), c.flagsAfter);
        if (c.outcome == Travels) {
            // Out about nine units (ten less its arrival radius), then parked for good.
            EXPECT_NEAR(at.x - p->position().x, 9.08f, 0.1f);
            EXPECT_FLOAT_EQ(stick->sensitivity, 0);
            seconds(1);
            EXPECT_NEAR(at.x - p->position().x, 9.08f, 0.1f);
        } else if (c.outcome == Knocks) {
            // A jerk of 0.18 back into the seat (to the right), then home again.
            EXPECT_NEAR(maxX - at.x, 0.18f, 1e-3f);
            EXPECT_NEAR(minX, at.x, 1e-4f);
            EXPECT_NEAR(p->position().x, at.x, 1e-4f);
        } else {
            EXPECT_FLOAT_EQ(minX, at.x);
            EXPECT_FLOAT_EQ(maxX, at.x);
        }
        if (c.obstacle) {
            EXPECT_TRUE(Log::contains("HIT EDGE Stone" + std::to_string(round - 1)));
        }
        EXPECT_TRUE(Log::contains("hit : " + p->name() + " , gon : " + p->name() + " , up down left right : " +
                                  (c.dir == kUp ? "True" : "False") + " " + (c.dir == kDown ? "True" : "False") + " " +
                                  (c.dir == kLeft ? "True" : "False") + " " + (c.dir == kRight ? "True" : "False")));
        Removeable_Stick::dragRight = Removeable_Stick::dragLeft = Removeable_Stick::dragUp = Removeable_Stick::dragDown = false;
    }
}

TEST_F(ControlsTest, VerticalAndDiagonalPinsGoBySignsOfTheirAxis) {
    struct Case {
        const char* what;
        Vec2 pull;
        Vec2 dir;
        bool travels;
    };
    const Case cases[] = {
        {"pin pulled down, down swipe", {0, -1}, kDown, true},
        {"pin pulled up, up swipe", {0, 1}, kUp, true},
        {"pin pulled up, down swipe knocks", {0, 1}, kDown, false},
        {"pin pulled up-right, right swipe", Vec2{1, 1}.normalized(), kRight, true},
        {"pin pulled up-right, up swipe", Vec2{1, 1}.normalized(), kUp, true},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2 at{-3.0f + 1.5f * round, 0};
        SceneObject* p = pin("Pin" + std::to_string(round++), at, c.pull);
        frames(2);
        swipeOn(p, c.dir);
        seconds(0.3f);
        float moved = Vec2::distance(p->position(), at);
        if (c.travels) {
            EXPECT_GT(moved, 2.0f);
            EXPECT_GT(Vec2::dot(p->position() - at, c.pull), 0);
        } else {
            EXPECT_LT(moved, 1e-4f);
        }
        seconds(1.5f);
        Removeable_Stick::dragRight = Removeable_Stick::dragLeft = Removeable_Stick::dragUp = Removeable_Stick::dragDown = false;
    }
}

TEST_F(ControlsTest, AGestureActsOnlyOnThePinItStartedOn) {
    // Whatever came before, a right swipe on a pin pulled right pulls it, and a touch on a pin
    // does nothing before its own swipe is released.
    struct Case {
        const char* what;
        bool swipeFirst;  // else a tap
        const char* on;   // "empty", "block" or "other pin"
        Vec2 dir;
        const char* flagsLeft;  // until the next touch-down
    };
    const Case cases[] = {
        {"left swipe on empty space", true, "empty", kLeft, ""},
        {"up swipe on empty space", true, "empty", kUp, ""},
        {"left swipe on something draggable", true, "block", kLeft, ""},
        {"tap on empty space", false, "empty", {}, ""},
        {"left swipe on another pin that cannot go left", true, "other pin", kLeft, "L"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string n = std::to_string(round);
        Vec2 at{-2, 7.0f - 3.0f * round++};
        SceneObject* p = pin("Pin" + n, at, {1, 0});
        SceneObject* other = pin("Up" + n, at + Vec2{4.5f, 0}, {0, 1});
        SceneObject* block = dragBlock("Stone" + n, at + Vec2{3, -0.8f});
        frames(2);
        Vec2 where = std::string(c.on) == "empty" ? px(at + Vec2{2, 1}) : px((std::string(c.on) == "block" ? block : other)->position());
        if (c.swipeFirst) {
            swipe(where, where + c.dir * 150);
        } else {
            tap(where);
        }
        frames(2);
        EXPECT_EQ(flags(), c.flagsLeft);
        EXPECT_FLOAT_EQ(other->position().y, at.y);

        // An up swipe over a single frame leaves the other pins no frame in which to clear
        // what came before: it must still do nothing to a pin pulled right.
        Input::feedDown(px(p->position()));
        frames(1);
        Input::feedUp(px(p->position()) + kUp * 150);
        frames(1);
        EXPECT_FALSE(p->getComponent<Removeable_Stick>()->isShake);
        EXPECT_FLOAT_EQ(p->position().x, at.x);

        press(px(p->position()));
        frames(3);
        EXPECT_FLOAT_EQ(p->position().x, at.x);
        EXPECT_FALSE(p->getComponent<Removeable_Stick>()->isShake);
        Input::feedUp(px(p->position()));  // too short a gesture: forgotten
        frames(1);

        swipeOn(p, kRight);
        auto* stick = p->getComponent<Removeable_Stick>();
        EXPECT_TRUE(stick->isMoving);
        EXPECT_FALSE(stick->isShake);
        seconds(1.2f);
        EXPECT_NEAR(p->position().x - at.x, 9.08f, 0.1f);
    }
}

TEST_F(ControlsTest, ATravellingPinGoesOnToItsParkWhateverIsTouchedNext) {
    enum Touch { EmptySpace, OtherPin, Rope, ItselfTap, ItselfWrongWay, ItselfAgain };
    struct Case {
        const char* what;
        Touch touch;
    };
    const Case cases[] = {
        {"tap on empty space", EmptySpace},
        {"tap on another pin", OtherPin},
        {"tap on a rope", Rope},
        {"tap on the pin itself", ItselfTap},
        {"swipe the wrong way on it", ItselfWrongWay},
        {"swipe the right way on it again", ItselfAgain},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string n = std::to_string(round);
        Vec2 at{3, 7.0f - 2.5f * round++};
        SceneObject* p = pin("Pin" + n, at, {-1, 0});
        SceneObject* other = pin("Other" + n, at + Vec2{-5, -1.2f}, {0, 1});
        rope("Rope" + n, at + Vec2{1.5f, 1}, "Thread" + n, 1);
        frames(2);
        auto* stick = p->getComponent<Removeable_Stick>();
        swipeOn(p, kLeft);
        seconds(0.3f);  // a third of the way out
        ASSERT_LT(p->position().x, at.x - 2);
        switch (c.touch) {
            case EmptySpace: tap(px(at + Vec2{0, 1})); break;
            case OtherPin: tap(px(other->position())); break;
            case Rope: tap(px(at + Vec2{1.5f, 1})); break;
            case ItselfTap: tap(px(p->position())); break;
            case ItselfWrongWay: swipeOn(p, kRight); break;
            case ItselfAgain: swipeOn(p, kLeft); break;
        }
        EXPECT_FALSE(stick->isShake);
        seconds(1.0f);
        EXPECT_NEAR(at.x - p->position().x, 9.08f, 0.1f);
        EXPECT_FLOAT_EQ(stick->sensitivity, 0);
        EXPECT_FLOAT_EQ(other->position().y, at.y - 1.2f);
        seconds(0.5f);
        EXPECT_NEAR(at.x - p->position().x, 9.08f, 0.1f);
    }
}

TEST_F(ControlsTest, TurnedPinsHaveNoAxisInTheDirectionTheyWereTurnedFrom) {
    // Built pulled right and turned, as the levels build them: the turn leaves a crumb of the
    // other axis, which must not make a cross swipe move or knock the pin.
    struct Case {
        const char* what;
        Vec2 pull;
        Vec2 dir;
        bool travels;
        Vec2 at;  // near the axes, where a crumb of a unit survives the addition
    };
    const Case cases[] = {
        {"turned round, up swipe (the sword pin's place)", {-1, 0}, kUp, false, {-3.8f, -3.5f}},
        {"turned round, down swipe", {-1, 0}, kDown, false, {0.5f, 0}},
        {"turned round, left swipe", {-1, 0}, kLeft, true, {0.5f, 3}},
        {"turned up, left swipe", {0, 1}, kLeft, false, {0, 6}},
        {"turned up, right swipe", {0, 1}, kRight, false, {0.05f, -6}},
        {"turned up, up swipe", {0, 1}, kUp, true, {0, -9}},
        {"turned down, right swipe", {0, -1}, kRight, false, {0, 9}},
        {"turned down, left swipe", {0, -1}, kLeft, false, {0, 12}},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Vec2 at = c.at;
        SceneObject* p = pin("Pin" + std::to_string(round++), at, c.pull, 2, true);
        frames(2);
        auto* stick = p->getComponent<Removeable_Stick>();
        swipeOn(p, c.dir);
        bool shook = stick->isShake;
        seconds(0.3f);
        EXPECT_FALSE(shook);
        if (c.travels) {
            EXPECT_GT(Vec2::dot(p->position() - at, c.pull), 2.0f);
        } else {
            EXPECT_FALSE(stick->isMoving);
            EXPECT_LT(Vec2::distance(p->position(), at), 1e-5f);
        }
        seconds(1.2f);
    }
}

TEST_F(ControlsTest, DecidedMissionFreezesPinsAndBars) {
    Game_App_Controller* game = outcome();
    SceneObject* p = pin("Pin", {2, 4}, {-1, 0});
    SceneObject* b = bar("Bar", {-0.5f, 0}, true);
    frames(2);
    swipeOn(p, kLeft);
    seconds(0.2f);
    float travelling = p->position().x;
    ASSERT_LT(travelling, 1.0f);

    game->missionSuccessful = true;
    frames(1);
    float stopped = p->position().x;
    seconds(0.5f);
    EXPECT_FLOAT_EQ(p->position().x, stopped);

    game->missionSuccessful = false;
    game->missionFinished = true;
    SceneObject* box = b->childByName("Box");
    EventCounter slides(Slideable_Stick::ActionPerformedTutorialWork);
    tap(px(box->position()));
    Log::clear();
    swipe(px({-3, -4}), px({-3, -4}) + kRight * 150);
    seconds(0.6f);
    EXPECT_EQ(slides.raised, 0);
    EXPECT_EQ(box->localPosition(), (Vec2{-0.5f, 0}));
    EXPECT_EQ(linesStartingWith("Swipe "), 0);
}

TEST_F(ControlsTest, BarSlidesToTheStopOnItsSideOfTheCentre) {
    struct Case {
        const char* what;
        bool checkPerpendicular;
        Vec2 box;
        const char* stop;
    };
    const Case cases[] = {
        {"x decides, left of centre", true, {-0.5f, 0.7f}, "StopTwo"},
        {"x decides, right of centre", true, {0.5f, -0.7f}, "StopOne"},
        {"x decides, on the centre", true, {0, 0.7f}, "StopOne"},
        {"y decides, above centre", false, {0.7f, 0.5f}, "StopTwo"},
        {"y decides, below centre", false, {-0.7f, -0.5f}, "StopOne"},
        {"y decides, level with centre", false, {-0.7f, 0}, "StopOne"},
    };
    int round = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* root = bar("Bar" + std::to_string(round++), c.box, c.checkPerpendicular);
        frames(1);
        SceneObject* box = root->childByName("Box");
        Vec2 target = root->find("Trail/" + std::string(c.stop))->localPosition();
        tap(px(box->position()));
        seconds(0.45f);
        EXPECT_GT(Vec2::distance(box->localPosition(), target), 1e-3f);  // still on its way
        seconds(0.1f);
        EXPECT_NEAR(box->localPosition().x, target.x, 1e-5f);  // half a second, ending on the stop
        EXPECT_NEAR(box->localPosition().y, target.y, 1e-5f);
        EXPECT_FALSE(root->find("Box/Part0")->getComponent<Slideable_Stick>()->relocating);
        root->destroy();
        frames(1);
    }
}

TEST_F(ControlsTest, BarIgnoresTapsWhileSlidingAndEachPartSlidesIt) {
    SceneObject* root = bar("Bar", {-0.5f, 0}, true, 2);
    bar("OtherBar", {0.5f, 6}, true);
    frames(1);
    SceneObject* box = root->childByName("Box");
    EventCounter slides(Slideable_Stick::ActionPerformedTutorialWork);

    tap(px(box->position()));
    EXPECT_EQ(slides.raised, 2);  // once per part of the touched bar
    seconds(0.2f);
    tap(px(box->position()));  // mid-slide
    EXPECT_EQ(slides.raised, 2);
    seconds(0.5f);
    EXPECT_NEAR(Vec2::distance(box->localPosition(), {-2, 1}), 0, 1e-5f);

    // From the far stop it comes back, and it can be tapped again any number of times.
    tap(px(box->position()));
    seconds(0.6f);
    EXPECT_NEAR(Vec2::distance(box->localPosition(), {-2, 1}), 0, 1e-5f);  // left of the centre: the same stop
    EXPECT_EQ(slides.raised, 4);
}

TEST_F(ControlsTest, RopesAreCutByNameAtTouchDownWhateverTheOutcome) {
    Game_App_Controller* game = outcome();
    game->missionSuccessful = true;  // ropes do not care
    SceneObject* first = rope("RopeA", {-2, 3}, "Thread");
    SceneObject* twin = rope("RopeB", {2, 3}, "Thread");
    SceneObject* other = rope("RopeC", {0, -3}, "Cord");
    // A weight resting on rope A's lower piece falls when it is cut.
    auto w = node("Weight", {-2, 2.0f});
    w->setTag("Weight");
    w->addComponent<Rigidbody>()->setFixedRotation(true);
    w->addComponent<BoxCollider>()->setSize({0.6f, 0.4f});
    SceneObject* weight = add(std::move(w));
    seconds(0.5f);
    float restY = weight->position().y;
    Ref<SceneObject> a(first), b(twin), c(other);
    EventCounter cuts(Hanging_Thread::ActionPerformedTutorialWork);

    // A press taken by a button over the rope does not cut it.
    ui->take = true;
    tap(px({-2, 3}));
    ui->take = false;
    EXPECT_TRUE(a);
    EXPECT_EQ(cuts.raised, 0);

    // A touch beside the rope cuts nothing.
    tap(px({-2.6f, 3}));
    EXPECT_TRUE(a);

    Input::feedDown(px({-2, 3}));
    frames(1);
    EXPECT_EQ(cuts.raised, 4);  // every piece named "Thread", before anything goes
    EXPECT_FALSE(a);
    EXPECT_FALSE(b);
    EXPECT_TRUE(c);
    Input::feedMove(px({0, -3}));  // dragging over the other rope afterwards changes nothing
    frames(2);
    Input::feedUp(px({0, -3}));
    frames(1);
    EXPECT_TRUE(c);
    seconds(0.5f);
    EXPECT_LT(weight->position().y, restY - 0.5f);
}

TEST_F(ControlsTest, ActionHintHidesOnFirstPinStepButNotOnASwipeOrAKnock) {
    SceneObject* p = pin("Pin", {2, 4}, {-1, 0});
    SceneObject* h = hint("Hand", false);
    frames(2);
    auto* stick = p->getComponent<Removeable_Stick>();

    Vec2 empty = px({-3, -4});
    swipe(empty, empty + kUp * 150);  // classified, nothing moves
    EXPECT_TRUE(h->activeSelf());
    Removeable_Stick::dragUp = false;

    swipeOn(p, kRight);  // a knock
    for (int i = 0; i < 20; ++i) {
        frames(1);
        EXPECT_TRUE(h->activeSelf());
    }
    ASSERT_FALSE(stick->isShake);

    swipeOn(p, kLeft);  // the release frame is the first step
    EXPECT_TRUE(stick->isMoving);
    EXPECT_FALSE(h->activeSelf());
    EXPECT_FALSE(Removeable_Stick::ActionPerformedTutorialWork.hasSubscribers());

    // Shown again, it listens again.
    h->setActive(true);
    EXPECT_EQ(Removeable_Stick::ActionPerformedTutorialWork.subscriberCount(), 1u);
    EXPECT_EQ(Slideable_Stick::ActionPerformedTutorialWork.subscriberCount(), 1u);
    EXPECT_EQ(Hanging_Thread::ActionPerformedTutorialWork.subscriberCount(), 1u);
}

TEST_F(ControlsTest, TouchHintWaitsForARopeWhileActionHintsGoOnAnyControl) {
    SceneObject* root = bar("Bar", {-2, 1}, true);  // already on the stop it would go to
    SceneObject* p = pin("Pin", {2, 4}, {-1, 0});
    rope("Rope", {-3, -5}, "Thread");
    SceneObject* first = hint("HandOne", false);
    SceneObject* second = hint("HandTwo", false);
    SceneObject* touch = hint("Finger", true);
    frames(2);

    tap(px(root->childByName("Box")->position()));  // a slide that takes it nowhere
    EXPECT_FALSE(first->activeSelf());
    EXPECT_FALSE(second->activeSelf());
    EXPECT_TRUE(touch->activeSelf());

    swipeOn(p, kLeft);
    seconds(0.3f);
    EXPECT_TRUE(touch->activeSelf());

    tap(px({-3, -5}));
    EXPECT_FALSE(touch->activeSelf());
    EXPECT_FALSE(Hanging_Thread::ActionPerformedTutorialWork.hasSubscribers());
}

class RopeInMission : public HeadlessMission {};

TEST_F(RopeInMission, ACutSnapsAudiblyAndItsTwoEndsFallAway) {
    startMission("controls_rope", 9, {{"TryCount", 3}, {"CurrencyTokens", 200}});
    run(0.5f);
    auto& scenes = Application::current().scenes();
    auto cutPieces = [&] {
        std::vector<SceneObject*> out;
        for (auto* art : scenes.findComponents<SpriteRenderer>())
            if (art->object().name() == "Cut Rope") out.push_back(&art->object());
        return out;
    };
    auto playing = [&](const std::string& clip) {
        for (auto* source : scenes.findComponents<AudioSource>())
            if (source->clip().name == clip && source->isPlaying()) return true;
        return false;
    };
    ASSERT_TRUE(cutPieces().empty());
    EXPECT_FALSE(playing("rope_cut"));

    // The rope hangs from (3, 3) down to the chest; cut it a third of the way down.
    Vec2 at = Camera::main()->worldToScreen({3.0f, 2.0f});
    Input::feedDown(at);
    run(1 / 60.0f);
    Input::feedUp(at);
    run(1 / 60.0f);
    EXPECT_TRUE(playing("rope_cut"));
    std::vector<SceneObject*> pieces = cutPieces();
    ASSERT_EQ(pieces.size(), 2u);
    float lengths = 0;
    std::vector<float> startY;
    for (SceneObject* p : pieces) {
        lengths += p->getComponent<SpriteRenderer>()->size().y;
        startY.push_back(p->position().y);
    }
    EXPECT_NEAR(lengths, 3.0f, 0.05f);  // between them, the whole rope
    Ref<SceneObject> upper(pieces[0]), lower(pieces[1]);
    run(0.4f);
    ASSERT_TRUE(upper && lower);
    EXPECT_LT(upper->position().y, startY[0] - 0.3f);
    EXPECT_LT(lower->position().y, startY[1] - 0.3f);
    EXPECT_LT(upper->getComponent<SpriteRenderer>()->color().a, 0.9f);  // fading as it goes
    run(0.6f);
    EXPECT_FALSE(upper);
    EXPECT_FALSE(lower);
}

TEST(ControlsHints, LeaveNoListenersBehindWithTheirScene) {
    {
        Application other;
        Scene& s = other.scenes().createScene("Level");
        auto o = std::make_unique<SceneObject>("Hand");
        o->addComponent<ActionTutScript>();
        o->addComponent<TouchTutScript>();
        s.addRoot(std::move(o))->wakeTree();
        EXPECT_EQ(Hanging_Thread::ActionPerformedTutorialWork.subscriberCount(), 2u);
    }
    EXPECT_FALSE(Removeable_Stick::ActionPerformedTutorialWork.hasSubscribers());
    EXPECT_FALSE(Slideable_Stick::ActionPerformedTutorialWork.hasSubscribers());
    EXPECT_FALSE(Hanging_Thread::ActionPerformedTutorialWork.hasSubscribers());
}

}  // namespace
