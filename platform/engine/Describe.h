/*
 * Turns one description per class into the tables the engine reads at run time. During static
 * initialisation SLUICE_DESCRIBE registers the class, which builds its ComponentInfo by running
 * the describe body once. Each declared field or operation becomes a closure that casts the
 * component to its class and reaches the member. Field closures hand the JSON value to the
 * FieldCodec of the member's type, which stores it or throws FieldError. References to objects are
 * the exception: they are filled later, when the field context settles them.
 */
#pragma once
// How a component class declares its fields and bindable operations, once:
//
//   // Player.h
//   class Player final : public sluice::Component {
//       SLUICE_COMPONENT(Player)
//   public:
//       float sensitivity = 15;
//       void LookForAchievingGoal();
//   };
//   // Player.cpp
//   SLUICE_DESCRIBE(Player) {
//       d.field("sensitivity", &Player::sensitivity);
//       d.op("LookForAchievingGoal", &Player::LookForAchievingGoal);
//   }
//
// The loader, the schema, buttons and timed calls all use that one list.

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"
#include "platform/engine/ComponentInfo.h"
#include "platform/engine/Math.h"
#include "platform/engine/Ref.h"
#include "platform/engine/Resources.h"
#include "platform/engine/SceneObject.h"

namespace sluice {

using nlohmann::json;

/// Reads one JSON value into a field of type T. Specialised per supported type.
template <class T, class = void>
struct FieldCodec;

namespace detail {
inline const char* jsonKind(const json& j) { return j.type_name(); }
// Marked noreturn, so a reader can go straight on after the check, knowing that the value has the
// right kind.
[[noreturn]] inline void wrongType(const char* want, const json& j) {
    throw FieldError(std::string("expected ") + want + ", got " + jsonKind(j));
}
inline float number(const json& j) {
    if (!j.is_number()) wrongType("a number", j);
    double d = j.get<double>();
    // Written as a negated comparison so that NaN, for which every comparison is false, is refused
    // too. A value such as 1e39 fits a double but not a float, and converting it would be
    // undefined.
    if (!(std::fabs(d) <= std::numeric_limits<float>::max())) throw FieldError("the value " + j.dump() + " is too large");
    return static_cast<float>(d);
}
/// The largest coordinate a point or size of a component may hold; nothing of a level lies that
/// far out, and past it floats lose the precision physics needs.
inline constexpr float kMaxCoordinate = 1e4f;
inline float coordinate(const json& j) {
    float v = number(j);
    // The limit itself passes: 10000 and -10000 are accepted, 10000.5 is not.
    if (std::fabs(v) > kMaxCoordinate) throw FieldError("the value " + j.dump() + " is out of range (at most 10000 either way)");
    return v;
}
template <class T>
std::string componentName();
}  // namespace detail

template <>
struct FieldCodec<int> {
    static constexpr const char* type = "int";
    static void read(const json& j, int& out, FieldContext&) {
        // The JSON library keeps integers and floating-point numbers apart, so 3 is accepted here
        // while 3.0 is refused.
        if (!j.is_number_integer()) detail::wrongType("an integer", j);
        auto v = j.get<long long>();
        // The value is read in a wider type first, so that 2147483648 is reported rather than
        // wrapped to a negative int.
        if (v < INT32_MIN || v > INT32_MAX) throw FieldError("integer out of range");
        out = static_cast<int>(v);
    }
};
template <>
struct FieldCodec<float> {
    static constexpr const char* type = "float";
    // Integers are accepted as well, and the coordinate limit does not apply: a plain float field
    // may hold any finite float.
    static void read(const json& j, float& out, FieldContext&) { out = detail::number(j); }
};
template <>
struct FieldCodec<bool> {
    static constexpr const char* type = "bool";
    static void read(const json& j, bool& out, FieldContext&) {
        if (!j.is_boolean()) detail::wrongType("true or false", j);
        out = j.get<bool>();
    }
};
template <>
struct FieldCodec<std::string> {
    static constexpr const char* type = "string";
    static void read(const json& j, std::string& out, FieldContext&) {
        if (!j.is_string()) detail::wrongType("a string", j);
        out = j.get<std::string>();
    }
};
/// [x, y]
template <>
struct FieldCodec<Vec2> {
    static constexpr const char* type = "vec2";
    static void read(const json& j, Vec2& out, FieldContext&) {
        if (!j.is_array() || j.size() != 2) detail::wrongType("[x, y]", j);
        out = {detail::coordinate(j[0]), detail::coordinate(j[1])};
    }
};
/// [x, y, z]
template <>
struct FieldCodec<Vec3> {
    static constexpr const char* type = "vec3";
    static void read(const json& j, Vec3& out, FieldContext&) {
        if (!j.is_array() || j.size() != 3) detail::wrongType("[x, y, z]", j);
        out = {detail::coordinate(j[0]), detail::coordinate(j[1]), detail::coordinate(j[2])};
    }
};
/// "#rrggbb", "#rrggbbaa" or [r, g, b, a] from 0 to 1.
template <>
struct FieldCodec<Color> {
    static constexpr const char* type = "color";
    static void read(const json& j, Color& out, FieldContext&) {
        if (j.is_string()) {
            auto s = j.get<std::string>();
            // The length check also guards the reads below: with 7 or 9 characters, the pairs at
            // 1, 3 and 5, and at 7 for the long form, all exist.
            if ((s.size() != 7 && s.size() != 9) || s[0] != '#') throw FieldError("expected #rrggbb or #rrggbbaa, got " + s);
            // Turns the two hex digits at an offset into a channel from 0 to 1. For "80" that is 8
            // * 16 + 0 = 128, and 128 / 255 is about 0.502; "ff" gives exactly 1.
            auto hex = [&](std::size_t at) {
                int v = 0;
                for (std::size_t i = at; i < at + 2; ++i) {
                    char c = s[i];
                    int d = c >= '0' && c <= '9' ? c - '0' : c >= 'a' && c <= 'f' ? c - 'a' + 10 : c >= 'A' && c <= 'F' ? c - 'A' + 10 : -1;
                    if (d < 0) throw FieldError("bad colour " + s);
                    v = v * 16 + d;
                }
                return v / 255.0f;
            };
            // Without an alpha pair the colour is opaque.
            out = {hex(1), hex(3), hex(5), s.size() == 9 ? hex(7) : 1.0f};
            return;
        }
        if (!j.is_array() || (j.size() != 3 && j.size() != 4)) detail::wrongType("a colour", j);
        out = {detail::number(j[0]), detail::number(j[1]), detail::number(j[2]), j.size() == 4 ? detail::number(j[3]) : 1.0f};
    }
};
template <>
struct FieldCodec<SpriteRef> {
    static constexpr const char* type = "sprite";
    static void read(const json& j, SpriteRef& out, FieldContext& ctx) {
        if (j.is_null()) { out = {}; return; }
        if (!j.is_string()) detail::wrongType("a sprite name", j);
        out.name = j.get<std::string>();
        // An empty name means no sprite, just as null does, so there is nothing to look up.
        if (!out.name.empty()) ctx.checkSprite(out.name);
    }
};
template <>
struct FieldCodec<SoundRef> {
    static constexpr const char* type = "sound";
    static void read(const json& j, SoundRef& out, FieldContext& ctx) {
        if (j.is_null()) { out = {}; return; }
        if (!j.is_string()) detail::wrongType("a sound name", j);
        out.name = j.get<std::string>();
        // As with sprites, an empty name stands for none and skips the check.
        if (!out.name.empty()) ctx.checkSound(out.name);
    }
};
template <>
struct FieldCodec<TemplateRef> {
    static constexpr const char* type = "template";
    static void read(const json& j, TemplateRef& out, FieldContext& ctx) {
        if (j.is_null()) { out = {}; return; }
        if (!j.is_string()) detail::wrongType("a template path", j);
        // Only null means no template here. An empty string is passed on to the loader like any
        // other path.
        out = ctx.loadTemplate(j.get<std::string>());
    }
};
/// An object of the same file by path from the file's root ("Canvas/Panel"); null for none.
template <>
struct FieldCodec<Ref<SceneObject>> {
    static constexpr const char* type = "object";
    static void read(const json& j, Ref<SceneObject>& out, FieldContext& ctx) {
        if (j.is_null()) { out.reset(); return; }
        if (!j.is_string()) detail::wrongType("an object path", j);
        // The closure keeps a reference to the field itself, so the component must stay alive and
        // in place until the context settles it. Until then the field keeps its earlier value.
        ctx.deferObject(j.get<std::string>(), [&out](SceneObject& o) { out.reset(&o); });
    }
};
/// A component on an object of the same file: the object's first component of that class.
template <class C>
struct FieldCodec<Ref<C>, std::enable_if_t<std::is_base_of_v<Component, C>>> {
    static constexpr const char* type = "component";
    static void read(const json& j, Ref<C>& out, FieldContext& ctx) {
        if (j.is_null()) { out.reset(); return; }
        if (!j.is_string()) detail::wrongType("an object path", j);
        std::string path = j.get<std::string>();
        // The path is copied into the closure because the error text needs it after this reader
        // has returned. The component is looked up only at settling time, when the whole tree
        // exists.
        ctx.deferObject(path, [&out, path](SceneObject& o) {
            C* c = o.getComponent<C>();
            if (!c) throw FieldError("object " + path + " has no component of the needed kind");
            out.reset(c);
        });
    }
};
template <class T>
struct FieldCodec<std::vector<T>> {
    static constexpr const char* type = "array";
    static void read(const json& j, std::vector<T>& out, FieldContext& ctx) {
        if (!j.is_array()) detail::wrongType("an array", j);
        // Sized first: deferred references keep the addresses of the elements.
        out.clear();
        // Clearing first makes every element start from its default instead of keeping an old
        // value. Nothing may grow or shrink the vector before deferred references are settled,
        // since that could move the elements they point to.
        out.resize(j.size());
        for (std::size_t i = 0; i < j.size(); ++i) {
            try {
                FieldCodec<T>::read(j[i], out[i], ctx);
            } catch (const FieldError& e) {
                // The index is put in front at each level, so a bad value in nested arrays reads
                // like "[2]: [0]: expected an integer, got string". Errors thrown at settling time
                // do not pass through here and carry no index.
                throw FieldError("[" + std::to_string(i) + "]: " + e.what());
            }
        }
    }
};

/// The names of an enumeration, for enum fields; written by the class that declares the enum.
template <class E>
using EnumNames = std::vector<std::pair<const char*, E>>;

/// Collects one class's fields and operations.
template <class T>
class Describe {
public:
    explicit Describe(ComponentInfo& info) : info_(info) {}

    template <class F>
    Describe& field(const char* name, F T::*member) {
        // The cast is unchecked: the closure must only be given a component of class T, which
        // holds when the description comes from the component's own info(). A member type without
        // a FieldCodec specialisation does not compile, because the primary template is only
        // declared.
        info_.fields.push_back({name, FieldCodec<F>::type, [member](Component& c, const json& j, FieldContext& ctx) {
                                    FieldCodec<F>::read(j, static_cast<T&>(c).*member, ctx);
                                }});
        return *this;
    }
    /// The name of a file in a resource folder (a skeleton in "skeletons", ".json"), kept as text;
    /// a name that leads out of the folder is refused.
    Describe& fileName(const char* name, std::string T::*member, const char* folder, const char* ext) {
        // The closure keeps the folder and extension as bare pointers, so pass string literals or
        // other text that lives as long as the description. The field's name is copied.
        info_.fields.push_back({name, FieldCodec<std::string>::type, [member, folder, ext](Component& c, const json& j, FieldContext& ctx) {
                                    std::string& out = static_cast<T&>(c).*member;
                                    FieldCodec<std::string>::read(j, out, ctx);
                                    // An empty name is allowed and means no file.
                                    if (!out.empty() && !Resources::fileIn(folder, out, ext))
                                        throw FieldError("name \"" + out + "\" " + Resources::outsideText(folder));
                                }});
        return *this;
    }
    /// An enumeration by name (or by its number).
    template <class E>
    Describe& enumField(const char* name, E T::*member, EnumNames<E> names) {
        info_.fields.push_back({name, "enum", [member, names](Component& c, const json& j, FieldContext&) {
                                    E& out = static_cast<T&>(c).*member;
                                    if (j.is_number_integer()) {
                                        out = static_cast<E>(j.get<int>());
                                        return;
                                    }
                                    if (!j.is_string()) detail::wrongType("an enumeration name", j);
                                    auto s = j.get<std::string>();
                                    // The match is exact, including upper and lower case.
                                    for (auto& [n, v] : names)
                                        if (s == n) {
                                            out = v;
                                            return;
                                        }
                                    // The message lists every accepted name, for example "unknown
                                    // name Up (one of Left, Right)".
                                    std::string known;
                                    for (auto& [n, v] : names) known += std::string(known.empty() ? "" : ", ") + n;
                                    throw FieldError("unknown name " + s + " (one of " + known + ")");
                                }});
        return *this;
    }

    // The overload picked by the method's signature sets the argument kind, so the declared kind
    // and the closure cannot disagree.
    Describe& op(const char* name, void (T::*fn)()) {
        info_.ops.push_back({name, OpArgKind::None, [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }
    Describe& op(const char* name, void (T::*fn)(int)) {
        // std::get throws if the variant holds another type. Component::call compares the kinds
        // beforehand; code that uses the closure directly has to do the same.
        info_.ops.push_back({name, OpArgKind::Int, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<int>(a)); }});
        return *this;
    }
    Describe& op(const char* name, void (T::*fn)(float)) {
        info_.ops.push_back({name, OpArgKind::Float, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<float>(a)); }});
        return *this;
    }
    Describe& op(const char* name, void (T::*fn)(std::string)) {
        info_.ops.push_back({name, OpArgKind::String, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); }});
        return *this;
    }
    // Takes methods with a reference parameter. The reference points into the caller's argument,
    // so the method must copy the text if it needs it after returning.
    Describe& op(const char* name, void (T::*fn)(const std::string&)) {
        info_.ops.push_back({name, OpArgKind::String, [fn](Component& c, const OpArg& a) { (static_cast<T&>(c).*fn)(std::get<std::string>(a)); }});
        return *this;
    }

private:
    ComponentInfo& info_;
};

/// The one ComponentInfo of class T, built on first use from T::describe.
template <class T>
const ComponentInfo& infoOf(const char* name, unsigned char hooks) {
    // A function-local static is built once, even if threads race to it, and its address never
    // changes, which the registry's pointers rely on. A describe body must not call classInfo() of
    // its own class: that would re-enter this unfinished initialisation.
    static const ComponentInfo info = [name, hooks] {
        ComponentInfo i;
        i.name = name;
        i.hooks = hooks;
        // An abstract class, or one without an accessible default constructor, can still be
        // described and registered, but its create stays empty. Test it before calling, since an
        // empty std::function throws.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        // The collector only refers to the local description, so a describe body must not keep it
        // for later use.
        Describe<T> d(i);
        T::describe(d);
        return i;
    }();
    return info;
}

}  // namespace sluice

/// In the class body: declares the class's description and its info().
#define SLUICE_COMPONENT(Class)                                         \
public:                                                                 \
    static void describe(::sluice::Describe<Class>& d);                 \
    static const ::sluice::ComponentInfo& classInfo();                  \
    const ::sluice::ComponentInfo& info() const override { return classInfo(); } \
                                                                        \
private:

/// In the class's .cpp file: registers the class and opens the body of its description.
#define SLUICE_DESCRIBE(Class)                                                            \
    const ::sluice::ComponentInfo& Class::classInfo() {                                  \
        using Hook = void (::sluice::Component::*)(const ::sluice::Contact&);             \
        using Step = void (::sluice::Component::*)();                                     \
        /* A hook a class (or a base between it and Component) overrides has its type. */  \
        constexpr unsigned char hooks =                                                   \
            (std::is_same_v<decltype(&Class::onContactBegin), Hook> ? 0 : ::sluice::kHearsBegin) | \
            (std::is_same_v<decltype(&Class::onContactPersist), Hook> ? 0 : ::sluice::kHearsPersist) | \
            (std::is_same_v<decltype(&Class::update), Step> ? 0 : ::sluice::kHasUpdate) |  \
            (std::is_same_v<decltype(&Class::fixedUpdate), Step> ? 0 : ::sluice::kHasFixedUpdate); \
        return ::sluice::infoOf<Class>(#Class, hooks);                                    \
    }                                                                                     \
    namespace {                                                                           \
    [[maybe_unused]] const bool registered_##Class = [] {                                 \
        ::sluice::ComponentRegistry::add(&Class::classInfo());                            \
        return true;                                                                      \
    }();                                                                                  \
    }                                                                                     \
    void Class::describe([[maybe_unused]] ::sluice::Describe<Class>& d)
