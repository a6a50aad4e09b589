/*
 * Turns skeleton and rig JSON into checked SkeletonData objects and samples their animation keys.
 * load() tries a process-wide cache, then reads the files, follows a "use" link to another
 * skeleton and hands the JSON to parse(). parse() must build the skins first, because they produce
 * the slot list whose indexes the bones, hidden slots and animations refer to. The helpers throw
 * at the first bad value with its place in the message; load() catches that, logs it and remembers
 * the name as failed.
 */
#include "platform/anim/SkeletonData.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <stdexcept>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace sluice {
namespace {
using nlohmann::json;

[[noreturn]] void fail(const std::string& what) { throw std::runtime_error(what); }

float num(const json& j, const std::string& where) {
    if (!j.is_number()) fail(where + ": expected a number");
    double d = j.get<double>();
    // Written as a negated <= so that a NaN, which fails every comparison, is refused along with
    // values that are too large.
    if (!(std::fabs(d) <= 1e4)) fail(where + ": the value " + j.dump() + " is out of range (at most 10000 either way)");
    return static_cast<float>(d);
}

Vec2 vec(const json& j, const std::string& where) {
    if (!j.is_array() || j.size() != 2) fail(where + ": expected [x, y]");
    return {num(j[0], where), num(j[1], where)};
}

SkeletonData::Channel channel(const json& j, const std::string& where) {
    SkeletonData::Channel c;
    if (!j.is_array()) fail(where + ": expected [[time, value], ...]");
    for (const json& k : j) {
        if (!k.is_array() || k.size() != 2) fail(where + ": expected [time, value]");
        c.keys.emplace_back(num(k[0], where), num(k[1], where));
    }
    // sample() walks the keys in order and relies on this. Equal times are allowed and make a
    // jump: with keys (1, 5) and (1, 9) the value is 5 at time 1 and goes on from 9 just after it.
    for (std::size_t i = 1; i < c.keys.size(); ++i)
        if (c.keys[i].first < c.keys[i - 1].first) fail(where + ": key times go backwards");
    return c;
}

SkeletonData::Motion motion(const json& j, const std::string& where) {
    SkeletonData::Motion m;
    if (!j.is_object()) fail(where + ": expected an object of channels");
    for (auto& [key, v] : j.items()) {
        // Grows the path as it descends, so an error names the exact channel, such as
        // "walk.root.rot".
        std::string w = where + "." + key;
        if (key == "rot") m.rot = channel(v, w);
        else if (key == "x") m.x = channel(v, w);
        else if (key == "y") m.y = channel(v, w);
        else if (key == "sx") m.sx = channel(v, w);
        else if (key == "sy") m.sy = channel(v, w);
        else if (key == "scale") m.sx = m.sy = channel(v, w);
        else if (key == "alpha") m.alpha = channel(v, w);
        else if (key == "r") m.r = channel(v, w);
        else if (key == "g") m.g = channel(v, w);
        else if (key == "b") m.b = channel(v, w);
        else if (key == "sprite") {
            if (!v.is_array()) fail(w + ": expected [[time, \"win\"], ...]");
            for (const json& k : v) {
                if (!k.is_array() || k.size() != 2 || !k[1].is_string()) fail(w + ": expected [time, name]");
                m.sprites.push_back({num(k[0], w), k[1].get<std::string>()});
            }
        } else {
            // An unknown key is an error rather than ignored, so a misspelt channel cannot
            // silently leave a part still.
            fail(w + ": unknown channel (rot, x, y, sx, sy, scale, r, g, b, alpha, sprite)");
        }
    }
    return m;
}

// size, pivot and at are required: at() throws when one is missing, and load() catches the
// nlohmann exception like any other. The remaining fields fall back to defaults.
SkeletonData::Part part(const json& p, const std::string& where) {
    SkeletonData::Part out;
    out.sprite.name = p.value("file", "");
    out.size = vec(p.at("size"), where + ".size");
    out.pivot = vec(p.at("pivot"), where + ".pivot");
    out.at = vec(p.at("at"), where + ".at");
    out.angle = p.contains("angle") ? num(p["angle"], where + ".angle") : 0.0f;
    out.back = p.value("back", false);
    out.winSprite.name = p.value("win", "");
    out.loseSprite.name = p.value("lose", "");
    // Tells a real part from the empty ones that parse() pads a skin with for slots its rig does
    // not have.
    out.present = true;
    return out;
}

struct Cache {
    std::map<std::string, std::shared_ptr<const SkeletonData>> loaded;
    // Names that failed once; load() returns nullptr for them without reading or logging again
    // until clearCache().
    std::set<std::string> failed;
};
Cache& cache() {
    static Cache c;
    return c;
}

json readJson(const std::string& rel) { return JsonFile::read(Resources::root() / rel, JsonFile::displayName(rel)); }

/// "skeletons/<name>.json", refusing a name that leads out of that folder.
std::string skeletonFile(const std::string& name) {
    if (!Resources::fileIn("skeletons", name, ".json"))
        fail("skeleton name \"" + name + "\" " + Resources::outsideText("skeletons"));
    return "skeletons/" + name + ".json";
}
}  // namespace

// Value at time t. Without keys it is `rest`, and a single key holds for the whole animation. A
// loop also eases across the seam from the last key to the first, but only if the animation goes
// on after its last key; otherwise the end values hold.
float SkeletonData::Channel::sample(float t, float length, bool loop, EaseFn ease, float rest) const {
    if (keys.empty()) return rest;
    if (keys.size() == 1) return keys[0].second;
    const auto& first = keys.front();
    const auto& last = keys.back();
    // Only u is clamped, not the eased result.
    auto blend = [ease](float a, float b, float u) { return a + (b - a) * ease(std::clamp(u, 0.0f, 1.0f)); };
    if (t <= first.first) {
        if (!loop || length <= last.first) return first.second;
        // Wrapping round from the last key to the first.
        float span = length - last.first + first.first;
        // Time before the first key belongs to the end of the previous round, hence the added
        // length. With keys at 0.2 and 0.8 and length 1 the span is 0.4, and t = 0.1 gives (0.1 +
        // 1 - 0.8) / 0.4 = 0.75 of the way.
        return blend(last.second, first.second, span > 0 ? (t + length - last.first) / span : 1);
    }
    if (t >= last.first) {
        if (!loop || length <= last.first) return last.second;
        float span = length - last.first + first.first;
        // The first part of the same seam: with those keys t = 0.9 gives (0.9 - 0.8) / 0.4 = 0.25.
        return blend(last.second, first.second, span > 0 ? (t - last.first) / span : 1);
    }
    for (std::size_t i = 1; i < keys.size(); ++i) {
        const auto& b = keys[i];
        if (t <= b.first) {
            const auto& a = keys[i - 1];
            float span = b.first - a.first;
            return span > 0 ? blend(a.second, b.second, (t - a.first) / span) : b.second;
        }
    }
    return last.second;
}

int SkeletonData::slotIndex(const std::string& slot) const {
    for (std::size_t i = 0; i < slots.size(); ++i)
        if (slots[i].name == slot) return static_cast<int>(i);
    return -1;
}

// The pointer leads into this object's own vector, so a caller must hold the shared_ptr for as
// long as it uses the result. The same goes for animation().
const SkeletonData::Skin* SkeletonData::skin(const std::string& n) const {
    for (const Skin& s : skins)
        if (s.name == n) return &s;
    return nullptr;
}

const SkeletonData::Animation* SkeletonData::animation(const std::string& n) const {
    for (const Animation& a : animations)
        if (a.name == n) return &a;
    return nullptr;
}

std::shared_ptr<const SkeletonData> SkeletonData::parse(const std::string& name, const json& sk, const json& rigs) {
    auto data = std::make_shared<SkeletonData>();
    data->name = name;
    if (!sk.is_object()) fail(name + ": expected an object");
    if (!sk.contains("skins") || !sk["skins"].is_object() || sk["skins"].empty())
        fail(name + ": needs \"skins\": {\"default\": \"<rig>\"}");

    // Slots come from the rigs, in the order the default skin's rig names them.
    std::vector<std::pair<std::string, json>> skinList;
    // The default skin is taken out of alphabetical order and put first, since the first skin
    // fixes the slot numbering and supplies the height.
    if (sk["skins"].contains("default")) skinList.emplace_back("default", sk["skins"]["default"]);
    for (auto& [skinName, rigName] : sk["skins"].items())
        if (skinName != "default") skinList.emplace_back(skinName, rigName);
    for (auto& [skinName, rigName] : skinList) {
        if (!rigName.is_string()) fail(name + ".skins." + skinName + ": expected a rig name");
        std::string rn = rigName.get<std::string>();
        if (!rigs.contains(rn)) fail(name + ".skins." + skinName + ": no rig \"" + rn + "\" in rigs.json");
        const json& rig = rigs[rn];
        Skin skin;
        skin.name = skinName;
        for (const json& p : rig.at("parts")) {
            std::string slot = p.at("slot").get<std::string>();
            int index = data->slotIndex(slot);
            // A slot that only a later skin has is appended, so indexes already given out stay
            // valid.
            if (index < 0) {
                data->slots.push_back({slot, -1, false});
                index = static_cast<int>(data->slots.size()) - 1;
            }
            if (skin.parts.size() < data->slots.size()) skin.parts.resize(data->slots.size());
            skin.parts[static_cast<std::size_t>(index)] = part(p, rn + "." + slot);
            // Drawing order is the rig's own part order, which may differ from the slot order in
            // every skin but the first.
            skin.order.push_back(index);
        }
        // Tested before the push below, so only the first skin's rig can set the height; a
        // "height" in the skeleton file overrides it further down.
        if (data->skins.empty() && rig.contains("height")) data->height = num(rig["height"], rn + ".height");
        data->skins.push_back(std::move(skin));
    }
    // Skins built early are shorter if later rigs added slots. If the default rig has 5 slots and
    // another adds a sixth, the default skin gets a sixth part with present = false, and any slot
    // index is valid in every skin.
    for (Skin& s : data->skins) s.parts.resize(data->slots.size());
    if (!data->skin("default")) fail(name + ": needs a \"default\" skin");

    if (sk.contains("bones")) {
        for (auto& [child, parent] : sk["bones"].items()) {
            int c = data->slotIndex(child);
            // A parent that is not a string becomes -1 and is refused with the unknown names. A
            // slot hanging from the root is simply left out of "bones".
            int p = parent.is_string() ? data->slotIndex(parent.get<std::string>()) : -1;
            if (c < 0) fail(name + ".bones: no slot " + child);
            if (p < 0) fail(name + ".bones." + child + ": no parent slot " + parent.dump());
            data->slots[static_cast<std::size_t>(c)].parent = p;
        }
        // A loop of parents would never end; check every chain.
        for (std::size_t i = 0; i < data->slots.size(); ++i) {
            int hops = 0;
            // A chain without a loop takes fewer hops than there are slots. With two slots that
            // are each other's parent, the third hop exceeds 2 and fails.
            for (int p = data->slots[i].parent; p >= 0; p = data->slots[static_cast<std::size_t>(p)].parent)
                if (++hops > static_cast<int>(data->slots.size())) fail(name + ".bones: parents go round in a loop");
        }
    }
    if (sk.contains("hidden"))
        for (const json& h : sk["hidden"]) {
            int i = h.is_string() ? data->slotIndex(h.get<std::string>()) : -1;
            if (i < 0) fail(name + ".hidden: no slot " + h.dump());
            data->slots[static_cast<std::size_t>(i)].hidden = true;
        }
    if (sk.contains("height")) data->height = num(sk["height"], name + ".height");
    if (data->height <= 0) fail(name + ": height must be above 0");

    if (!sk.contains("animations") || !sk["animations"].is_object()) fail(name + ": needs \"animations\"");
    for (auto& [animName, a] : sk["animations"].items()) {
        std::string w = name + ".animations." + animName;
        Animation anim;
        anim.name = animName;
        anim.length = num(a.at("length"), w + ".length");
        if (anim.length <= 0) fail(w + ".length: must be above 0");
        if (a.contains("ease")) {
            anim.ease = Ease::byName(a["ease"].get<std::string>());
            // An ease that byName() does not find must stop here, because sample() calls the
            // function without testing it.
            if (!anim.ease) fail(w + ".ease: no ease " + a["ease"].dump());
        }
        if (a.contains("pivot")) anim.rootPivot = vec(a["pivot"], w + ".pivot");
        if (a.contains("root")) anim.root = motion(a["root"], w + ".root");
        // One Motion per slot, keyed or not; a slot the animation does not mention keeps empty
        // channels, which sample to their rest value.
        anim.slots.resize(data->slots.size());
        if (a.contains("slots"))
            for (auto& [slot, m] : a["slots"].items()) {
                int i = data->slotIndex(slot);
                if (i < 0) fail(w + ".slots: no slot " + slot);
                anim.slots[static_cast<std::size_t>(i)] = motion(m, w + ".slots." + slot);
            }
        for (const char* list : {"show", "hide"})
            if (a.contains(list))
                for (const json& s : a[list]) {
                    int i = s.is_string() ? data->slotIndex(s.get<std::string>()) : -1;
                    if (i < 0) fail(w + "." + list + ": no slot " + s.dump());
                    (std::string(list) == "show" ? anim.show : anim.hide).push_back(i);
                }
        data->animations.push_back(std::move(anim));
    }
    if (data->animations.empty()) fail(name + ": no animations");
    return data;
}

// The cache key is the requested name, even when the file borrows another skeleton, so each look
// keeps its own defaultSkin.
std::shared_ptr<const SkeletonData> SkeletonData::load(const std::string& name) {
    Cache& c = cache();
    if (auto it = c.loaded.find(name); it != c.loaded.end()) return it->second;
    if (c.failed.count(name)) return nullptr;
    try {
        std::string file = skeletonFile(name);
        json rigs = readJson("sprites/rigs.json");
        json sk = readJson(file);
        std::string defaultSkin = "default";
        // A look of another character: {"use": "goblin", "defaultSkin": "sword"}.
        if (sk.is_object() && sk.contains("use")) {
            std::string display = JsonFile::displayName(file);
            const json& use = sk["use"];
            if (!use.is_string()) throw DataError({display, {}, {}, "use"}, std::string("expected a skeleton name, got ") + use.type_name());
            if (auto skin = sk.find("defaultSkin"); skin != sk.end()) {
                if (!skin->is_string())
                    throw DataError({display, {}, {}, "defaultSkin"}, std::string("expected a skin name, got ") + skin->type_name());
                defaultSkin = skin->get<std::string>();
            }
            std::string other = use.get<std::string>();
            // skeletonFile() below would refuse the name too, but checking here lets the error
            // point at the "use" field of the file that holds it.
            if (!Resources::fileIn("skeletons", other, ".json"))
                throw DataError({display, {}, {}, "use"}, "skeleton name \"" + other + "\" " + Resources::outsideText("skeletons"));
            // Replaces the whole JSON, so nothing but defaultSkin survives from the borrowing
            // file. The link is followed once: a "use" in the second file is not looked at.
            sk = readJson(skeletonFile(other));
        }
        auto parsed = parse(name, sk, rigs);
        if (!parsed->skin(defaultSkin)) fail(name + ": no skin " + defaultSkin);
        // Casting const away is allowed because parse() created the object as non-const. It is
        // changed before it enters the cache, while nobody else holds it.
        auto data = std::const_pointer_cast<SkeletonData>(parsed);
        data->defaultSkin = defaultSkin;
        c.loaded[name] = data;
        return data;
    } catch (const std::exception& e) {
        c.failed.insert(name);
        Log::write("Skeleton " + name + " not loaded: " + e.what());
        return nullptr;
    }
}

// Objects already handed out live on through their shared_ptr; only later load() calls read the
// files again. Failed names get another try too.
void SkeletonData::clearCache() { cache() = Cache{}; }

}  // namespace sluice
