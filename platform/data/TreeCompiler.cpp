/*
 * Turns the parsed JSON of one template or scene into CompiledNode trees, appended to out_.roots.
 * compileObject handles one object and calls itself for the children: it settles name and template
 * first, then checks the keys, then passes values, components and set entries to their own
 * methods. The first problem ends the compile, since fail throws. Field and set values are not
 * read here but kept as pointers into the JSON, so that document must stay alive and unchanged
 * while the compiled tree is in use. An instance refers to its template's tree, and the two
 * effective functions look through that link.
 */
#include "platform/data/TreeCompiler.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "platform/data/DataError.h"
#include "platform/data/ProjectFile.h"
#include "platform/data/TemplateAsset.h"
#include "platform/data/TemplateLibrary.h"

namespace sluice {

using nlohmann::json;
using data::CompiledComponent;
using data::CompiledNode;

namespace {
constexpr const char* kObjectKeys[] = {"name", "tag", "layer", "active", "position", "rotation",
                                       "scale", "z", "components", "children"};
// "components" is absent because an instance has its template's components and changes their
// fields through "set". A plain object has no template to aim at, so its list lacks "set".
constexpr const char* kInstanceKeys[] = {"template", "name", "tag", "layer", "active", "position",
                                         "rotation", "scale", "z", "set", "children"};
constexpr const char* kSetKeys[] = {"object", "component", "field", "value"};

/// "$schema" and "_comment" keys are for editors and people.
bool ignored(const std::string& key) { return key == "$schema" || (!key.empty() && key[0] == '_'); }

template <class List>
bool listed(const List& list, const std::string& key) {
    return std::any_of(std::begin(list), std::end(list), [&](const auto& k) { return key == k; });
}

template <class List>
std::string joined(const List& list) {
    std::string s;
    for (const auto& k : list) s += (s.empty() ? "" : ", ") + std::string(k);
    return s;
}

std::string got(const json& j) { return std::string(", got ") + j.type_name(); }

// to_string writes six decimals, so 10000 comes as "10000.000000". Cutting the trailing zeros
// leaves "10000.", and the point then goes too. The point also keeps the cut from eating the zeros
// of the whole part.
std::string limitText(double bound) {
    std::string s = std::to_string(bound);
    s.erase(s.find_last_not_of('0') + 1);
    if (!s.empty() && s.back() == '.') s.pop_back();
    return s;
}

// Edit distance without regard to case, kept in one row instead of a full table: "Sprit" and
// "sprite" are 1 apart, one added letter. After round i, row[j] is the cost of turning the first i
// letters of a into the first j of b.
std::size_t distance(const std::string& a, const std::string& b) {
    std::vector<std::size_t> row(b.size() + 1);
    for (std::size_t j = 0; j <= b.size(); ++j) row[j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        std::size_t diag = row[0];
        row[0] = i;
        for (std::size_t j = 1; j <= b.size(); ++j) {
            // row[j] still holds the value of the previous round; it is saved before being
            // overwritten because the next column needs it as its diagonal.
            std::size_t up = row[j];
            bool same = std::tolower(static_cast<unsigned char>(a[i - 1])) == std::tolower(static_cast<unsigned char>(b[j - 1]));
            row[j] = std::min({row[j] + 1, row[j - 1] + 1, diag + (same ? 0 : 1)});
            diag = up;
        }
    }
    return row[b.size()];
}

/// " (did you mean X?)" when one registered class is close to a misspelt one.
std::string suggestion(const std::string& name) {
    std::string best;
    // The limit is a third of the name's length, at least 2; the added 1 lets the strict
    // comparison accept the limit itself. A 12-letter name takes classes up to 4 edits away. On
    // equal distance the class met first stays.
    std::size_t bestDistance = std::max<std::size_t>(2, name.size() / 3) + 1;
    for (auto* info : ComponentRegistry::all()) {
        std::size_t d = distance(name, info->name);
        if (d < bestDistance) {
            bestDistance = d;
            best = info->name;
        }
    }
    return best.empty() ? "" : " (did you mean " + best + "?)";
}

std::string fieldNames(const ComponentInfo& info) {
    if (info.fields.empty()) return "it has no fields";
    std::vector<std::string> names;
    for (auto& f : info.fields) names.push_back(f.name);
    return "known: " + joined(names);
}

std::string join(const std::string& parent, const std::string& name) { return parent.empty() ? name : parent + "/" + name; }
}  // namespace

// Empty strings stand for parts of the place that do not apply. Because this does not return, the
// code after a check may rely on what was checked.
void TreeCompiler::fail(const std::string& object, const std::string& component, const std::string& field,
                        const std::string& problem) const {
    throw DataError({out_.file, object, component, field}, problem);
}

void TreeCompiler::compileTemplate(const json& file) {
    if (!file.is_object()) fail({}, {}, {}, "expected {\"root\": {...}}" + got(file));
    for (auto& [k, v] : file.items())
        if (!ignored(k) && k != "root") fail({}, {}, k, "unknown key (a template file has only \"root\")");
    auto root = file.find("root");
    if (root == file.end()) fail({}, {}, {}, "missing required key \"root\"");
    out_.roots.push_back(compileObject(*root, "", "root", 1));
}

void TreeCompiler::compileScene(const json& file, const std::string& expectedName) {
    if (!file.is_object()) fail({}, {}, {}, "expected {\"name\": ..., \"objects\": [...]}" + got(file));
    for (auto& [k, v] : file.items())
        if (!ignored(k) && k != "name" && k != "objects") fail({}, {}, k, "unknown key (known: name, objects)");
    auto name = file.find("name");
    if (name == file.end()) fail({}, {}, {}, "missing required key \"name\"");
    if (!name->is_string()) fail({}, {}, "name", "expected a string" + got(*name));
    if (name->get<std::string>() != expectedName)
        fail({}, {}, "name", "the file says \"" + name->get<std::string>() + "\"; a scene is named as its file (\"" + expectedName + "\")");
    auto objects = file.find("objects");
    if (objects == file.end()) fail({}, {}, {}, "missing required key \"objects\"");
    if (!objects->is_array()) fail({}, {}, "objects", "expected an array" + got(*objects));
    for (std::size_t i = 0; i < objects->size(); ++i)
        out_.roots.push_back(compileObject((*objects)[i], "", "[" + std::to_string(i) + "]", 1));
}

// Messages use the label until a name is known. The returned height counts levels, a template's
// included, and the caller builds its own height from it.
CompiledNode TreeCompiler::compileObject(const json& j, const std::string& parentPath, const std::string& label, int depth) {
    // Tested before anything else, so the recursion ends here however deep the file goes: level 64
    // passes, level 65 throws.
    if (depth > kMaxDepth)
        fail(parentPath, {}, "children", "objects nested deeper than " + std::to_string(kMaxDepth) + " levels");
    if (!j.is_object()) fail(join(parentPath, label), {}, {}, "expected an object" + got(j));
    CompiledNode n;
    // The key alone decides, whatever its value: "template": null makes an instance, which then
    // fails the string check below, and not a plain object.
    bool instance = j.contains("template");
    auto name = j.find("name");
    if (name != j.end()) {
        if (!name->is_string()) fail(join(parentPath, label), {}, "name", "expected a string" + got(*name));
        n.name = name->get<std::string>();
        if (n.name.empty()) fail(join(parentPath, label), {}, "name", "a name cannot be empty");
        if (n.name.find('/') != std::string::npos) fail(join(parentPath, n.name), {}, "name", "a name cannot hold '/' (paths use it)");
    } else if (!instance) {
        fail(join(parentPath, label), {}, {}, "missing required key \"name\"");
    }

    if (instance) {
        const json& t = j["template"];
        std::string here = join(parentPath, n.name.empty() ? label : n.name);
        if (!t.is_string()) fail(here, {}, "template", "expected a template path" + got(t));
        try {
            n.instanceOf = library_.forInstance(t.get<std::string>());
        } catch (const FieldError& e) {
            fail(here, {}, "template", e.what());
        } catch (DataError& e) {
            // A DataError already carries a place, so this instance is only added as a user of it.
            // The catch is by non-const reference, and throw without an operand passes on that
            // same object with the addition.
            e.addUser({out_.file, here, {}, "template"});
            throw;
        }
        if (n.name.empty()) n.name = n.instanceOf->root().name;
        // The template's tree hangs from here in every copy.
        n.height = n.instanceOf->root().height;
        // The instance and the template's root share one level, hence the minus 1. A template 5
        // levels deep fits at depth 60 (59 + 5 = 64) and fails at 61.
        if (depth - 1 + n.height > kMaxDepth)
            fail(here, {}, "template", "template " + n.instanceOf->path() + " is " + std::to_string(n.height) +
                                           " levels deep; placed here its objects nest deeper than " + std::to_string(kMaxDepth));
    }
    std::string path = join(parentPath, n.name);

    // Checked once path is known, so a message can name the object, and before the parts below are
    // read: compileSets relies on "set" having been refused on a plain object.
    for (auto& [k, v] : j.items()) {
        if (ignored(k)) continue;
        if (instance ? !listed(kInstanceKeys, k) : !listed(kObjectKeys, k))
            fail(path, {}, k, std::string("unknown key (known: ") + (instance ? joined(kInstanceKeys) : joined(kObjectKeys)) + ")");
    }
    compileValues(j, n, path);

    if (auto c = j.find("components"); c != j.end()) compileComponents(*c, n, path);
    if (auto ch = j.find("children"); ch != j.end()) {
        if (!ch->is_array()) fail(path, {}, "children", "expected an array" + got(*ch));
        for (std::size_t i = 0; i < ch->size(); ++i) {
            n.children.push_back(compileObject((*ch)[i], path, "[" + std::to_string(i) + "]", depth + 1));
            // An instance starts from its template's height, so added children raise it only if
            // they reach deeper: with a template of height 3, a child of height 2 leaves 3 and a
            // child of height 4 gives 5.
            n.height = std::max(n.height, n.children.back().height + 1);
        }
    }
    if (auto s = j.find("set"); s != j.end()) compileSets(*s, n, path);
    return n;
}

void TreeCompiler::compileValues(const json& j, CompiledNode& n, const std::string& path) {
    // Nothing of a level lies that far out, and past it floats lose the precision physics needs.
    auto bounded = [&](const char* key, const json& v) {
        double d = v.get<double>();
        // The test is made in double, before narrowing: 10000 and -10000 pass, while 10000.0001 is
        // refused, though as a float it would round to 10000. isfinite is needed because a NaN
        // compares false with the limit.
        if (!std::isfinite(d) || std::abs(d) > kMaxCoordinate)
            fail(path, {}, key, "the value " + v.dump() + " is out of range (at most " + limitText(kMaxCoordinate) + " either way)");
        return static_cast<float>(d);
    };
    auto number = [&](const char* key, const json& v) {
        if (!v.is_number()) fail(path, {}, key, "expected a number" + got(v));
        return bounded(key, v);
    };
    auto pair = [&](const char* key, const json& v) {
        if (!v.is_array() || v.size() != 2 || !v[0].is_number() || !v[1].is_number())
            fail(path, {}, key, "expected [x, y]" + (v.is_array() ? ", got an array of " + std::to_string(v.size()) : got(v)));
        return Vec2{bounded(key, v[0]), bounded(key, v[1])};
    };
    if (auto it = j.find("tag"); it != j.end()) {
        if (!it->is_string()) fail(path, {}, "tag", "expected a tag name" + got(*it));
        auto& project = ProjectFile::current();
        if (!project.hasTag(it->get<std::string>()))
            fail(path, {}, "tag", "unknown tag \"" + it->get<std::string>() + "\" (project.json has: " + joined(project.tags()) + ")");
        n.tag = it->get<std::string>();
    }
    if (auto it = j.find("layer"); it != j.end()) {
        if (!it->is_string()) fail(path, {}, "layer", "expected a layer name" + got(*it));
        auto& project = ProjectFile::current();
        // A tag is kept by name, but a layer as its index in the project file that is current now;
        // a negative index means there is no such layer.
        int index = project.layerIndex(it->get<std::string>());
        if (index < 0)
            fail(path, {}, "layer", "unknown layer \"" + it->get<std::string>() + "\" (project.json has: " + joined(project.layerNames()) + ")");
        n.layer = index;
    }
    if (auto it = j.find("active"); it != j.end()) {
        if (!it->is_boolean()) fail(path, {}, "active", "expected true or false" + got(*it));
        n.active = it->get<bool>();
    }
    if (auto it = j.find("position"); it != j.end()) n.position = pair("position", *it);
    if (auto it = j.find("rotation"); it != j.end()) n.rotation = number("rotation", *it);
    if (auto it = j.find("scale"); it != j.end()) n.scale = pair("scale", *it);
    if (auto it = j.find("z"); it != j.end()) n.z = number("z", *it);
}

void TreeCompiler::compileComponents(const json& list, CompiledNode& n, const std::string& path) {
    if (!list.is_array()) fail(path, {}, "components", "expected an array" + got(list));
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        std::string label = "[" + std::to_string(i) + "]";
        if (!c.is_object()) fail(path, label, {}, "expected {\"type\": ...}" + got(c));
        auto type = c.find("type");
        if (type == c.end()) fail(path, label, {}, "missing required key \"type\"");
        if (!type->is_string()) fail(path, label, "type", "expected a class name" + got(*type));
        std::string typeName = type->get<std::string>();
        const ComponentInfo* info = ComponentRegistry::find(typeName);
        if (!info) fail(path, typeName, {}, "unknown component type" + suggestion(typeName));
        // A class can be registered without a create function. It is refused here, so a component
        // compiled below has one.
        if (!info->create) fail(path, typeName, {}, "this class cannot be created from a file");
        CompiledComponent cc{info, {}};
        for (auto& [k, v] : c.items()) {
            if (k == "type") continue;
            const FieldInfo* f = info->field(k);
            // The game's own fields may start with "_" (_triesToPlay, _click): only keys that
            // name no field are comments.
            if (!f && ignored(k)) continue;
            if (!f) fail(path, typeName, k, "unknown field (" + fieldNames(*info) + ")");
            cc.fields.push_back({f, &v});
        }
        n.components.push_back(std::move(cc));
    }
}

// Resolves each entry into numbers: the child index at each step down from the template's root,
// then the index of the component. With "object": "Body/Arm", Body being the third child and Arm
// its first, steps is 2, 0. n must be an instance, since its template is dereferenced without a
// test.
void TreeCompiler::compileSets(const json& list, CompiledNode& n, const std::string& path) {
    if (!list.is_array()) fail(path, {}, "set", "expected an array" + got(list));
    const TemplateAsset& tpl = *n.instanceOf;
    for (std::size_t i = 0; i < list.size(); ++i) {
        const json& s = list[i];
        std::string label = "set[" + std::to_string(i) + "]";
        if (!s.is_object()) fail(path, {}, label, "expected {\"component\", \"field\", \"value\"}" + got(s));
        for (auto& [k, v] : s.items())
            if (!ignored(k) && !listed(kSetKeys, k)) fail(path, {}, label, "unknown key \"" + k + "\" (known: " + joined(kSetKeys) + ")");
        for (const char* required : {"component", "field", "value"})
            if (!s.contains(required)) fail(path, {}, label, std::string("missing required key \"") + required + "\"");
        if (!s["component"].is_string()) fail(path, {}, label, "\"component\": expected a class name" + got(s["component"]));
        if (!s["field"].is_string()) fail(path, {}, label, "\"field\": expected a field name" + got(s["field"]));
        std::string componentName = s["component"].get<std::string>();
        std::string fieldName = s["field"].get<std::string>();

        // The target, by names within the template's own tree.
        data::CompiledSet set;
        // The walk begins at the template's root and not at n, so children that this instance adds
        // itself cannot be targets.
        const CompiledNode* target = &tpl.root();
        std::string targetPath = path;
        // A missing or null "object", an empty one and "." mean the template's root, and steps
        // stays empty.
        if (auto o = s.find("object"); o != s.end() && !o->is_null()) {
            if (!o->is_string()) fail(path, {}, label, "\"object\": expected a path" + got(*o));
            std::string rel = o->get<std::string>();
            if (rel != "." && !rel.empty()) {
                std::size_t start = 0;
                // The loop ends by break or fail. With <= a trailing slash still gives a last,
                // empty part: "Body/" looks for a child named "" under Body and fails, as
                // compileObject refuses empty names.
                while (start <= rel.size()) {
                    std::size_t slash = rel.find('/', start);
                    std::string part = rel.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
                    std::vector<const CompiledNode*> kids;
                    effectiveChildren(*target, kids);
                    int count = 0;
                    for (std::size_t k = 0; k < kids.size(); ++k)
                        if (kids[k]->name == part) {
                            // The first match is taken, but the scan goes on counting so that a
                            // second object of that name is reported. kids was gathered
                            // beforehand, so moving target does not disturb the loop.
                            if (count++ == 0) {
                                set.steps.push_back(static_cast<std::uint32_t>(k));
                                target = kids[k];
                            }
                        }
                    if (count == 0)
                        fail(path, componentName, fieldName,
                             label + ": template " + tpl.path() + " has no object \"" + rel + "\" (nothing named \"" + part + "\" under \"" + targetPath + "\")");
                    if (count > 1)
                        fail(path, componentName, fieldName,
                             label + ": object path \"" + rel + "\" is ambiguous (" + std::to_string(count) + " objects named \"" + part + "\" under \"" + targetPath + "\")");
                    targetPath += "/" + part;
                    if (slash == std::string::npos) break;
                    start = slash + 1;
                }
            }
        }
        auto& comps = effectiveComponents(*target);
        std::size_t index = comps.size();
        // An index equal to the size means not found. The loop stops at the first match, so of two
        // components of one class only the first can be reached.
        for (std::size_t k = 0; k < comps.size() && index == comps.size(); ++k)
            if (comps[k].info->name == componentName) index = k;
        if (index == comps.size()) {
            std::vector<std::string> has;
            for (auto& c : comps) has.push_back(c.info->name);
            fail(targetPath, componentName, fieldName,
                 label + ": the object has no component of that type (" + (has.empty() ? "it has none" : "it has: " + joined(has)) + ")");
        }
        const FieldInfo* f = comps[index].info->field(fieldName);
        if (!f) fail(targetPath, componentName, fieldName, label + ": unknown field (" + fieldNames(*comps[index].info) + ")");
        set.componentIndex = index;
        set.component = comps[index].info;
        set.field = f;
        set.value = &s["value"];
        n.sets.push_back(std::move(set));
    }
}

// Template children come first, then those the instance adds, and the steps of a set count in this
// order: after two from the template, the first added one has index 2. out is appended to and not
// cleared, which the recursion needs.
void TreeCompiler::effectiveChildren(const CompiledNode& node, std::vector<const CompiledNode*>& out) {
    if (node.instanceOf) effectiveChildren(node.instanceOf->root(), out);
    for (auto& c : node.children) out.push_back(&c);
}

// Follows instances down to the first plain node. An instance's own list is passed over;
// compileObject leaves it empty, since it refuses the "components" key there.
const std::vector<CompiledComponent>& TreeCompiler::effectiveComponents(const CompiledNode& node) {
    return node.instanceOf ? effectiveComponents(node.instanceOf->root()) : node.components;
}

}  // namespace sluice
