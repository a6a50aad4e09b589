// Tweens: curves, loops, delays, completion, the time scale, targets that go away, routines
// waiting on a tween, and the UI and transform properties the panels move.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "platform/engine/Application.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"
#include "platform/tween/Ease.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/tween/UiTweens.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/RectTransform.h"

using namespace sluice;

namespace {

// A property holder that counts every write, so a write after its end would show (and the
// sanitizers would catch the touch of freed memory).
class TweenGauge final : public Component {
    SLUICE_COMPONENT(TweenGauge)
public:
    float level = 0;
    int writes = 0;
    void set(float v) {
        level = v;
        writes++;
    }
};
SLUICE_DESCRIBE(TweenGauge) { d.field("level", &TweenGauge::level); }

// The gauge is the tween's target as well as what the two functions read and write. They hold a
// bare pointer, so they may run only while the gauge lives, and the tween has to notice a gone
// target before it calls either.
Tween tweenGauge(TweenGauge& g, float goal, float duration) {
    TweenGauge* p = &g;
    return Tweens::to(g, std::function<float()>([p] { return p->level; }),
                      std::function<void(float)>([p](float v) { p->set(v); }), goal, duration);
}

class TweenTest : public ::testing::Test {
protected:
    void SetUp() override {
        Log::setEcho(false);
        tweens = &app.addModule(std::make_unique<TweenManager>());
        scene = &app.scenes().createScene("Test");
        obj = add("Panel");
        gauge = obj->addComponent<TweenGauge>();
    }
    SceneObject* add(const std::string& name) {
        SceneObject* o = scene->addRoot(std::make_unique<SceneObject>(name));
        o->wakeTree();
        return o;
    }
    // Moves the tweens on in small steps, as frames would.
    void run(float seconds, float step = 0.05f) {
        // The last step is cut to what is left: run(0.33f) makes six steps of 0.05 and one of
        // 0.03. The 1e-6 keeps rounding in the sum of t from adding one more tiny step at the end.
        for (float t = 0; t + 1e-6f < seconds; t += step) {
            float dt = std::min(step, seconds - t);
            tweens->advance(dt, dt);
        }
    }
    Application app;
    TweenManager* tweens = nullptr;
    Scene* scene = nullptr;
    SceneObject* obj = nullptr;
    TweenGauge* gauge = nullptr;
};

struct EaseCase {
    const char* ease;
    float t;
    float expected;
};

TEST_F(TweenTest, EachEaseShapesTheValueAtChosenTimes) {
    const float pi = 3.14159265358979f;
    // The Out rows mirror the In rows: OutCubic at 0.5 is 1 - InCubic at 0.5, or 1 - 0.125 =
    // 0.875. The InOut rows halve each part: InOutQuad at 0.25 is half of InQuad at 0.5, or 0.125.
    // Some Back and Elastic rows leave the range 0..1, so neither the curve nor the tween may
    // clamp the result.
    const EaseCase cases[] = {
        {"Linear", 0.25f, 0.25f},
        {"InQuad", 0.5f, 0.25f},
        {"OutQuad", 0.5f, 0.75f},
        {"InOutQuad", 0.25f, 0.125f},
        {"InOutQuad", 0.75f, 0.875f},
        {"InSine", 0.5f, 1 - std::cos(pi / 4)},
        {"OutSine", 0.5f, std::sin(pi / 4)},
        {"InOutSine", 0.25f, 0.5f * (1 - std::cos(pi / 4))},
        {"InCubic", 0.5f, 0.125f},
        {"OutCubic", 0.5f, 0.875f},
        {"InOutCubic", 0.25f, 0.0625f},
        {"InBack", 0.5f, -0.0876975f},
        {"OutBack", 0.5f, 1.0876975f},
        {"InOutBack", 0.25f, -0.0996818f},
        {"OutBounce", 0.5f, 0.765625f},
        {"InBounce", 0.5f, 0.234375f},
        {"OutElastic", 0.5f, 1.015625f},
    };
    for (const EaseCase& c : cases) {
        SCOPED_TRACE(std::string(c.ease) + " at " + std::to_string(c.t));
        EaseFn fn = Ease::byName(c.ease);
        ASSERT_NE(fn, nullptr);
        EXPECT_NEAR(fn(c.t), c.expected, 1e-5f);
        // The same curve drives a tween of 0..100 over 1 s.
        gauge->level = 0;
        Tween t = tweenGauge(*gauge, 100, 1).setEase(c.ease);
        run(c.t);
        // The tolerance is a hundred times that of the bare curve because the way is 100 long.
        // InBack at 0.5 must bring the gauge to about -8.77, below its start.
        EXPECT_NEAR(gauge->level, 100 * c.expected, 1e-3f);
        // No row runs its tween to the end, so without this the old one would go on writing to the
        // same gauge beside the next.
        t.kill();
    }
}

TEST_F(TweenTest, EveryEaseStartsAtZeroAndEndsAtOneAndNamesAreCaseBlind) {
    for (const char* n : {"Linear", "InQuad", "OutQuad", "InOutQuad", "InSine", "OutSine", "InOutSine", "InCubic",
                          "OutCubic", "InOutCubic", "InBack", "OutBack", "InOutBack", "OutBounce", "InBounce",
                          "OutElastic"}) {
        SCOPED_TRACE(n);
        EaseFn fn = easeByName(n);
        ASSERT_NE(fn, nullptr);
        EXPECT_NEAR(fn(0), 0, 1e-6f);
        EXPECT_NEAR(fn(1), 1, 1e-6f);
    }
    EXPECT_EQ(Ease::byName("outback"), Ease::outBack);
    EXPECT_EQ(Ease::byName("Bouncy"), nullptr);
    // No ease named: OutQuad.
    tweenGauge(*gauge, 100, 1);
    // Half way, OutQuad gives 1 - 0.5 * 0.5 = 0.75, so the level is 75; a linear default would
    // give 50.
    run(0.5f);
    EXPECT_NEAR(gauge->level, 75, 1e-3f);
    // An unknown name is logged and changes nothing.
    gauge->level = 0;
    tweenGauge(*gauge, 100, 1).setEase("Bouncy");
    EXPECT_TRUE(Log::contains("Tween: no ease called Bouncy"));
}

struct LoopCase {
    const char* what;
    int loops;
    LoopType type;
    float at;
    float expected;
    bool playing;
};

TEST_F(TweenTest, RestartAndYoyoLoops) {
    // Linear 0 -> 10 over 1 s.
    const LoopCase cases[] = {
        {"restart, first round", 3, LoopType::Restart, 0.5f, 5, true},
        {"restart, second round starts over", 3, LoopType::Restart, 1.5f, 5, true},
        {"restart, third round", 3, LoopType::Restart, 2.25f, 2.5f, true},
        {"restart, done at the goal", 3, LoopType::Restart, 3.5f, 10, false},
        {"yoyo, going", 2, LoopType::Yoyo, 0.5f, 5, true},
        {"yoyo, coming back", 2, LoopType::Yoyo, 1.25f, 7.5f, true},
        {"yoyo, nearly back", 2, LoopType::Yoyo, 1.75f, 2.5f, true},
        {"yoyo of two rounds ends where it began", 2, LoopType::Yoyo, 2.5f, 0, false},
        {"yoyo of three rounds ends at the goal", 3, LoopType::Yoyo, 3.5f, 10, false},
        {"endless yoyo, fourth round comes back", -1, LoopType::Yoyo, 3.25f, 7.5f, true},
        {"endless restart goes on", -1, LoopType::Restart, 10.25f, 2.5f, true},
    };
    for (const LoopCase& c : cases) {
        SCOPED_TRACE(c.what);
        gauge->level = 0;
        // In a yoyo every second round runs backwards: at 1.25 s the second round is a quarter
        // done, so the level is 10 - 2.5 = 7.5. An even number of rounds therefore ends at the
        // start value and an odd number at the goal. A count of -1 has no last round.
        Tween t = tweenGauge(*gauge, 10, 1).setEase(Ease::linear).setLoops(c.loops, c.type);
        run(c.at);
        EXPECT_NEAR(gauge->level, c.expected, 1e-3f);
        EXPECT_EQ(t.isPlaying(), c.playing);
        t.kill();
    }
}

TEST_F(TweenTest, DelayWaitsAndTheStartValueIsReadWhenItEnds) {
    Tween t = tweenGauge(*gauge, 10, 1).setEase(Ease::linear).setDelay(0.5f);
    run(0.4f);
    EXPECT_EQ(gauge->writes, 0);
    EXPECT_FLOAT_EQ(t.progress(), 0);
    gauge->level = 4;  // changed during the delay: the tween starts from here
    // In all 1.0 s will have passed, 0.5 of it delay, so the tween is half way from 4 to 10, at 7.
    // Had the start been read when the tween was made, the level would be 5.
    run(0.6f);         // 0.5 s into its way
    EXPECT_NEAR(gauge->level, 7, 1e-3f);
    run(0.6f);
    EXPECT_FLOAT_EQ(gauge->level, 10);
    EXPECT_TRUE(t.completed());
}

TEST_F(TweenTest, CompletionComesOnceAfterTheFinalValue) {
    std::vector<float> seen;
    // The callback records the level it sees, so a 10 in seen shows that the final value is
    // written before the callback runs. A single entry after 1 s shows that the later steps do not
    // call it again.
    Tween t = tweenGauge(*gauge, 10, 0.3f).onComplete([&] { seen.push_back(gauge->level); });
    run(1.0f);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 10);
    t.kill(true);  // already over: nothing more
    EXPECT_EQ(seen.size(), 1u);
    EXPECT_EQ(tweens->count(), 0u);

    // Killed without completion: never called.
    seen.clear();
    Tween quiet = tweenGauge(*gauge, 0, 1).onComplete([&] { seen.push_back(-1); });
    run(0.5f);
    quiet.kill();
    run(1.0f);
    EXPECT_TRUE(seen.empty());
    EXPECT_FALSE(quiet.isPlaying());
    EXPECT_FALSE(quiet.completed());

    // Killed with completion: jumps to the goal first, even an endless one.
    Tween looping = tweenGauge(*gauge, 20, 1).setLoops(-1, LoopType::Yoyo).onComplete([&] { seen.push_back(gauge->level); });
    run(0.5f);
    // kill() returns how many tweens it ended. quiet was killed before, so only the looping one is
    // left; it writes 20 and then calls back, though an endless yoyo would never stop there by
    // itself.
    EXPECT_EQ(Tweens::kill(*obj, true), 1);
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_FLOAT_EQ(seen[0], 20);
    EXPECT_TRUE(looping.completed());
}

TEST_F(TweenTest, ZeroDurationSetsTheGoalAtTheFirstStep) {
    bool done = false;
    Tweens::scale(*obj, 0, 0).onComplete([&] { done = true; });
    // Making the tween writes nothing, even with no time to wait; the goal and the completion both
    // come with the next advance().
    EXPECT_EQ(obj->localScale(), Vec2(1, 1));
    tweens->advance(0.016f, 0.016f);
    EXPECT_EQ(obj->localScale(), Vec2(0, 0));
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, UnscaledTweensRunWhileTheGameIsPaused) {
    Tween pop = Tweens::scale(*obj, 2, 0.2f).setUnscaled(true);
    SceneObject* other = add("Other");
    Tween slide = Tweens::moveLocal(*other, {5, 0}, 0.2f);
    Time::setTimeScale(0);
    // Half a second of real time is well past the 0.2 s of both tweens, so slide stays at its
    // start only because the scaled time stands still.
    for (int i = 0; i < 5; ++i) app.frame(0.1f);
    EXPECT_EQ(obj->localScale(), Vec2(2, 2));
    EXPECT_TRUE(pop.completed());
    EXPECT_EQ(other->localPosition(), Vec2(0, 0));
    EXPECT_TRUE(slide.isPlaying());
    Time::setTimeScale(1);
    for (int i = 0; i < 3; ++i) app.frame(0.1f);
    EXPECT_EQ(other->localPosition(), Vec2(5, 0));
}

TEST_F(TweenTest, GoneTargetStopsTheTweenUntouched) {
    int completions = 0;
    Tween t = tweenGauge(*gauge, 10, 1).onComplete([&] { completions++; });
    Tween spin = Tweens::rotate(*obj, 90, 1);
    app.frame(0.1f);
    int writes = gauge->writes;
    EXPECT_GT(writes, 0);
    obj->destroy();
    app.frame(0.1f);  // still there this frame; gone at its end
    // After this loop obj and gauge point to an object that is gone, so the checks below use only
    // the handles, the counter and the manager.
    for (int i = 0; i < 20; ++i) app.frame(0.1f);
    EXPECT_FALSE(t.isPlaying());
    EXPECT_FALSE(t.completed());
    EXPECT_EQ(t.target(), nullptr);
    EXPECT_FALSE(spin.isPlaying());
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens->count(), 0u);
    // The handles stay safe to use.
    t.kill(true);
    spin.setEase("Linear").setLoops(2);
    EXPECT_EQ(completions, 0);
}

class TweenWaiter final : public Component {
    SLUICE_COMPONENT(TweenWaiter)
public:
    Tween tween;
    long resumedAt = -1;
    float scaleAtResume = 0;
    long secondWaitAt = -1;
    Routine popAndWait() {
        tween = Tweens::scale(object(), 3, 0.1f);
        co_await tween.wait();
        resumedAt = Time::frameCount();
        scaleAtResume = object().localScale().x;
        co_await tween.wait();  // over already: no wait
        secondWaitAt = Time::frameCount();
    }
};
SLUICE_DESCRIBE(TweenWaiter) {}

TEST_F(TweenTest, RoutineWaitingOnATweenResumesInTheFirstPassAfterItsEnd) {
    TweenWaiter* w = obj->addComponent<TweenWaiter>();
    w->startRoutine(w->popAndWait());
    long endedAt = -1;
    for (int i = 0; i < 10 && endedAt < 0; ++i) {
        app.frame(0.03f);
        if (w->tween.completed()) endedAt = Time::frameCount();
    }
    ASSERT_GT(endedAt, 0);
    EXPECT_EQ(w->resumedAt, -1);
    app.frame(0.03f);
    // Tweens step after the routine pass, so the next frame's pass is the first to see it.
    EXPECT_EQ(w->resumedAt, endedAt + 1);
    EXPECT_FLOAT_EQ(w->scaleAtResume, 3);
    // Equal frame counts show that co_await on an ended tween goes straight on instead of giving
    // up a frame.
    EXPECT_EQ(w->secondWaitAt, w->resumedAt);
}

TEST_F(TweenTest, RoutineWaitingOnATweenOfAGoneObjectGoesOn) {
    SceneObject* host = add("Host");
    TweenWaiter* w = host->addComponent<TweenWaiter>();
    SceneObject* victim = add("Victim");
    // Five seconds cannot pass in the three short frames below, so the wait can end only because
    // the victim is gone. The routine belongs to another object, Host, so it outlives the victim.
    Tween t = Tweens::moveLocal(*victim, {1, 1}, 5);
    w->tween = t;
    struct Local {
        // The handle and the pointer are parameters because a coroutine keeps copies of its
        // parameters in its own frame, while the captures of a lambda would go with the lambda
        // object. The variable that at points to must live until the routine ends.
        static Routine waitOn(Tween tw, long* at) {
            co_await tw.wait();
            *at = Time::frameCount();
        }
    };
    long at = -1;
    w->startRoutine(Local::waitOn(t, &at));
    victim->destroy();
    for (int i = 0; i < 3; ++i) app.frame(0.02f);
    EXPECT_GT(at, 0);
}

struct TurnCase {
    const char* what;
    float from, goal;
    bool fullTurn;
    float at;
    float expected;
};

TEST_F(TweenTest, RotationGoesTheShortWayUnlessAFullTurnIsAsked) {
    const TurnCase cases[] = {
        {"full turn goes all the way round", 0, 360, true, 0.5f, 180},
        {"shortest way: 0 to 360 is no turn", 0, 360, false, 0.5f, 0},
        {"shortest way over 360", 350, 10, false, 0.5f, 360},
        {"full turn the long way back", 350, 10, true, 0.5f, 180},
        {"shortest way backwards", 10, 300, false, 0.5f, -25},
    };
    for (const TurnCase& c : cases) {
        SCOPED_TRACE(c.what);
        obj->setLocalRotation(c.from);
        // Without fullTurn the difference is brought within half a turn either way: 350 to 10 is
        // -340, taken as +20, so half way is 360. With it the plain difference counts: 350 - 170 =
        // 180. The angle is not wrapped, as the rows expecting -25 and 360 show.
        Tween t = Tweens::rotate(*obj, c.goal, 1, c.fullTurn).setEase(Ease::linear);
        run(c.at);
        EXPECT_NEAR(obj->localRotation(), c.expected, 1e-3f);
        t.kill();
    }
    // The endless turning light behind the reward.
    obj->setLocalRotation(0);
    Tweens::rotate(*obj, 360, 3, true).setEase(Ease::linear).setLoops(-1);
    // 4.5 s is one round of 3 s and half of the next, and half of 360 is 180.
    run(4.5f);
    EXPECT_NEAR(obj->localRotation(), 180, 1e-2f);
}

TEST_F(TweenTest, PanelPropertiesMoveAndKillTakesEveryTweenOfTheObject) {
    auto* group = obj->addComponent<CanvasGroup>();
    auto* rect = obj->addComponent<RectTransform>();
    group->setAlpha(0);
    rect->setAnchoredPosition({0, -3000});
    Tween fade = Tweens::fade(*group, 1, 0.4f).setEase(Ease::linear);
    Tween slide = Tweens::anchorMove(*rect, {0, 0}, 0.4f).setEase(Ease::linear);
    Tweens::moveLocalX(*obj, 176, 0.4f);
    SceneObject* item = add("Item");
    Tween pop = Tweens::scale(*item, 0.5f, 0.4f);
    run(0.2f);
    EXPECT_NEAR(group->alpha(), 0.5f, 1e-4f);
    EXPECT_NEAR(rect->anchoredPosition().y, -1500, 1e-2f);
    EXPECT_TRUE(Tweens::isTweening(*obj));

    EXPECT_EQ(Tweens::kill(*rect), 3);  // matched by the object, whoever owns the property
    EXPECT_FALSE(Tweens::isTweening(*obj));
    EXPECT_FALSE(fade.isPlaying());
    EXPECT_FALSE(slide.isPlaying());
    EXPECT_TRUE(pop.isPlaying());
    float alpha = group->alpha();
    run(0.5f);
    EXPECT_FLOAT_EQ(group->alpha(), alpha);
    EXPECT_EQ(item->localScale(), Vec2(0.5f, 0.5f));
}

TEST_F(TweenTest, TweensStartedByACompletionRunFromTheNextStep) {
    Tween second;
    Tweens::moveLocalX(*obj, 1, 0.1f).setEase(Ease::linear).onComplete([&] {
        second = Tweens::moveLocalY(*obj, 1, 0.1f).setEase(Ease::linear);
    });
    // One step ends the first tween, and the callback adds the second during that same step. The
    // new one must not get a share of it, so y is still 0; the next 0.05 s is half its time and
    // gives 0.5.
    tweens->advance(0.1f, 0.1f);
    EXPECT_FLOAT_EQ(obj->localPosition().x, 1);
    ASSERT_TRUE(second.isPlaying());
    EXPECT_FLOAT_EQ(obj->localPosition().y, 0);
    tweens->advance(0.05f, 0.05f);
    EXPECT_NEAR(obj->localPosition().y, 0.5f, 1e-4f);
}

}  // namespace
