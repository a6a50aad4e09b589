/*
 * Turns JSON text into a list of pointer actions sorted by time, then plays them one after
 * another. Parsing checks types and ranges and throws at the first problem, so a Replay with
 * half-read actions does not come out of it. During play, feed takes the next due action, resolves
 * both its points to pixels and sends a down, then moves, then one up, with at most one Input call
 * per call of its own. World and object points need a resolver set before play.
 */
#include "platform/engine/Replay.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace sluice {
namespace {
using nlohmann::json;

/// Replays are short, and touches land on the screen or near the level.
constexpr double kMaxSeconds = 1e4;
constexpr double kMaxCoordinate = 1e4;

// Checks the values of one action and knows its place in the file for error messages. `file` is a
// reference, so the string must outlive the reader.
struct ActionReader {
    const std::string& file;
    std::string action;

    [[noreturn]] void fail(const std::string& key, const std::string& problem) const {
        throw DataError({file, action, {}, key}, problem);
    }
    float number(const json& v, const std::string& key, double low, double high, const char* what) const {
        if (!v.is_number()) fail(key, std::string("expected ") + what + ", got " + v.type_name());
        double d = v.get<double>();
        // Written as a negated test so that NaN, which fails both comparisons, is refused too.
        if (!(d >= low && d <= high))
            fail(key, "the value " + v.dump() + " is out of range (" + json(low).dump() + " to " + json(high).dump() + ")");
        return static_cast<float>(d);
    }
    Replay::Point point(const json& j, const std::string& key) const {
        Replay::Point p;
        auto vec = [&](const json& v, const std::string& k) {
            if (!v.is_array() || v.size() != 2) fail(k, "expected [x, y]");
            return Vec2{number(v[0], k, -kMaxCoordinate, kMaxCoordinate, "[x, y]"),
                        number(v[1], k, -kMaxCoordinate, kMaxCoordinate, "[x, y]")};
        };
        if (!j.is_object()) fail(key, "expected a point object");
        // With several keys present, world wins over screen and screen over object.
        if (j.contains("world")) {
            p.kind = Replay::Point::Kind::World;
            p.value = vec(j["world"], key + ".world");
        } else if (j.contains("screen")) {
            p.kind = Replay::Point::Kind::Screen;
            p.value = vec(j["screen"], key + ".screen");
        } else if (j.contains("object") && j["object"].is_string()) {
            p.kind = Replay::Point::Kind::Object;
            p.object = j["object"].get<std::string>();
        } else {
            fail(key, "a point needs \"world\", \"screen\" or \"object\"");
        }
        return p;
    }
};
}  // namespace

Replay Replay::load(const std::filesystem::path& file) {
    return parse(JsonFile::readText(file, file.string()), file.string());
}

Replay Replay::parse(const std::string& text, const std::string& fileName) {
    json doc = JsonFile::parse(text, fileName);
    if (!doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array())
        throw DataError({fileName, {}, {}, {}}, "expected {\"actions\": [...]}");
    Replay r;
    int i = 0;
    for (auto& a : doc["actions"]) {
        ActionReader read{fileName, "actions[" + std::to_string(i++) + "]"};
        if (!a.is_object() || !a.contains("at")) read.fail("at", "needs a time \"at\"");
        Action act;
        act.at = read.number(a["at"], "at", 0, kMaxSeconds, "a number of seconds");
        if (a.contains("tap")) {
            // A tap is stored with both ends equal and keeps duration 0, which feed reads as a
            // release on the next call.
            act.from = act.to = read.point(a["tap"], "tap");
        } else if (a.contains("swipe")) {
            auto& s = a["swipe"];
            if (!s.is_object() || !s.contains("from") || !s.contains("to"))
                read.fail("swipe", "a swipe needs \"from\" and \"to\"");
            act.swipe = true;
            act.from = read.point(s["from"], "swipe.from");
            act.to = read.point(s["to"], "swipe.to");
            act.duration = s.contains("duration")
                               ? read.number(s["duration"], "swipe.duration", 0, kMaxSeconds, "a number of seconds")
                               : 0.25f;
        } else {
            read.fail({}, "expected \"tap\" or \"swipe\"");
        }
        r.actions_.push_back(std::move(act));
    }
    // feed looks only at the next action, so times must ascend. The stable sort keeps file order
    // for equal times.
    std::stable_sort(r.actions_.begin(), r.actions_.end(), [](auto& a, auto& b) { return a.at < b.at; });
    return r;
}

std::optional<Vec2> Replay::resolve(const Point& p) const {
    if (p.kind == Point::Kind::Screen) return p.value;
    if (!resolver_) return std::nullopt;
    return resolver_(p);
}

void Replay::feed(float now) {
    if (active_) {
        // A swipe at 3 s lasting 0.3 s sends a move to the midpoint at 3.15 s (t = 0.5) and the up
        // at the first call from 3.3 s on.
        if (releasePending_ || now >= current_.at + current_.duration) {
            Input::feedUp(toPx_);
            active_ = false;
            releasePending_ = false;
        } else {
            float t = current_.duration > 0 ? (now - current_.at) / current_.duration : 1;
            Input::feedMove(Vec2::lerp(fromPx_, toPx_, std::clamp(t, 0.0f, 1.0f)));
        }
        // Leaving here keeps an up and the next down in separate calls. An action that came due
        // meanwhile starts late but is not dropped.
        return;
    }
    if (next_ >= actions_.size() || now < actions_[next_].at) return;
    current_ = actions_[next_++];
    // Both ends are fixed now, so a swipe does not follow a target that moves while it runs.
    auto from = resolve(current_.from);
    auto to = resolve(current_.to);
    if (!from || !to) {
        // next_ has already moved on, so the skipped action is not tried again.
        Log::write("Replay: skipped the action at " + std::to_string(current_.at) + " s, its point names nothing");
        return;
    }
    fromPx_ = *from;
    toPx_ = *to;
    Input::feedDown(fromPx_);
    active_ = true;
    // A tap is down for one frame and up in the next.
    releasePending_ = !current_.swipe || current_.duration <= 0;
}

}  // namespace sluice
