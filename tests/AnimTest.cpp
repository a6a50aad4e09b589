// Character skeletons (the game's animation names on the real rigs), the animator's parameter
// transitions and the particle effects.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/anim/AnimationSystem.h"
#include "platform/anim/Animator.h"
#include "platform/anim/ParticleEffect.h"
#include "platform/anim/SkeletonAnimation.h"
#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/Random.h"
#include "platform/engine/Time.h"
#include "platform/ui/Image.h"

using namespace sluice;

namespace {

// Drives skeletons, an animator and particle effects through an Application that holds an
// AnimationSystem and one empty scene, and compares the resulting poses, sprites and particles
// with worked numbers. Each test adds objects through the fixture, sets up components on them,
// then moves time on either directly with advance() or for the whole application with app.frame().
// The two derived fixtures reuse this: one fills component fields from JSON, the other holds
// effects back until they are configured. The log matters as well, since several tests count the
// complaints a wrong name leaves there. The random generator is seeded before each test, so
// particle results repeat.
class AnimTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        Random::seed(7);
        system = &app.addModule(std::make_unique<AnimationSystem>());
        scene = &app.scenes().createScene("Test");
    }
    // The scene or the parent owns the object; the raw pointer is only for the test's use. The
    // object is woken before it is returned, so components added by the caller land on an object
    // that is already awake.
    SceneObject* add(const std::string& name, SceneObject* parent = nullptr) {
        auto o = std::make_unique<SceneObject>(name);
        SceneObject* raw = parent ? parent->adoptChild(std::move(o)) : scene->addRoot(std::move(o));
        raw->wakeTree();
        return raw;
    }
    SkeletonAnimation* character(const std::string& skeleton, const std::string& name = "Character") {
        auto* sa = add(name)->addComponent<SkeletonAnimation>();
        sa->setSkeleton(skeleton);
        return sa;
    }
    // Returns a copy, so a pose taken earlier stays as it was while the skeleton moves on. The
    // before-and-after comparisons rely on that.
    static std::vector<PosedPart> posed(const SkeletonAnimation& sa) {
        std::vector<PosedPart> parts;
        sa.pose(parts);
        return parts;
    }
    // The result points into `parts` and must not outlive it. Callers that pass a temporary vector
    // only compare the result with nullptr; the one that reads the part's fields keeps its vector
    // in a variable.
    static const PosedPart* part(const std::vector<PosedPart>& parts, const std::string& sprite) {
        for (const PosedPart& p : parts)
            if (p.sprite.name == sprite) return &p;
        return nullptr;
    }
    // Folds movement and turning into one number: a part that turns by 10 counts as much as one
    // that moves 0.1 units. Parts are paired by index, so both poses need the same parts in the
    // same order. A difference in count fails the test, but the loop stays within the shorter
    // list. Angles are not wrapped, so 359 against 0 would count as 3.59.
    static float largestMove(const std::vector<PosedPart>& a, const std::vector<PosedPart>& b) {
        EXPECT_EQ(a.size(), b.size());
        float most = 0;
        for (std::size_t i = 0; i < a.size() && i < b.size(); ++i)
            most = std::max({most, Vec2::distance(a[i].position, b[i].position), std::fabs(a[i].rotation - b[i].rotation) / 100});
        return most;
    }
    // Owns the module and the scene that the two pointers below refer to, so neither may be used
    // after it is gone.
    Application app;
    AnimationSystem* system = nullptr;
    Scene* scene = nullptr;
};

// One row of the table below: an animation that must be found on this skeleton while it wears this
// skin.
struct NamedAnimation {
    const char* skeleton;
    const char* skin;
    const char* animation;
};

TEST_F(AnimTest, EveryAnimationTheCharactersAskForIsThere) {
    const NamedAnimation all[] = {
        {"hero", "default", "idle"},      {"hero", "default", "idle_sword"}, {"hero", "default", "run"},
        {"hero", "default", "run_sword"}, {"hero", "default", "lose"},       {"hero", "default", "lose_sword"},
        {"hero", "default", "kill_sword"}, {"hero", "default", "win"},       {"hero", "default", "win_sword"},
        {"goblin_a", "default", "idle"},  {"goblin_a", "sword", "idle_run"}, {"goblin_a", "bow", "win"},
        {"goblin_b", "sword", "sword"},   {"goblin_c", "bow", "die"},        {"goblin", "default", "sword"},
        {"princess", "default", "idle"},  {"princess", "default", "run"},    {"princess", "default", "die(red)"},
        {"princess", "default", "win"},
    };
    // Every row gets a new character, so an animation or skin left over from the row before cannot
    // make a missing name look present.
    for (const NamedAnimation& n : all) {
        SCOPED_TRACE(std::string(n.skeleton) + " " + n.skin + " " + n.animation);
        SkeletonAnimation* sa = character(n.skeleton);
        sa->setSkin(n.skin);
        sa->setAnimation(0, n.animation, true);
        // An unknown name leaves the previous animation or skin in place, so reading back the
        // requested name shows that it was found.
        EXPECT_EQ(sa->animation(), n.animation);
        EXPECT_EQ(sa->skin(), n.skin);
        EXPECT_GT(posed(*sa).size(), 4u);
    }
    // An unknown animation name is also logged, so the log has to stay empty over the whole table.
    // The streamed front() is evaluated only when the expectation fails, which is when there is a
    // line to show.
    EXPECT_TRUE(Log::lines().empty()) << Log::lines().front();
}

TEST_F(AnimTest, RestPoseSitsOnTheRigAndMirrorsWithANegativeScale) {
    SkeletonAnimation* sa = character("hero");
    sa->object().setLocalPosition({2, 3});
    auto parts = posed(*sa);
    // Idle starts at rest: the head's joint at (-1, 75) px of a 140 px hero 1.4 units tall.
    const PosedPart* head = part(parts, "hero_head");
    ASSERT_NE(head, nullptr);
    // At 100 px to the unit the joint's (-1, 75) px become (-0.01, 0.75), added to the object's
    // (2, 3): the head sits at (1.99, 3.75). Its 70 x 68 px picture becomes 0.70 x 0.68 units, and
    // the pivot is given as a fraction of that size.
    EXPECT_NEAR(head->position.x, 2 - 0.01f, 1e-4f);
    EXPECT_NEAR(head->position.y, 3 + 0.75f, 1e-4f);
    EXPECT_NEAR(head->size.x, 0.70f, 1e-4f);
    EXPECT_NEAR(head->size.y, 0.68f, 1e-4f);
    EXPECT_NEAR(head->pivot.x, 35.5f / 70, 1e-5f);
    EXPECT_NEAR(head->pivot.y, 66.0f / 68, 1e-5f);
    // Drawing order from the rig; the far limbs are darker; the sword only with the sword.
    EXPECT_EQ(parts.front().sprite.name, "hero_leg");
    EXPECT_LT(parts.front().tint.r, 1);
    EXPECT_EQ(part(parts, "hero_sword"), nullptr);
    EXPECT_FALSE(sa->flipX());

    // The mirror line is the object's own x of 2, so a part at x lands on 4 - x: the head goes
    // from 1.99 to 2.01. Heights stay, while rotations and widths change sign.
    sa->object().setLocalScale({-1, 1});
    EXPECT_TRUE(sa->flipX());
    auto mirrored = posed(*sa);
    ASSERT_EQ(mirrored.size(), parts.size());
    for (std::size_t i = 0; i < parts.size(); ++i) {
        EXPECT_NEAR(mirrored[i].position.x, 4 - parts[i].position.x, 1e-4f);
        EXPECT_NEAR(mirrored[i].position.y, parts[i].position.y, 1e-4f);
        EXPECT_NEAR(mirrored[i].rotation, -parts[i].rotation, 1e-3f);
        EXPECT_NEAR(mirrored[i].size.x, -parts[i].size.x, 1e-4f);
    }
    // A parent's flip counts too (the world scale).
    SceneObject* holder = add("Holder");
    holder->setLocalScale({-2, 2});
    // The character's own scale goes back to 1 so that the flip can come only from the holder: -2
    // * 1 is negative. Had it stayed at -1, the product would be positive.
    sa->object().setParent(holder, false);
    sa->object().setLocalScale({1, 1});
    EXPECT_TRUE(sa->flipX());
}

TEST_F(AnimTest, LooksDifferAtAGlance) {
    SkeletonAnimation* sa = character("hero");
    // Starts the animation again from 0 before advancing, so each pose depends only on the name
    // and the time asked for, not on what was shown before. That also makes it harmless that C++
    // does not fix the order in which two at() calls in one argument list run.
    auto at = [&](const std::string& anim, float t) {
        sa->setAnimation(0, anim, true);
        sa->advance(t);
        return posed(*sa);
    };
    auto idle = at("idle", 0.1f);
    EXPECT_GT(largestMove(idle, at("run", 0.1f)), 0.1f);
    // Win and lose change the face; the sword animations show the sword.
    EXPECT_NE(part(at("win", 0.1f), "hero_head_win"), nullptr);
    EXPECT_NE(part(at("lose", 0.1f), "hero_head_lose"), nullptr);
    for (const char* s : {"idle_sword", "run_sword", "kill_sword", "win_sword", "lose_sword"})
        EXPECT_NE(part(at(s, 0.1f), "hero_sword"), nullptr) << s;
    // Idle breathes: it moves, a little.
    float breath = largestMove(at("idle", 0), at("idle", 0.8f));
    // The lower bound proves that idle is not frozen; the upper one keeps it a small movement,
    // well under the 0.1 by which running has to differ from it.
    EXPECT_GT(breath, 0.001f);
    EXPECT_LT(breath, 0.05f);
}

TEST_F(AnimTest, SetAnimationRestartsEvenTheSameAndKeepsThePreviousForUnknownNames) {
    SkeletonAnimation* sa = character("hero");
    sa->setAnimation(0, "run", true);
    sa->advance(0.3f);
    EXPECT_FLOAT_EQ(sa->time(), 0.3f);
    // Asking for the animation that is already playing is not ignored: the time drops from 0.3
    // back to 0. Code that calls this every frame would hold the character on its first pose.
    sa->setAnimation(0, "run", true);
    EXPECT_FLOAT_EQ(sa->time(), 0);

    sa->advance(0.2f);
    sa->setAnimation(0, "dance", true);
    // The second call passes false for the loop flag, so the check on loop() below shows that a
    // refused name changes nothing at all: animation, time and looping stay as they were.
    sa->setAnimation(0, "dance", false);
    EXPECT_EQ(sa->animation(), "run");
    EXPECT_FLOAT_EQ(sa->time(), 0.2f);
    EXPECT_TRUE(sa->loop());
    // Two requests for the same unknown name may leave only one line, so a name asked for again
    // and again does not flood the log.
    int said = 0;
    for (const auto& l : Log::lines())
        if (l.find("no animation \"dance\"") != std::string::npos) said++;
    EXPECT_EQ(said, 1);
}

TEST_F(AnimTest, OnceEndsAndHoldsLoopsGoOnAndTimeIsScaled) {
    SkeletonAnimation* sa = character("hero");
    sa->setAnimation(0, "lose", false);
    float length = sa->animationLength();
    ASSERT_GT(length, 0);
    // Stops between 0.1 and 0.05 s short of the end, whatever the length is. For a length of 1 s
    // that is about 0.9 s played, and the four frames after the check add 0.2 s and carry it past
    // the end.
    for (int i = 0; i * 0.05f < length - 0.1f; ++i) app.frame(0.05f);
    EXPECT_FALSE(sa->complete());
    for (int i = 0; i < 4; ++i) app.frame(0.05f);
    EXPECT_TRUE(sa->complete());
    auto end = posed(*sa);
    app.frame(0.1f);
    EXPECT_LT(largestMove(end, posed(*sa)), 1e-5f);  // held on its last pose

    sa->setAnimation(0, "idle", true);
    // 40 frames of 0.1 s make 4 s, the base for the checks that follow: still 4 while paused, then
    // 4 + 0.1 * 2 = 4.2 at double speed, and still 4.2 once switched off.
    for (int i = 0; i < 40; ++i) app.frame(0.1f);
    EXPECT_FALSE(sa->complete());
    EXPECT_NEAR(sa->time(), 4, 1e-3f);

    // Paused game: nothing moves. The skeleton's own speed multiplies.
    Time::setTimeScale(0);
    app.frame(0.1f);
    EXPECT_NEAR(sa->time(), 4, 1e-3f);
    // The time scale is shared by the whole program, so it has to go back to 1 before the
    // skeleton's own factor can be measured, and so that later tests do not run paused.
    Time::setTimeScale(1);
    sa->setTimeScale(2);
    app.frame(0.1f);
    EXPECT_NEAR(sa->time(), 4.2f, 1e-3f);
    // A switched-off character does not move on.
    sa->object().setActive(false);
    app.frame(0.1f);
    EXPECT_NEAR(sa->time(), 4.2f, 1e-3f);
}

// The skin decides which set of pictures fills the slots: on this skeleton "sword" brings the
// goblin_b parts and "bow" the goblin_c ones.
TEST_F(AnimTest, SkinsSwapTheGoblinsParts) {
    SkeletonAnimation* sa = character("goblin");
    EXPECT_NE(part(posed(*sa), "goblin_a_body"), nullptr);
    sa->setSkin("sword");
    EXPECT_NE(part(posed(*sa), "goblin_b_arm"), nullptr);
    // The old arm has to be gone as well: a skin replaces the parts and does not draw its own on
    // top of them.
    EXPECT_EQ(part(posed(*sa), "goblin_a_arm"), nullptr);
    sa->setSkin("bow");
    EXPECT_NE(part(posed(*sa), "goblin_c_head"), nullptr);
    // An unknown skin is refused like an unknown animation: both the name and the visible parts
    // stay with "bow".
    sa->setSkin("cape");
    EXPECT_EQ(sa->skin(), "bow");
    EXPECT_NE(part(posed(*sa), "goblin_c_head"), nullptr);
    // The second goblin's skeleton starts in its own look; "default" then names it.
    SkeletonAnimation* b = character("goblin_b", "B");
    EXPECT_NE(part(posed(*b), "goblin_b_body"), nullptr);
    b->setSkin("default");
    EXPECT_NE(part(posed(*b), "goblin_b_body"), nullptr);
    b->setSkin("bow");
    EXPECT_NE(part(posed(*b), "goblin_c_body"), nullptr);
}

TEST_F(AnimTest, BadSkeletonFilesAreRefusedWithAReason) {
    // One rig "r", 100 high, with a single slot "body". nlohmann turns a braced list into an
    // object only if each entry is a pair that starts with a string, and into an array otherwise;
    // the extra braces around the part therefore make "parts" an array with one object in it.
    nlohmann::json rigs = {{"r", {{"height", 100}, {"parts", {{{"slot", "body"}, {"file", "b"}, {"size", {10, 10}},
                                                                  {"pivot", {5, 5}}, {"at", {0, 50}}}}}}}};
    // Returns an empty string when the skeleton is accepted and the exception's text when it is
    // not. Broken JSON in a test string would be caught here too, which is why each check looks
    // for its own words and not just for any error.
    auto attempt = [&](const char* text) -> std::string {
        try {
            SkeletonData::parse("t", nlohmann::json::parse(text), rigs);
            return "";
        } catch (const std::exception& e) {
            return e.what();
        }
    };
    // The control case: the smallest skeleton that is accepted. Each text below differs from it in
    // one respect, so the refusal can be put down to that difference.
    EXPECT_EQ(attempt(R"({"skins": {"default": "r"}, "animations": {"idle": {"length": 1}}})"), "");
    EXPECT_NE(attempt(R"({"skins": {"default": "nope"}, "animations": {"idle": {"length": 1}}})").find("no rig"), std::string::npos);
    EXPECT_NE(attempt(R"({"skins": {"default": "r"}, "animations": {"idle": {"length": 1, "slots": {"tail": {}}}}})").find("no slot tail"),
              std::string::npos);
    // The first number of a key is its time, so these two keys run from 1 back to 0.
    EXPECT_NE(attempt(R"({"skins": {"default": "r"}, "animations": {"idle": {"length": 1, "slots": {"body": {"rot": [[1, 0], [0, 1]]}}}}})")
                  .find("backwards"),
              std::string::npos);
    EXPECT_NE(attempt(R"({"skins": {"default": "r"}, "animations": {"idle": {"length": 1, "ease": "Wobbly"}}})").find("no ease"),
              std::string::npos);
}

// Adds the means to set up a component from JSON fields, so that the animator is tested with the
// same kind of data that a scene gives it.
class AnimatorTest : public AnimTest {
protected:
    // Reads a field from its JSON, the way a scene file sets it.
    struct Ctx final : FieldContext {
        // References to other objects are dropped here, so a test has to connect them itself, as
        // the chest test does with setTarget(). Templates come back empty, and sprite and sound
        // names go unchecked.
        void deferObject(const std::string&, std::function<void(SceneObject&)>) override {}
        TemplateRef loadTemplate(const std::string&) override { return {}; }
        void checkSprite(const std::string&) override {}
        void checkSound(const std::string&) override {}
    };
    // Looks the field up by name in the component's own type information and lets it read the
    // value. The lookup result is used without a check, so `field` must be a name the component
    // registers.
    static void set(Component& c, const char* field, const char* json) {
        Ctx ctx;
        c.info().field(field)->read(c, nlohmann::json::parse(json), ctx);
    }
};

// Runs a chest with two states through opening and closing. The target object carries the image,
// and its child Glow is shown only in the state that names it under "show".
TEST_F(AnimatorTest, ChestOpensAndClosesOnItsParameters) {
    SceneObject* chest = add("Chest");
    SceneObject* look = add("Look", chest);
    auto* image = look->addComponent<Image>();
    SceneObject* glow = add("Glow", look);
    // Built as a scene would, then woken.
    auto* animator = chest->addComponent<Animator>();
    set(*animator, "parameters", R"([{"name": "chestClosed", "value": true}])");
    set(*animator, "states", R"([{"name": "Closed", "sprite": "chest"}, {"name": "Opening", "sprite": "chest_open", "show": "Glow"}])");
    set(*animator, "transitions", R"([{"from": "Closed", "to": "Opening", "param": "chestOpening", "value": true},
                                      {"from": "*", "to": "Closed", "param": "chestClosed", "value": true}])");
    // The target and the fields are in place before awake(), so the first state is applied to the
    // image and to the glow at once, without a frame in between.
    animator->setTarget(look);
    animator->awake();

    EXPECT_EQ(animator->state(), "Closed");
    EXPECT_EQ(image->sprite().name, "chest");
    EXPECT_FALSE(glow->activeSelf());
    EXPECT_TRUE(animator->hasParameter("chestOpening"));  // named by a transition only

    // The reward's order: opening first, then no longer closed; and back.
    animator->setBool("chestOpening", true);
    // chestClosed is still true here, and the transition from any state to Closed would match it,
    // yet the chest stays in Opening. A change moves the animator one step and does not run on
    // through other transitions that match.
    EXPECT_EQ(animator->state(), "Opening");
    animator->setBool("chestClosed", false);
    EXPECT_EQ(animator->state(), "Opening");
    EXPECT_EQ(image->sprite().name, "chest_open");
    EXPECT_TRUE(glow->activeSelf());
    EXPECT_TRUE(animator->getBool("chestOpening"));

    animator->setBool("chestClosed", true);
    EXPECT_EQ(animator->state(), "Closed");  // not straight back to opening
    // No transition asks for chestOpening to be false, so this only resets the parameter, ready
    // for the next opening.
    animator->setBool("chestOpening", false);
    EXPECT_EQ(animator->state(), "Closed");
    EXPECT_EQ(image->sprite().name, "chest");
    EXPECT_FALSE(glow->activeSelf());

    // Setting an undeclared parameter does not create it: it still reads false afterwards, and the
    // two attempts leave one line in the log.
    animator->setBool("lidStuck", true);
    animator->setBool("lidStuck", true);
    EXPECT_FALSE(animator->getBool("lidStuck"));
    int said = 0;
    for (const auto& l : Log::lines())
        if (l.find("no parameter \"lidStuck\"") != std::string::npos) said++;
    EXPECT_EQ(said, 1);
}

// Effects are configured while their object is off and start when the test switches it on; run()
// then plays them in frames of 0.02 s.
class ParticleTest : public AnimTest {
protected:
    // Uses `at` when one is given and otherwise makes a new object. Either way the object comes
    // back switched off, and nothing plays until the caller calls setActive(true).
    ParticleEffect* effect(ParticleEffect::Kind kind, SceneObject* at = nullptr) {
        SceneObject* o = at ? at : add("Effect");
        // Added switched off, so playOnAwake waits until the test is ready.
        o->setActive(false);
        auto* fx = o->addComponent<ParticleEffect>();
        fx->setKind(kind);
        return fx;
    }
    void run(float seconds) {
        // The small slack absorbs rounding in the running sum: 0.3 s should be 15 frames, and a
        // sum of 0.2999999 would otherwise add a 16th.
        for (float t = 0; t + 1e-6f < seconds; t += 0.02f) app.frame(0.02f);
    }
};

TEST_F(ParticleTest, ConfettiBurstsUpFallsAndIsGone) {
    ParticleEffect* fx = effect(ParticleEffect::Kind::Confetti);
    fx->setCount(25);
    fx->object().setActive(true);  // playOnAwake
    EXPECT_TRUE(fx->isPlaying());
    ASSERT_EQ(fx->particles().size(), 25u);
    run(0.3f);
    float high = fx->particles()[0].position.y;
    EXPECT_GT(high, 0.5f);
    // Now 0.3 + 1.5 = 1.8 s into the burst: the same piece has to be lower than it was at 0.3 s.
    // The last check comes at 3.8 s, when all pieces have to be gone.
    run(1.5f);
    EXPECT_LT(fx->particles()[0].position.y, high);
    std::vector<Color> seen;
    for (const Particle& p : fx->particles()) {
        EXPECT_EQ(p.sprite.name, "confetti");
        // Collects each colour once. With the fixed seed the draw is the same on every run, so
        // asking for at least three colours among 25 pieces cannot fail by chance.
        if (std::find(seen.begin(), seen.end(), p.color) == seen.end()) seen.push_back(p.color);
    }
    EXPECT_GT(seen.size(), 2u);  // colourful
    run(2.0f);
    EXPECT_TRUE(fx->particles().empty());
    EXPECT_FALSE(fx->isPlaying());
}

TEST_F(ParticleTest, ContinuousEffectsEmitAtTheirRateUntilStopped) {
    ParticleEffect* sparkle = effect(ParticleEffect::Kind::Sparkle);
    sparkle->setRate(20);
    sparkle->object().setActive(true);
    // Unlike a burst, a continuous effect starts with nothing and fills up as time passes.
    EXPECT_TRUE(sparkle->particles().empty());
    run(0.5f);
    // 20 per second for 0.5 s makes 10. One either way is allowed because emission falls on whole
    // frames.
    EXPECT_NEAR(static_cast<int>(sparkle->particles().size()), 10, 1);
    for (const Particle& p : sparkle->particles()) EXPECT_LT(p.position.length(), 0.61f);  // around the object

    ParticleEffect* flame = effect(ParticleEffect::Kind::Flame);
    flame->object().setLocalPosition({3, 0});
    flame->object().setActive(true);
    run(5);
    ASSERT_FALSE(flame->particles().empty());
    EXPECT_TRUE(flame->isPlaying());
    for (const Particle& p : flame->particles()) EXPECT_GE(p.position.y, 0);  // flames rise

    flame->stop();
    EXPECT_FALSE(flame->isPlaying());
    // A plain stop() ends emission but lets the living flames burn out, so the count may only fall
    // from here; 1.1 s after the stop none may be left.
    std::size_t left = flame->particles().size();
    run(0.1f);
    EXPECT_LE(flame->particles().size(), left);  // no new ones
    run(1.0f);
    EXPECT_TRUE(flame->particles().empty());

    // With true the particles are removed at once, with no frame needed. The sparkle has been
    // emitting all along, beside the flame.
    sparkle->stop(true);
    EXPECT_TRUE(sparkle->particles().empty());

    // Timed: emits for its duration only.
    ParticleEffect* brief = effect(ParticleEffect::Kind::Sparkle);
    brief->setDuration(0.3f);
    brief->object().setActive(true);
    // Long enough for the 0.3 s of emission to end and for the last sparkles to fade, so the
    // effect stops by itself.
    run(2);
    EXPECT_FALSE(brief->isPlaying());
    EXPECT_TRUE(brief->particles().empty());
}

TEST_F(ParticleTest, CoinsFlyToTheTargetAndEachArrivalIsTold) {
    SceneObject* counter = add("Counter");
    counter->setLocalPosition({4, 8});
    ParticleEffect* fx = effect(ParticleEffect::Kind::CoinBurst);
    fx->setCount(6);
    fx->setTarget(counter);
    int told = 0;
    // Counts the calls, to be held against the effect's own arrived(): six coins must give six
    // calls, none of them in the first 0.2 s.
    fx->setOnArrive([&] { told++; });
    fx->object().setActive(true);
    EXPECT_EQ(fx->particles().size(), 6u);
    run(0.2f);
    float spread = 0;
    for (const Particle& p : fx->particles()) spread = std::max(spread, p.position.length());
    EXPECT_GT(spread, 0.3f);  // burst out around the origin first
    EXPECT_EQ(told, 0);
    run(2);
    EXPECT_EQ(told, 6);
    EXPECT_EQ(fx->arrived(), 6);
    EXPECT_TRUE(fx->particles().empty());
    EXPECT_FALSE(fx->isPlaying());

    // Switching the object off and on again restarts it.
    fx->object().setActive(false);
    // A restart brings a full burst again and sets arrived() back to 0, so the count belongs to
    // one run and does not add up over several.
    fx->object().setActive(true);
    EXPECT_EQ(fx->particles().size(), 6u);
    EXPECT_EQ(fx->arrived(), 0);
}

TEST_F(ParticleTest, ScreenSpaceCoinsHeadForTheTargetsScreenPlace) {
    SceneObject* counter = add("Counter");
    counter->setLocalPosition({-4, 8});  // the default view: (140, 160) px
    ParticleEffect* fx = effect(ParticleEffect::Kind::CoinBurst);
    fx->setSpace(ParticleEffect::Space::Screen);
    fx->setTarget(counter);
    fx->object().setActive(true);
    ASSERT_FALSE(fx->particles().empty());
    // The coins start from the world origin, which is the middle of a 1080 x 1920 view. At 100 px
    // to the unit, with y downwards on the screen, the counter is at 540 - 400 = 140 and 960 - 800
    // = 160.
    EXPECT_NEAR(fx->particles()[0].position.x, 540, 1e-3f);
    EXPECT_NEAR(fx->particles()[0].position.y, 960, 1e-3f);
    EXPECT_NEAR(fx->particles()[0].size, 35, 1e-3f);
    float before = Vec2::distance(fx->particles()[0].position, {140, 160});
    run(0.8f);
    // A coin that arrives leaves the list, so this makes sure one is still in flight before its
    // distance is read.
    ASSERT_FALSE(fx->particles().empty());
    EXPECT_LT(Vec2::distance(fx->particles()[0].position, {140, 160}), before);
}

TEST_F(ParticleTest, SameSeedSameParticles) {
    auto shot = [&] {
        // Seeds again for every shot, because the particles draw from the shared generator and the
        // first shot has already used some of its numbers.
        Random::seed(99);
        ParticleEffect* fx = effect(ParticleEffect::Kind::Confetti);
        fx->object().setActive(true);
        run(0.5f);
        std::vector<Vec2> at;
        for (const Particle& p : fx->particles()) at.push_back(p.position);
        // Removes the first effect so that it does not play along in the second shot. The
        // positions were copied before this.
        fx->object().destroy();
        return at;
    };
    auto a = shot();
    auto b = shot();
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
}

}  // namespace
