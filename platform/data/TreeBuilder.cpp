/*
 * Turns compiled trees into live scene objects. Objects are created from the top down, and their
 * component fields are read as they appear; the field readers call back into the builder for
 * object references, templates, sprites and sounds. References wait until the whole tree stands,
 * since they may point to objects not built yet. Each file, and each template instance inside it,
 * gets a scope of its own, in which its paths are resolved. The first build of a file checks names
 * and records what it finds; later builds of a checked file reuse those records.
 */
#include "platform/data/TreeBuilder.h"

#include <algorithm>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"
#include "platform/data/TemplateAsset.h"
#include "platform/data/TemplateLibrary.h"
#include "platform/engine/Component.h"
#include "platform/engine/SceneObject.h"

namespace sluice {

using data::CompiledNode;
using nlohmann::json;

namespace {
// Values the node does not give leave the object as it is, so this can be applied in layers, with
// the last one given winning.
void applyValues(SceneObject& o, const CompiledNode& n) {
    if (n.tag) o.setTag(*n.tag);
    if (n.layer) o.setLayer(*n.layer);
    if (n.active) o.setActive(*n.active);
    if (n.position) o.setLocalPosition(*n.position);
    if (n.rotation) o.setLocalRotation(*n.rotation);
    if (n.scale) o.setLocalScale(*n.scale);
    if (n.z) o.setZ(*n.z);
}

// "Body/Eye" gives "Body" and "Eye". A trailing slash gives a last, empty segment, which is why
// the loop also runs when start equals the size.
template <class Each>
void forEachSegment(const std::string& path, std::size_t start, Each each) {
    while (start <= path.size()) {
        std::size_t slash = path.find('/', start);
        each(path.substr(start, slash == std::string::npos ? std::string::npos : slash - start));
        if (slash == std::string::npos) break;
        start = slash + 1;
    }
}
}  // namespace

std::unique_ptr<SceneObject> TreeBuilder::buildTemplate(const TemplateAsset& asset) {
    // Pending references keep pointers to scopes, and nested instances add more while this one is
    // in use, so scopes_ must not move its elements when it grows.
    Scope& scope = scopes_.emplace_back();
    scope.file = &asset.compiled();
    std::unique_ptr<SceneObject> top;
    scope.root = buildNode(asset.root(), &scope, nullptr, &top, nullptr);
    settleAll();
    return top;
}

std::vector<std::unique_ptr<SceneObject>> TreeBuilder::buildRoots(const data::CompiledFile& file) {
    Scope& scope = scopes_.emplace_back();
    scope.file = &file;
    std::vector<std::unique_ptr<SceneObject>> roots;
    for (auto& r : file.roots) {
        std::unique_ptr<SceneObject> top;
        buildNode(r, &scope, nullptr, &top, nullptr);
        // Collected in file order, the order RefTarget::root counts in. scope.root is left unset,
        // which is how settleAll() tells a file of several roots from a template.
        scope.roots.push_back(top.get());
        roots.push_back(std::move(top));
    }
    // Runs after the last root is built, so an object in the first root can refer to one in the
    // last.
    settleAll();
    return roots;
}

// The new object goes to the parent when there is one and to *top otherwise, so a call without a
// parent must pass top. The returned pointer does not own it.
SceneObject* TreeBuilder::buildNode(const CompiledNode& n, Scope* scope, SceneObject* parent,
                                    std::unique_ptr<SceneObject>* top, const Overrides* over) {
    if (n.instanceOf) {
        // The template's own tree, in its own file's scope; then what this file adds and sets.
        Scope& inner = scopes_.emplace_back();
        inner.file = &n.instanceOf->compiled();
        // References queued from here on come from this instance's own tree, so the search below
        // can leave earlier ones alone.
        std::size_t mark = pending_.size();
        // Links this node in front of the overrides that came from outside. They reach the
        // template's root object, not its children, which are built with none.
        Overrides mine{&n, over};
        SceneObject* obj = buildNode(n.instanceOf->root(), &inner, parent, top, &mine);
        inner.root = obj;
        // Added children are written in this file, so their paths resolve in its scope and not in
        // the template's.
        for (auto& c : n.children) buildNode(c, scope, obj, nullptr, nullptr);
        for (auto& s : n.sets) {
            SceneObject* target = obj;
            // Steps are child indexes from the instance's root: {1, 0} is the first child of the
            // second child.
            for (auto step : s.steps) target = target->child(step);
            Component* c = target->components()[s.componentIndex].get();
            // A reference the template's value asked for gives way to the one set here.
            pending_.erase(std::remove_if(pending_.begin() + static_cast<std::ptrdiff_t>(mark), pending_.end(),
                                          [&](const Pending& p) { return p.instance == c && p.field == s.field; }),
                           pending_.end());
            // Read in the outer scope, because the value stands in this file although the
            // component comes from the template.
            readField(*c, *s.component, *s.field, *s.value, scope, *target);
        }
        return obj;
    }

    auto owned = std::make_unique<SceneObject>(n.name);
    SceneObject* obj = owned.get();
    // Linked first, so messages can name the object's whole path.
    if (parent) parent->adoptChild(std::move(owned));
    else *top = std::move(owned);
    applyValues(*obj, n);
    // Goes from the innermost instance outwards. If Coin sets z 1, Gold is an instance of Coin
    // with z 2 and a scene places Gold with z 3, the object ends at 3; if the scene gives no z, it
    // stays 2. The name is taken from the outermost node.
    for (auto* o = over; o; o = o->outer) {
        obj->setName(o->node->name);
        applyValues(*obj, *o->node);
    }
    for (auto& cc : n.components) {
        // Detached, so it is not woken: the engine wakes the whole tree once it is placed.
        Component* c = obj->attachComponent(cc.info->create());
        for (auto& f : cc.fields) readField(*c, *cc.info, *f.info, *f.value, scope, *obj);
    }
    for (auto& ch : n.children) buildNode(ch, scope, obj, nullptr, nullptr);
    return obj;
}

void TreeBuilder::readField(Component& c, const ComponentInfo& info, const FieldInfo& f, const json& value,
                            Scope* scope, SceneObject& object) {
    // The callbacks below take no context, so they find the current field here. A template loaded
    // during the read is built by another TreeBuilder and leaves these untouched.
    scope_ = scope;
    object_ = &object;
    component_ = &info;
    instance_ = &c;
    field_ = &f;
    try {
        f.read(c, value, *this);
    } catch (const FieldError& e) {
        throw DataError({scope->file->file, object.path(), info.name, f.name}, e.what());
    } catch (DataError& e) {
        // The error already names its place, for example inside a template this field asked for,
        // so this field is added as the user instead of replacing it. The bare throw passes on the
        // same, changed exception.
        e.addUser({scope->file->file, object.path(), info.name, f.name});
        throw;
    } catch (const std::exception& e) {
        throw DataError({scope->file->file, object.path(), info.name, f.name}, e.what());
    }
}

void TreeBuilder::deferObject(const std::string& path, std::function<void(SceneObject&)> settle) {
    // Copies the current field's context, because by the time settleAll() runs other fields will
    // have overwritten it.
    Pending p{scope_, nullptr, {}, std::move(settle), object_, component_, instance_, field_};
    const auto& file = *scope_->file;
    if (file.checked)
        if (auto it = file.refs.find(path); it != file.refs.end()) p.target = &it->second;
    // The path is kept only when there is no recorded target, and then settleAll() searches by
    // name.
    if (!p.target) p.path = path;
    pending_.push_back(std::move(p));
}

TemplateRef TreeBuilder::loadTemplate(const std::string& path) {
    const auto& file = *scope_->file;
    // The recorded pointer does not keep the template alive; when lock() finds it gone, the
    // library is asked again.
    if (file.checked)
        if (auto it = file.templates.find(path); it != file.templates.end())
            if (auto asset = it->second.lock()) return {asset->path(), std::move(asset)};
    TemplateRef ref = library_.forField(path);
    if (!file.checked) file.templates[path] = ref.asset;
    return ref;
}

void TreeBuilder::checkSprite(const std::string& name) {
    // The file that wrote the name counts, not the one being built: an instance of a checked
    // template skips the disk look-up even inside an unchecked scene.
    if (scope_->file->checked || library_.hasSprite(name)) return;
    throw FieldError("no sprite \"" + name + "\" (no " + JsonFile::displayName("sprites/" + name + ".svg") + " or .png)");
}

void TreeBuilder::checkSound(const std::string& name) {
    if (scope_->file->checked || library_.hasSound(name)) return;
    throw FieldError("no sound \"" + name + "\" (no " + JsonFile::displayName("sounds/" + name + ".wav") + ")");
}

void TreeBuilder::settleAll() {
    for (auto& p : pending_) {
        data::RefTarget found;
        SceneObject* target = nullptr;
        try {
            if (p.target) {
                // Recorded targets are followed by index, not by name. An instance may therefore
                // rename the template's root or add a child with a name already used there,
                // without making the template's own references ambiguous.
                target = p.scope->root ? p.scope->root : p.scope->roots[p.target->root];
                for (auto step : p.target->steps) target = target->child(step);
            } else {
                target = resolveByName(*p.scope, p.path, found);
                // Remembers the steps for later builds. When several fields use the same path,
                // emplace keeps the first entry, and the others found the same object.
                if (!p.scope->file->checked) p.scope->file->refs.emplace(p.path, std::move(found));
            }
            p.settle(*target);
        } catch (const FieldError& e) {
            throw DataError({p.scope->file->file, p.object->path(), p.component->name, p.field->name}, e.what());
        }
    }
    pending_.clear();
}

// Template paths start below the root, with "." for the root itself; scene paths begin with a
// root's name. Besides returning the object, it fills found with the indexes that lead there.
SceneObject* TreeBuilder::resolveByName(const Scope& scope, const std::string& path, data::RefTarget& found) const {
    if (path.empty()) throw FieldError("empty object path");
    SceneObject* at = scope.root;
    std::string walked;
    std::size_t start = 0;
    if (scope.file->isTemplate) {
        if (path == ".") return at;
        walked = ".";
    } else {
        // A scene path starts with a root's name.
        std::string head = path.substr(0, path.find('/'));
        int count = 0;
        // Takes the first match but counts on, so that two roots of one name are reported instead
        // of the first being picked silently.
        for (std::size_t i = 0; i < scope.roots.size(); ++i)
            if (scope.roots[i]->name() == head && count++ == 0) {
                at = scope.roots[i];
                found.root = static_cast<std::uint32_t>(i);
            }
        if (count == 0) throw FieldError("no object \"" + path + "\" in this file (no root named \"" + head + "\")");
        if (count > 1)
            throw FieldError("object path \"" + path + "\" is ambiguous (" + std::to_string(count) + " roots named \"" + head + "\")");
        walked = head;
        if (head.size() == path.size()) return at;
        // Skips the root's name and the slash: for "Board/Slot" the walk starts at 6, with "Slot".
        start = head.size() + 1;
    }
    // Each segment moves one level down from at, and walked grows along with it so that a message
    // can say where the search stopped. If "Slot" is Board's third child, found.steps becomes {2}.
    forEachSegment(path, start, [&](const std::string& part) {
        SceneObject* next = nullptr;
        int count = 0;
        for (std::size_t i = 0; i < at->childCount(); ++i)
            if (at->child(i)->name() == part && count++ == 0) {
                next = at->child(i);
                found.steps.push_back(static_cast<std::uint32_t>(i));
            }
        if (count == 0) throw FieldError("no object \"" + path + "\" in this file (nothing named \"" + part + "\" under \"" + walked + "\")");
        if (count > 1)
            throw FieldError("object path \"" + path + "\" is ambiguous (" + std::to_string(count) + " objects named \"" + part +
                             "\" under \"" + walked + "\")");
        at = next;
        walked += "/" + part;
    });
    return at;
}

}  // namespace sluice
