#include "platform/engine/Replay.h"

#include <algorithm>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "platform/engine/Input.h"
#include "platform/engine/Log.h"

namespace sluice {
namespace {
using nlohmann::json;

Replay::Point readPoint(const json& j, const std::string& where) {
    Replay::Point p;
    auto vec = [&](const json& v) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            throw std::runtime_error(where + ": expected [x, y]");
        return Vec2{v[0].get<float>(), v[1].get<float>()};
    };
    if (!j.is_object()) throw std::runtime_error(where + ": expected a point object");
    if (j.contains("world")) {
        p.kind = Replay::Point::Kind::World;
        p.value = vec(j["world"]);
    } else if (j.contains("screen")) {
        p.kind = Replay::Point::Kind::Screen;
        p.value = vec(j["screen"]);
    } else if (j.contains("object") && j["object"].is_string()) {
        p.kind = Replay::Point::Kind::Object;
        p.object = j["object"].get<std::string>();
    } else {
        throw std::runtime_error(where + ": a point needs \"world\", \"screen\" or \"object\"");
    }
    return p;
}
}  // namespace

Replay Replay::load(const std::filesystem::path& file) {
    std::ifstream in(file);
    if (!in) throw std::runtime_error(file.string() + ": cannot open replay");
    std::stringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file.string());
}

Replay Replay::parse(const std::string& text, const std::string& fileName) {
    json doc;
    try {
        doc = json::parse(text);
    } catch (const json::parse_error& e) {
        throw std::runtime_error(fileName + ": " + e.what());
    }
    if (!doc.is_object() || !doc.contains("actions") || !doc["actions"].is_array())
        throw std::runtime_error(fileName + ": expected {\"actions\": [...]}");
    Replay r;
    int i = 0;
    for (auto& a : doc["actions"]) {
        std::string where = fileName + ": action " + std::to_string(i++);
        if (!a.is_object() || !a.contains("at") || !a["at"].is_number())
            throw std::runtime_error(where + ": needs a time \"at\"");
        Action act;
        act.at = a["at"].get<float>();
        if (a.contains("tap")) {
            act.from = act.to = readPoint(a["tap"], where + " tap");
        } else if (a.contains("swipe")) {
            auto& s = a["swipe"];
            if (!s.is_object() || !s.contains("from") || !s.contains("to"))
                throw std::runtime_error(where + ": a swipe needs \"from\" and \"to\"");
            act.swipe = true;
            act.from = readPoint(s["from"], where + " from");
            act.to = readPoint(s["to"], where + " to");
            act.duration = s.value("duration", 0.25f);
            if (act.duration < 0) throw std::runtime_error(where + ": negative duration");
        } else {
            throw std::runtime_error(where + ": expected \"tap\" or \"swipe\"");
        }
        r.actions_.push_back(std::move(act));
    }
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
        if (releasePending_ || now >= current_.at + current_.duration) {
            Input::feedUp(toPx_);
            active_ = false;
            releasePending_ = false;
        } else {
            float t = current_.duration > 0 ? (now - current_.at) / current_.duration : 1;
            Input::feedMove(Vec2::lerp(fromPx_, toPx_, std::clamp(t, 0.0f, 1.0f)));
        }
        return;
    }
    if (next_ >= actions_.size() || now < actions_[next_].at) return;
    current_ = actions_[next_++];
    auto from = resolve(current_.from);
    auto to = resolve(current_.to);
    if (!from || !to) {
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
