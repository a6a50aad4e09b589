#pragma once
#include <string>
#include <string_view>

#include "platform/engine/ComponentInfo.h"
#include "platform/engine/Contact.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Routine.h"

namespace sluice {

class SceneObject;

/// Game code: a behaviour attached to a scene object. The engine calls the hooks below in the
/// frame order of docs/architecture.md. Every concrete class declares its fields and bindable
/// operations once, with SLUICE_COMPONENT (see Describe.h).
class Component : public Lifetime {
public:
    Component() = default;
    ~Component() override;

    SceneObject& object() const { return *object_; }
    /// The same, or nullptr while it is on no object yet.
    SceneObject* attachedObject() const { return object_; }
    /// The class's fields and operations.
    virtual const ComponentInfo& info() const = 0;

    bool enabled() const { return enabled_; }
    /// A disabled component gets no updates, steps or contacts; its timed calls go on.
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool started() const { return state_ == State::Started; }
    /// Components destroyed in this process so far (the engine tidies its lists when it moves).
    static unsigned long destroyedCount();
    /// The hooks (ComponentHook bits) its class overrides; known once it is on an object.
    unsigned char hooks() const { return hooks_; }

    /// Timed calls: the bindable operation `op` (no argument) after `delay` scaled seconds, once
    /// or then every `rate` seconds. They end with the component.
    void invoke(std::string_view op, float delay);
    void invokeRepeating(std::string_view op, float delay, float rate);
    void cancelInvoke();
    void cancelInvoke(std::string_view op);
    bool isInvoking(std::string_view op) const;

    /// Runs `routine` now up to its first wait; it then goes on in the frame's routine pass.
    /// It ends with this component, when its object is deactivated, and at a scene load.
    RoutineHandle startRoutine(Routine routine);
    void stopRoutine(const RoutineHandle& handle);
    void stopAllRoutines();

    /// Calls a bindable operation by name; false when there is none of that name and argument.
    bool call(std::string_view op, const OpArg& arg = {});

    template <class T>
    T* getComponent() const;

    // Lifecycle hooks, all optional.
    /// "When created": once, when the object first exists in an active hierarchy.
    virtual void awake() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    /// Before the component's first physics step or frame update.
    virtual void start() {}
    virtual void update() {}
    virtual void fixedUpdate() {}
    virtual void onContactBegin(const Contact& contact) {}
    /// Every physics step while touching, after the step in which the contact began.
    virtual void onContactPersist(const Contact& contact) {}
    virtual void onAppPause(bool paused) {}
    virtual void onDestroy() {}

private:
    friend class SceneObject;
    friend class Application;
    enum class State { Detached, Awake, Started, Destroyed };
    SceneObject* object_ = nullptr;
    bool enabled_ = true;
    bool enableNotified_ = false;  // onEnable was called and onDisable not yet
    State state_ = State::Detached;
    unsigned char hooks_ = 0;
};

}  // namespace sluice

#include "platform/engine/SceneObject.h"

template <class T>
T* sluice::Component::getComponent() const {
    return object_->getComponent<T>();
}
