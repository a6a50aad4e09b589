/*
 * Tests the UI through a small Application with one scene: where rects land on a 1080 x 1920
 * screen, how groups dim and lock what is under them, drawing order, the pointer, and clicks bound
 * to component operations by JSON. A pointer test feeds a point to Input and runs a frame; the
 * EventSystem module then finds the button, whose listener adds its name to clicks. Binding tests
 * read JSON through the Button's own field and settle the targets afterwards, and only then click.
 * Objects belong to the scene, so the pointers the helpers return are borrowed.
 */
#include "platform/engine/Application.h"
#include "platform/engine/Describe.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/ClickBinding.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

using namespace sluice;
using nlohmann::json;

// What buttons in these tests call.
class UiProbe final : public Component {
    SLUICE_COMPONENT(UiProbe)
public:
    int pings = 0;
    int count = 0;
    float level = 0;
    std::string name;
    void Ping() { pings++; }
    void SetCount(int n) { count = n; }
    void SetLevel(float v) { level = v; }
    void SetName(const std::string& s) { name = s; }
};

SLUICE_DESCRIBE(UiProbe) {
    // These names are what a binding gives as its op, and the parameter type decides which
    // argument is accepted: none, an int, a float or a string.
    d.op("Ping", &UiProbe::Ping);
    d.op("SetCount", &UiProbe::SetCount);
    d.op("SetLevel", &UiProbe::SetLevel);
    d.op("SetName", &UiProbe::SetName);
}

namespace {

constexpr Vec2 kMid{0.5f, 0.5f};
constexpr float kEps = 1e-3f;

// Pixel of the screen for a point given from the screen centre, y up (like anchoredPosition).
Vec2 fromCentre(float x, float y) { return {540 + x, 960 - y}; }

// Resolves binding targets by path from a root once the reads are done, as the loader does.
class TreeContext final : public FieldContext {
public:
    explicit TreeContext(SceneObject& root) : root_(root) {}
    // Only notes the path and the callback; nothing is looked up before settle(), so a read may
    // name an object that does not exist yet.
    void deferObject(const std::string& path, std::function<void(SceneObject&)> settle) override {
        pending_.emplace_back(path, std::move(settle));
    }
    TemplateRef loadTemplate(const std::string&) override { throw FieldError("no templates here"); }
    void checkSprite(const std::string&) override {}
    void checkSound(const std::string&) override {}
    // Run once all reads are done. A path that leads nowhere throws, and the entries after it are
    // then not settled. A callback must not defer more objects, since that would grow the list
    // being walked. Clearing at the end keeps a second call from running the same callbacks again.
    void settle() {
        for (auto& [path, fn] : pending_) {
            SceneObject* o = path == "." ? &root_ : root_.find(path);
            if (!o) throw FieldError("no object " + path);
            fn(*o);
        }
        pending_.clear();
    }

private:
    SceneObject& root_;
    std::vector<std::pair<std::string, std::function<void(SceneObject&)>>> pending_;
};

class UiTest : public ::testing::Test {
protected:
    // This is done in the constructor and not in SetUp() because UiBindingTest calls canvas() from
    // its own constructor, which runs after this one but before any SetUp().
    UiTest() {
        Log::setEcho(false);
        events = &app.addModule(std::make_unique<EventSystem>());
        scene = &app.scenes().createScene("T");
    }

    SceneObject* canvas(int sortingOrder = 0, const char* name = "Canvas") {
        auto o = std::make_unique<SceneObject>(name);
        o->addComponent<Canvas>()->setSortingOrder(sortingOrder);
        SceneObject* raw = scene->addRoot(std::move(o));
        raw->wakeTree();
        return raw;
    }
    static SceneObject* child(SceneObject* parent, const char* name) {
        SceneObject* o = parent->adoptChild(std::make_unique<SceneObject>(name));
        o->wakeTree();
        return o;
    }
    // With both anchors at one point, as by default, size is the rect's own size and pos the
    // offset of its pivot from that point. With anchors apart, size is added to the span between
    // them, so a negative one makes a margin: 1080 - 100 = 980 wide in the stretched case below.
    static RectTransform* rect(SceneObject* o, Vec2 pos, Vec2 size, Vec2 aMin = kMid, Vec2 aMax = kMid,
                               Vec2 pivot = kMid) {
        auto* rt = o->addComponent<RectTransform>();
        rt->setAnchoredPosition(pos);
        rt->setSizeDelta(size);
        rt->setAnchorMin(aMin);
        rt->setAnchorMax(aMax);
        rt->setPivot(pivot);
        return rt;
    }
    static SceneObject* panel(SceneObject* parent, const char* name, Vec2 pos, Vec2 size) {
        SceneObject* o = child(parent, name);
        rect(o, pos, size);
        return o;
    }
    // An Image button counting its clicks in clicks[name].
    Button* button(SceneObject* parent, const char* name, Vec2 pos, Vec2 size) {
        SceneObject* o = panel(parent, name, pos, size);
        o->addComponent<Image>();
        auto* b = o->addComponent<Button>();
        b->addListener([this, n = std::string(name)] { clicks.push_back(n); });
        return b;
    }

    void frame() { app.frame(1 / 60.f); }
    void down(Vec2 p) {
        Input::feedDown(p);
        frame();
    }
    void move(Vec2 p) {
        Input::feedMove(p);
        frame();
    }
    void up(Vec2 p) {
        Input::feedUp(p);
        frame();
    }
    // A press and release on separate frames; whether the UI took the press.
    bool tap(Vec2 p) {
        down(p);
        bool taken = Input::pressTakenByUi();
        up(p);
        return taken;
    }

    Application app;
    EventSystem* events = nullptr;
    Scene* scene = nullptr;
    std::vector<std::string> clicks;
};

// --- Layout ------------------------------------------------------------------------------------

struct RectCase {
    // The rows fill these fields by position, so their order matters and new ones go last; rows
    // that leave off the tail get the defaults, no rotation and no flips.
    const char* what;
    Vec2 aMin, aMax, pivot, pos, size;
    Vec2 scale{1, 1};
    float rotation = 0;
    // ScreenRect expected
    float x, y, w, h;
    Vec2 pivotAt;
    float rot = 0;
    bool flipX = false, flipY = false;
};

TEST_F(UiTest, RectLayoutInTheCanvas) {
    const RectCase cases[] = {
        {"centred", kMid, kMid, kMid, {0, 0}, {100, 100}, {1, 1}, 0, 490, 910, 100, 100, {540, 960}},
        {"bottom-left corner, y up", {0, 0}, {0, 0}, {0, 0}, {10, 20}, {200, 50}, {1, 1}, 0, 10, 1850, 200, 50, {10, 1900}},
        {"top-right corner, inset", {1, 1}, {1, 1}, {1, 1}, {-30, -40}, {100, 60}, {1, 1}, 0, 950, 40, 100, 60, {1050, 40}},
        {"stretched, margins by sizeDelta", {0, 0}, {1, 1}, kMid, {0, 0}, {-100, -200}, {1, 1}, 0, 50, 100, 980, 1720, {540, 960}},
        {"bottom bar stretched across", {0, 0}, {1, 0}, {0.5f, 0}, {0, 100}, {0, 150}, {1, 1}, 0, 0, 1670, 1080, 150, {540, 1820}},
        {"part span, off-centre pivot", {0.2f, 0.5f}, {0.6f, 0.5f}, {0.25f, 0.5f}, {10, 0}, {0, 80}, {1, 1}, 0, 226, 920, 432, 80, {334, 960}},
        {"scaled about the pivot", kMid, kMid, kMid, {0, 0}, {100, 100}, {2, 0.5f}, 0, 440, 935, 200, 50, {540, 960}},
        {"scaled about a corner pivot", kMid, kMid, {0, 0}, {0, 0}, {100, 100}, {3, 3}, 0, 540, 660, 300, 300, {540, 960}},
        {"rotated about its pivot", kMid, kMid, {0, 0.5f}, {0, 0}, {200, 100}, {1, 1}, 90, 540, 910, 200, 100, {540, 960}, 90},
        {"mirrored in x", kMid, kMid, {0, 0.5f}, {0, 0}, {200, 100}, {-1, 1}, 0, 340, 910, 200, 100, {540, 960}, 0, true},
        {"mirrored in y", kMid, kMid, {0.5f, 0}, {0, 0}, {100, 200}, {1, -1}, 0, 490, 960, 100, 200, {540, 960}, 0, false, true},
    };
    SceneObject* root = canvas();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        SceneObject* o = child(root, c.what);
        // For the part span row the anchors lie at 0.2 and 0.6 of 1080, 216 and 648, so the width
        // is 432. The pivot sits a quarter along, 216 + 108, plus the offset of 10, which is 334;
        // the left edge is 334 - 108 = 226.
        auto* rt = rect(o, c.pos, c.size, c.aMin, c.aMax, c.pivot);
        o->setLocalScale(c.scale);
        o->setLocalRotation(c.rotation);
        // x, y, w and h describe the rect before its turn, with y down from the top; the turn is
        // given apart in rotation. A negative scale gives a positive size and a flip: 200 wide,
        // scaled by -1 about its left edge at 540, covers 340 to 540 with flipX set.
        ScreenRect r = rt->screenRect();
        EXPECT_NEAR(r.x, c.x, kEps);
        EXPECT_NEAR(r.y, c.y, kEps);
        EXPECT_NEAR(r.w, c.w, kEps);
        EXPECT_NEAR(r.h, c.h, kEps);
        EXPECT_NEAR(r.pivot.x, c.pivotAt.x, kEps);
        EXPECT_NEAR(r.pivot.y, c.pivotAt.y, kEps);
        EXPECT_NEAR(r.rotation, c.rot, kEps);
        EXPECT_EQ(r.flipX, c.flipX);
        EXPECT_EQ(r.flipY, c.flipY);
    }
}

TEST_F(UiTest, RotatedRectCornersAndHits) {
    // 200 x 100 turned a quarter counter-clockwise about its centre: it now stands 100 wide, 200 tall.
    SceneObject* o = child(canvas(), "Bar");
    auto* rt = rect(o, {0, 0}, {200, 100});
    o->setLocalRotation(90);
    ScreenRect r = rt->screenRect();
    // The rect's own top-left corner (local -100, +50) turned to (-50, -100) from the centre.
    EXPECT_NEAR(r.corners[0].x, 490, kEps);
    EXPECT_NEAR(r.corners[0].y, 1060, kEps);
    // Its top-right (100, 50) turned to (-50, 100).
    EXPECT_NEAR(r.corners[1].x, 490, kEps);
    EXPECT_NEAR(r.corners[1].y, 860, kEps);

    EXPECT_TRUE(rt->contains(fromCentre(0, 95)));
    EXPECT_TRUE(rt->contains(fromCentre(-45, -95)));
    EXPECT_FALSE(rt->contains(fromCentre(80, 0)));  // inside the unturned rect, outside the turned one
    // The local height of 100 is halved, and after the quarter turn that height lies across the
    // screen, 25 px either side of the centre, so 40 is out and 20 is in.
    o->setLocalScale({1, 0.5f});                     // now 50 wide on the screen
    EXPECT_FALSE(rt->contains(fromCentre(40, 0)));
    EXPECT_TRUE(rt->contains(fromCentre(20, 0)));
    // A rect scaled to nothing holds no point, not even its own pivot; a hit test that maps the
    // point back must not divide by the scale here.
    o->setLocalScale({0, 0});
    EXPECT_FALSE(rt->contains(fromCentre(0, 0)));
}

TEST_F(UiTest, NestedRectsCompose) {
    SceneObject* root = canvas();
    // A 400 x 300 panel hung from the top-left corner at (100, 200) px, drawn twice as big.
    SceneObject* panelObj = child(root, "Panel");
    auto* panelRt = rect(panelObj, {100, -200}, {400, 300}, {0, 1}, {0, 1}, {0, 1});
    panelObj->setLocalScale({2, 2});
    // Plain holder without a rect: takes no part in the layout.
    SceneObject* holder = child(panelObj, "Holder");
    holder->setLocalScale({5, 5});
    // A 50 x 50 badge in the panel's bottom-right corner.
    SceneObject* badge = child(holder, "Badge");
    auto* badgeRt = rect(badge, {0, 0}, {50, 50}, {1, 0}, {1, 0}, {1, 0});
    // A fill stretched over the badge with a 10 px margin.
    auto* fillRt = rect(child(badge, "Fill"), {0, 0}, {-20, -20}, {0, 0}, {1, 1});

    ScreenRect p = panelRt->screenRect();
    EXPECT_NEAR(p.x, 100, kEps);
    EXPECT_NEAR(p.y, 200, kEps);
    EXPECT_NEAR(p.w, 800, kEps);
    // The panel ends at 100 + 800 = 900 across and 200 + 600 = 800 down, and the badge is 2 x 50 =
    // 100 px square in that corner, hence 800 and 700. The holder's scale of 5 does not count.
    ScreenRect b = badgeRt->screenRect();
    EXPECT_NEAR(b.x, 800, kEps);
    EXPECT_NEAR(b.y, 700, kEps);
    EXPECT_NEAR(b.w, 100, kEps);
    EXPECT_NEAR(b.h, 100, kEps);
    ScreenRect f = fillRt->screenRect();
    EXPECT_NEAR(f.x, 820, kEps);
    EXPECT_NEAR(f.y, 720, kEps);
    EXPECT_NEAR(f.w, 60, kEps);

    // Nothing kept from the last layout: moving the panel moves the badge.
    panelRt->setAnchoredPosition({150, -200});
    EXPECT_NEAR(badgeRt->screenRect().x, 850, kEps);

    // A turned parent carries its children round its pivot.
    SceneObject* dial = child(root, "Dial");
    rect(dial, {0, 0}, {200, 100});
    dial->setLocalRotation(90);
    auto* knobRt = rect(child(dial, "Knob"), {0, 0}, {20, 20}, {1, 0.5f}, {1, 0.5f});
    // The knob sits 100 right of the dial's centre before the turn; a quarter turn
    // counter-clockwise takes that to 100 above, 960 - 100 = 860, and the knob's own rotation
    // becomes 90.
    ScreenRect k = knobRt->screenRect();
    EXPECT_NEAR(k.pivot.x, 540, kEps);
    EXPECT_NEAR(k.pivot.y, 860, kEps);
    EXPECT_NEAR(k.rotation, 90, kEps);
    EXPECT_TRUE(knobRt->contains({545, 865}));
}

TEST_F(UiTest, CanvasScalesItsReferenceResolutionToTheScreen) {
    SceneObject* root = canvas();
    root->getComponent<Canvas>()->setReferenceResolution({540, 960});
    auto* rt = rect(child(root, "Corner"), {10, -10}, {100, 50}, {0, 1}, {0, 1}, {0, 1});
    // A reference of 540 x 960 on this screen gives a factor of 2, which applies to offsets and
    // sizes alike: 10 becomes 20 and 100 x 50 becomes 200 x 100.
    ScreenRect r = rt->screenRect();
    EXPECT_NEAR(r.x, 20, kEps);
    EXPECT_NEAR(r.y, 20, kEps);
    EXPECT_NEAR(r.w, 200, kEps);
    EXPECT_NEAR(r.h, 100, kEps);
}

// --- Groups and drawing order ------------------------------------------------------------------

TEST_F(UiTest, GroupAlphaAndInteractabilityMultiplyDownNestedGroups) {
    auto outer = std::make_unique<SceneObject>("Outside");
    outer->addComponent<CanvasGroup>()->setAlpha(0.1f);  // above the canvas: no say
    SceneObject* out = scene->addRoot(std::move(outer));
    SceneObject* root = out->adoptChild(std::make_unique<SceneObject>("Canvas"));
    root->addComponent<Canvas>();
    root->addComponent<CanvasGroup>()->setAlpha(0.5f);
    out->wakeTree();
    SceneObject* p = panel(root, "Panel", {0, 0}, {500, 500});
    p->addComponent<CanvasGroup>()->setAlpha(0.5f);
    SceneObject* inner = panel(p, "Inner", {0, 0}, {200, 200});
    auto* off = inner->addComponent<CanvasGroup>();
    off->setAlpha(0);
    off->setInteractable(false);
    off->setEnabled(false);  // a disabled group has no say
    SceneObject* leaf = panel(inner, "Leaf", {0, 0}, {50, 50});
    auto* img = leaf->addComponent<Image>();
    img->setColor({1, 1, 1, 0.8f});

    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*root), 0.5f);
    // 0.5 from the canvas times 0.5 from Panel; the group on Inner is disabled and the one above
    // the canvas is not reached. The image's own 0.8 then gives 0.8 x 0.25 = 0.2.
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*leaf), 0.25f);
    EXPECT_FLOAT_EQ(img->drawColor().a, 0.2f);
    EXPECT_TRUE(CanvasGroup::interactableAt(*leaf));

    off->setEnabled(true);
    EXPECT_FLOAT_EQ(CanvasGroup::effectiveAlpha(*leaf), 0);
    EXPECT_FALSE(CanvasGroup::interactableAt(*leaf));
    EXPECT_TRUE(CanvasGroup::interactableAt(*p));
}

TEST_F(UiTest, DrawOrderIsCanvasesBySortingOrderThenTreeOrder) {
    // Made first but sorted last, so the expected list can come only from the sorting order. A and
    // B tie at 0 and keep the order they were added in.
    SceneObject* top = canvas(5, "Top");
    panel(top, "TopPanel", {0, 0}, {10, 10});
    SceneObject* a = canvas(0, "A");
    SceneObject* a1 = panel(a, "A1", {0, 0}, {10, 10});
    SceneObject* plain = child(a1, "Plain");  // no UI part: not listed, its children are
    panel(plain, "A1a", {0, 0}, {10, 10});
    panel(a1, "A1b", {0, 0}, {10, 10});
    SceneObject* hidden = panel(a, "Hidden", {0, 0}, {10, 10});
    panel(hidden, "UnderHidden", {0, 0}, {10, 10});
    hidden->setActive(false);
    child(a, "Label")->addComponent<Text>();
    SceneObject* b = canvas(0, "B");
    panel(b, "B1", {0, 0}, {10, 10});

    std::vector<std::string> names;
    for (auto* o : events->drawOrder()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"A1", "A1a", "A1b", "Label", "B1", "TopPanel"}));

    // 9 puts A over Top's 5, and a disabled canvas takes its whole tree off the list; drawOrder()
    // must show both changes without a frame in between.
    a->getComponent<Canvas>()->setSortingOrder(9);
    b->getComponent<Canvas>()->setEnabled(false);
    names.clear();
    for (auto* o : events->drawOrder()) names.push_back(o->name());
    EXPECT_EQ(names, (std::vector<std::string>{"TopPanel", "A1", "A1a", "A1b", "Label"}));
}

// --- Pointer -----------------------------------------------------------------------------------

TEST_F(UiTest, TopmostRaycastTargetWinsThroughNestedRects) {
    SceneObject* root = canvas();
    SceneObject* outer = panel(root, "Outer", {-200, 300}, {600, 600});
    SceneObject* inner = panel(outer, "Inner", {100, -100}, {200, 200});  // centred at (-100, 200)
    button(inner, "Deep", {50, 50}, {80, 80});                           // centred at (-50, 250)
    Button* under = button(root, "Under", {-50, 250}, {300, 300});       // a later sibling: on top
    SceneObject* cover = canvas(1, "Cover");
    button(cover, "Over", {300, 0}, {100, 100});
    // Graphics that let the pointer through: a label without raycastTarget, a group that does not block.
    child(inner, "Label")->addComponent<Text>();
    rect(inner->find("Label"), {0, 0}, {300, 300});
    // Covers the whole screen on the highest canvas and comes after Over in the tree, so were it
    // to block, no tap below would reach a button.
    SceneObject* glass = panel(cover, "Glass", {0, 0}, {1080, 1920});
    glass->addComponent<Image>();
    glass->addComponent<CanvasGroup>()->setBlocksRaycasts(false);

    EXPECT_EQ(events->buttonAt(fromCentre(-50, 250)), under);
    under->object().setActive(false);
    EXPECT_TRUE(tap(fromCentre(-15, 285)));  // inside Deep's corner
    EXPECT_FALSE(tap(fromCentre(-5, 295)));  // just outside it; Label and Glass let it through
    EXPECT_TRUE(tap(fromCentre(300, 0)));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Deep", "Over"}));

    // The icon of a button takes the press for it.
    Button* plate = button(root, "Plate", {0, -500}, {100, 100});
    plate->object().getComponent<Image>()->setRaycastTarget(false);
    // A hit on the icon goes up to the button above it. The plate's own image is off as a target,
    // so 45 to the right, on the plate but past the icon's 20, hits nothing, and 10 hits.
    SceneObject* icon = panel(&plate->object(), "Icon", {0, 0}, {40, 40});
    icon->addComponent<Image>();
    EXPECT_FALSE(tap(fromCentre(45, -500)));
    EXPECT_TRUE(tap(fromCentre(10, -500)));
    EXPECT_EQ(clicks.back(), "Plate");
}

TEST_F(UiTest, PressOnUiIsTakenOnlyOverGraphics) {
    SceneObject* root = canvas();
    button(root, "Play", {0, 0}, {200, 100});
    panel(root, "Backdrop", {0, 500}, {400, 200})->addComponent<Image>();

    EXPECT_FALSE(tap(fromCentre(0, -400)));
    EXPECT_TRUE(tap(fromCentre(0, 500)));  // a plain image blocks the world too
    EXPECT_TRUE(clicks.empty());

    // Taken for the whole gesture, press to release.
    down(fromCentre(0, 0));
    EXPECT_TRUE(Input::pressTakenByUi());
    move(fromCentre(0, -400));
    EXPECT_TRUE(Input::pressTakenByUi());
    up(fromCentre(0, -400));
    EXPECT_TRUE(Input::pressTakenByUi());
    // The mark lasts through the frame that handles the release and falls in the next, so world
    // code running in the release frame can still see that the UI had the gesture.
    frame();
    EXPECT_FALSE(Input::pressTakenByUi());
}

TEST_F(UiTest, ClickNeedsPressAndReleaseOnTheSameButton) {
    SceneObject* root = canvas();
    Button* ok = button(root, "Ok", {0, 0}, {200, 100});
    button(root, "Cancel", {0, -300}, {200, 100});
    const Vec2 onOk = fromCentre(0, 0), onCancel = fromCentre(0, -300), away = fromCentre(0, 600);

    down(onOk);
    EXPECT_TRUE(ok->isPressedLook());
    EXPECT_EQ(ok->tint(), ok->pressedColor());
    move(away);
    // The look follows the pointer while the button is held; the press itself stays with Ok, which
    // is why going back below still clicks.
    EXPECT_FALSE(ok->isPressedLook());
    up(away);
    EXPECT_TRUE(clicks.empty()) << "released off the button";

    down(away);
    up(onOk);
    down(onOk);
    up(onCancel);
    EXPECT_TRUE(clicks.empty()) << "released on a button it did not start on";

    down(onOk);
    move(away);
    move(onOk);
    EXPECT_TRUE(ok->isPressedLook());
    up(onOk);
    EXPECT_FALSE(ok->isPressedLook());
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok"}));

    // Down and up between two frames still clicks.
    Input::feedDown(onCancel);
    // Both events are fed before one frame, so the press must not be lost when the release comes
    // in behind it.
    Input::feedUp(onCancel);
    frame();
    EXPECT_EQ(clicks, (std::vector<std::string>{"Ok", "Cancel"}));
}

TEST_F(UiTest, NonInteractableButtonBlocksButNeverClicks) {
    SceneObject* root = canvas();
    Button* own = button(root, "Own", {0, 0}, {200, 100});
    own->setInteractable(false);
    SceneObject* locked = panel(root, "Locked", {0, 400}, {400, 400});
    auto* group = locked->addComponent<CanvasGroup>();
    group->setInteractable(false);
    Button* inGroup = button(locked, "InGroup", {0, 0}, {200, 100});

    // The press counts as taken though no click follows, so a locked button does not let it
    // through to the world.
    EXPECT_TRUE(tap(fromCentre(0, 0)));
    EXPECT_TRUE(tap(fromCentre(0, 400)));
    EXPECT_TRUE(clicks.empty());
    EXPECT_EQ(own->tint(), own->disabledColor());
    EXPECT_FLOAT_EQ(own->object().getComponent<Image>()->drawColor().a, own->disabledColor().a);
    down(fromCentre(0, 400));
    EXPECT_FALSE(inGroup->isPressedLook());
    up(fromCentre(0, 400));

    // Unlocked while held: it clicks on release.
    down(fromCentre(0, 400));
    // Whether the button may act is judged at the release; the press is remembered even when made
    // on a locked button.
    group->setInteractable(true);
    up(fromCentre(0, 400));
    EXPECT_EQ(clicks, (std::vector<std::string>{"InGroup"}));
}

TEST_F(UiTest, CurrentSelectedIsTheLastButtonClicked) {
    SceneObject* root = canvas();
    Button* a = button(root, "A", {0, 0}, {100, 100});
    Button* b = button(root, "B", {0, 300}, {100, 100});
    EXPECT_FALSE(events->currentSelected());
    tap(fromCentre(0, 0));
    EXPECT_EQ(events->currentSelected().get(), &a->object());
    tap(fromCentre(0, 300));
    tap(fromCentre(0, -600));  // empty space keeps the selection
    EXPECT_EQ(events->currentSelected().get(), &b->object());
    EXPECT_EQ(EventSystem::current(), events);
}

// --- Click bindings ----------------------------------------------------------------------------

class UiBindingTest : public UiTest {
protected:
    // The base constructor has already made the scene. The object names matter: Probe and Go are
    // the paths the bindings use, and the button lies at the centre, where the tests tap.
    UiBindingTest() {
        root = canvas();
        probe = child(root, "Probe")->addComponent<UiProbe>();
        target = button(root, "Go", {0, 0}, {200, 200});
    }
    // Reads onClick through the Button's own field declaration, then settles the targets.
    void load(const json& bindings) {
        TreeContext ctx(*root);
        // read() leaves the targets waiting in ctx, so settle() has to follow before any click.
        // load() lets a FieldError from either call pass on to the test.
        Button::classInfo().field("onClick")->read(*target, bindings, ctx);
        ctx.settle();
    }
    static json bind(const char* op) { return {{"target", "Probe"}, {"component", "UiProbe"}, {"op", op}}; }
    // Kept apart from the form above because leaving the argument out is a case of its own: for
    // SetCount it is an error, for Ping it is required.
    static json bind(const char* op, json arg) {
        json j = bind(op);
        j["arg"] = std::move(arg);
        return j;
    }

    SceneObject* root = nullptr;
    UiProbe* probe = nullptr;
    Button* target = nullptr;
};

TEST_F(UiBindingTest, ClickCallsEachBoundOpWithItsArgument) {
    load(json::array({bind("Ping"), bind("SetCount", 7), bind("SetLevel", 2.5), bind("SetName", "gold")}));
    ASSERT_EQ(target->onClick().size(), 4u);
    EXPECT_EQ(target->onClick()[0].target.get(), &probe->object());
    tap(fromCentre(0, 0));
    EXPECT_EQ(probe->pings, 1);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->level, 2.5f);
    EXPECT_EQ(probe->name, "gold");
    EXPECT_EQ(clicks, (std::vector<std::string>{"Go"})) << "listeners run too";

    // An int where the op takes a float is that float.
    load(json::array({bind("SetLevel", 3)}));
    target->click();
    EXPECT_FLOAT_EQ(probe->level, 3.0f);

    // Bound in code, checked the same way.
    target->clearBindings();
    target->addBinding({Ref<SceneObject>(&probe->object()), "UiProbe", "SetCount", 11});
    target->click();
    EXPECT_EQ(probe->count, 11);
    // A wrong argument type is refused when the binding is added, not at the click.
    EXPECT_THROW(target->addBinding({Ref<SceneObject>(&probe->object()), "UiProbe", "SetCount", std::string("x")}),
                 FieldError);

    // The target gone: the click goes nowhere, with a line in the log.
    probe->object().destroy();
    // destroy() takes effect at the end of a frame, so one has to pass before the target is really
    // gone; probe must not be used from here on.
    frame();
    target->click();
    bool logged = false;
    for (auto& l : Log::lines()) logged = logged || l.find("went nowhere") != std::string::npos;
    EXPECT_TRUE(logged);
}

TEST_F(UiBindingTest, BadBindingIsAFieldError) {
    json noComponent = bind("Ping");
    noComponent["target"] = "Go";  // the button carries no UiProbe
    json extraKey = bind("Ping");
    // An unknown key is an error rather than being passed over, since a misspelt arg would
    // otherwise look like a missing one.
    extraKey["args"] = 1;
    const struct {
        const char* what;
        json binding;
        const char* says;
    } cases[] = {
        {"unknown op", bind("Pong"), "no operation Pong"},
        {"unknown class", json{{"target", "Probe"}, {"component", "NoSuchThing"}, {"op", "Ping"}}, "NoSuchThing"},
        {"string to an int op", bind("SetCount", "seven"), "takes an int"},
        {"float to an int op", bind("SetCount", 1.5), "takes an int"},
        {"nothing to an int op", bind("SetCount"), "takes an int"},
        {"int to a string op", bind("SetName", 3), "takes a string"},
        {"argument to an op without one", bind("Ping", 1), "takes no argument"},
        {"bool argument", bind("SetCount", true), "number or a string"},
        {"target without the class", noComponent, "has no UiProbe"},
        {"misspelt key", extraKey, "args"},
        {"no op", json{{"target", "Probe"}, {"component", "UiProbe"}}, "\"op\""},
        {"not an object", json("Probe/Ping"), "click binding"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        try {
            // Only FieldError is caught, so a bare JSON exception from a bad value would fail the
            // test; the text must also name the trouble, by the part given in says.
            load(json::array({c.binding}));
            ADD_FAILURE() << "loaded";
        } catch (const FieldError& e) {
            EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
        }
    }
}

}  // namespace
