#pragma once
#include <set>
#include <string>
#include <vector>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

namespace sluice {

/// A small state machine over boolean parameters that changes an object's look: each state may
/// give the target's sprite (the first component of the target with a "sprite" field: an Image
/// or a SpriteRenderer) and may show one child of the target while it lasts. A transition
/// fires when its parameter takes its value while the machine is in its `from` state ("*":
/// any); within one change a state is entered at most once. It starts in the first state.
/// Changes apply at once, in setBool.
class Animator final : public Component {
    SLUICE_COMPONENT(Animator)
public:
    struct State {
        std::string name;
        SpriteRef sprite;  // none: leave the sprite as it is
        std::string show;  // a child path under the target shown only in this state
    };
    struct Transition {
        std::string from;  // a state name or "*"
        std::string to;
        std::string param;
        bool value = true;
    };
    struct Parameter {
        std::string name;
        bool value = false;
    };

    /// An unknown parameter is logged once and ignored.
    void setBool(const std::string& name, bool value);
    /// False for an unknown parameter.
    bool getBool(const std::string& name) const;
    /// The current state's name (empty when there are no states).
    const std::string& state() const { return current_; }
    bool hasParameter(const std::string& name) const;

    /// Declares the machine from code (tests, tools); starts it in the first state.
    void setup(std::vector<Parameter> parameters, std::vector<State> states, std::vector<Transition> transitions);
    /// The object whose look changes (this object when none is set).
    void setTarget(SceneObject* target) { target_.reset(target); }

    void awake() override;

private:
    void begin();
    void settle();
    void apply(const State& s);
    const State* find(const std::string& name) const;
    Parameter* param(const std::string& name);

    Ref<SceneObject> target_;
    std::vector<Parameter> parameters_;
    std::vector<State> states_;
    std::vector<Transition> transitions_;

    std::string current_;
    std::set<std::string> warned_;
};

}  // namespace sluice
