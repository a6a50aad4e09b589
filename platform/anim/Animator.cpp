/*
 * Runs a small state machine driven by named booleans, where entering a state changes a sprite and
 * switches child objects on or off. States, transitions and parameters come from described fields
 * or from setup(), and both ways lead to begin(), which enters the first state. After that
 * setBool() is what moves it: it stores the value and settle() follows transitions until none
 * applies, calling apply() for each state entered. Nothing here runs per frame.
 */
#include "platform/anim/Animator.h"

#include <algorithm>

#include "platform/engine/Log.h"
#include "platform/engine/SceneObject.h"

namespace sluice {

// Only the name is required. A missing "sprite" or "show" leaves that member as it was, and
// apply() skips whichever is empty.
template <>
struct FieldCodec<Animator::State> {
    static constexpr const char* type = "animatorState";
    static void read(const json& j, Animator::State& out, FieldContext& ctx) {
        if (!j.is_object()) detail::wrongType("{\"name\": ..., \"sprite\": ..., \"show\": ...}", j);
        if (!j.contains("name") || !j["name"].is_string()) throw FieldError("a state needs a \"name\"");
        out.name = j["name"].get<std::string>();
        if (j.contains("sprite")) FieldCodec<SpriteRef>::read(j["sprite"], out.sprite, ctx);
        if (j.contains("show")) FieldCodec<std::string>::read(j["show"], out.show, ctx);
    }
};

// All three names must be strings, but whether the states exist is not checked here: begin() does
// that once the whole list is known. "from" may be "*", which matches any current state.
template <>
struct FieldCodec<Animator::Transition> {
    static constexpr const char* type = "animatorTransition";
    static void read(const json& j, Animator::Transition& out, FieldContext& ctx) {
        if (!j.is_object()) detail::wrongType("{\"from\", \"to\", \"param\", \"value\"}", j);
        for (const char* key : {"from", "to", "param"})
            if (!j.contains(key) || !j[key].is_string())
                throw FieldError(std::string("a transition needs \"") + key + "\"");
        out.from = j["from"].get<std::string>();
        out.to = j["to"].get<std::string>();
        out.param = j["param"].get<std::string>();
        if (j.contains("value")) FieldCodec<bool>::read(j["value"], out.value, ctx);
    }
};

template <>
struct FieldCodec<Animator::Parameter> {
    static constexpr const char* type = "animatorParameter";
    static void read(const json& j, Animator::Parameter& out, FieldContext& ctx) {
        if (!j.is_object() || !j.contains("name") || !j["name"].is_string())
            detail::wrongType("{\"name\": ..., \"value\": false}", j);
        out.name = j["name"].get<std::string>();
        if (j.contains("value")) FieldCodec<bool>::read(j["value"], out.value, ctx);
    }
};

namespace {
// Writes a sprite name through a component's declared field; nothing else is looked up.
class SpriteOnly final : public FieldContext {
public:
    // These do nothing because apply() uses the context only to pass a sprite name through a
    // field's reader.
    void deferObject(const std::string&, std::function<void(SceneObject&)>) override {}
    TemplateRef loadTemplate(const std::string&) override { return {}; }
    void checkSprite(const std::string&) override {}
    void checkSound(const std::string&) override {}
};
}  // namespace

SLUICE_DESCRIBE(Animator) {
    d.field("target", &Animator::target_);
    d.field("parameters", &Animator::parameters_);
    d.field("states", &Animator::states_);
    d.field("transitions", &Animator::transitions_);
}

void Animator::awake() { begin(); }

// Replaces the whole machine and starts it again from the first new state, so it can be called
// after awake() too.
void Animator::setup(std::vector<Parameter> parameters, std::vector<State> states, std::vector<Transition> transitions) {
    parameters_ = std::move(parameters);
    states_ = std::move(states);
    transitions_ = std::move(transitions);
    begin();
}

void Animator::begin() {
    // Parameters named only by transitions start false.
    for (const Transition& t : transitions_)
        if (!param(t.param)) parameters_.push_back({t.param, false});
    // An unknown name is only logged. The transition stays in the list, but settle() can neither
    // leave from nor enter a state that doesn't exist.
    for (const Transition& t : transitions_)
        for (const std::string* s : {&t.from, &t.to})
            if (*s != "*" && !find(*s))
                Log::write("Animator on " + object().path() + ": transition names no state \"" + *s + "\"");
    current_.clear();
    if (states_.empty()) return;
    current_ = states_.front().name;
    apply(states_.front());
    // Parameters that start true may already lead out of the first state.
    settle();
}

const Animator::State* Animator::find(const std::string& name) const {
    for (const State& s : states_)
        if (s.name == name) return &s;
    return nullptr;
}

// The pointer goes into the vector, so it holds only until a parameter is added.
Animator::Parameter* Animator::param(const std::string& name) {
    for (Parameter& p : parameters_)
        if (p.name == name) return &p;
    return nullptr;
}

bool Animator::hasParameter(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return true;
    return false;
}

bool Animator::getBool(const std::string& name) const {
    for (const Parameter& p : parameters_)
        if (p.name == name) return p.value;
    return false;
}

// An unknown name changes nothing and is logged once per name, so a call repeated every frame
// doesn't flood the log.
void Animator::setBool(const std::string& name, bool value) {
    Parameter* p = param(name);
    if (!p) {
        if (warned_.insert(name).second)
            Log::write("Animator on " + object().path() + ": no parameter \"" + name + "\"");
        return;
    }
    p->value = value;
    settle();
}

void Animator::settle() {
    // Follows transitions until none fires; within one change a state is entered at most once,
    // so rules that point at each other settle instead of going round.
    std::vector<std::string> visited{current_};
    for (;;) {
        const State* next = nullptr;
        // Declaration order is priority: the first usable transition wins. With A to B and B to A
        // both waiting for the same true value, a start in A enters B and stops, as A has been
        // visited.
        for (const Transition& t : transitions_) {
            if ((t.from != "*" && t.from != current_) || t.to == current_) continue;
            if (getBool(t.param) != t.value) continue;
            if (std::find(visited.begin(), visited.end(), t.to) != visited.end()) continue;
            // A target that names no state leaves `next` null, and the search goes on to later
            // transitions.
            if ((next = find(t.to))) break;
        }
        if (!next) return;
        current_ = next->name;
        visited.push_back(current_);
        apply(*next);
    }
}

void Animator::apply(const State& s) {
    SceneObject* t = target_ ? target_.get() : &object();
    if (!s.sprite.empty()) {
        SpriteOnly ctx;
        // Finds the sprite by its described field, so any component type that declares one will
        // do. Only the first match on the object is written.
        for (auto& c : t->components()) {
            const FieldInfo* f = c->info().field("sprite");
            if (!f || f->type != FieldCodec<SpriteRef>::type) continue;
            f->read(*c, json(s.sprite.name), ctx);
            break;
        }
    }
    // Goes through all states, not just the previous one, so a state with no child of its own
    // still hides the others'.
    for (const State& other : states_) {
        if (other.show.empty()) continue;
        if (SceneObject* child = t->find(other.show)) child->setActive(other.name == s.name);
    }
}

}  // namespace sluice
