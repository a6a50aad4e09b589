#include "platform/data/DataSchema.h"

#include <algorithm>
#include <memory>

#include <nlohmann/json.hpp>

#include "platform/data/DataError.h"
#include "platform/data/ProjectFile.h"
#include "platform/engine/Assets.h"
#include "platform/engine/Component.h"

namespace sluice {

using nlohmann::json;

namespace {
constexpr const char* kDraft = "https://json-schema.org/draft/2020-12/schema";

/// Reads nothing anywhere: used to ask an enum field for its names.
class NoContext final : public FieldContext {
public:
    void deferObject(const std::string&, std::function<void(SceneObject&)>) override {}
    TemplateRef loadTemplate(const std::string&) override { return {}; }
    void checkSprite(const std::string&) override {}
    void checkSound(const std::string&) override {}
};

/// An enum field knows its names only inside its reader, which lists them when given a name it
/// does not know: "unknown name X (one of A, B)".
std::vector<std::string> enumNames(const ComponentInfo& info, const FieldInfo& field) {
    std::vector<std::string> names;
    if (!info.create) return names;
    auto probe = info.create();
    NoContext ctx;
    try {
        field.read(*probe, json("\x7f?"), ctx);
    } catch (const FieldError& e) {
        std::string m = e.what();
        auto open = m.rfind("(one of ");
        auto close = m.rfind(')');
        if (open == std::string::npos || close == std::string::npos || close < open) return names;
        std::string list = m.substr(open + 8, close - open - 8);
        std::size_t start = 0;
        while (start <= list.size()) {
            auto comma = list.find(", ", start);
            names.push_back(list.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
            if (comma == std::string::npos) break;
            start = comma + 2;
        }
    } catch (...) {
    }
    return names;
}

json typeSchema(const std::string& type) {
    if (type == "int") return {{"type", "integer"}};
    if (type == "float") return {{"type", "number"}};
    if (type == "bool") return {{"type", "boolean"}};
    if (type == "string") return {{"type", "string"}};
    if (type == "vec2" || type == "vec3" || type == "color" || type == "sprite" || type == "sound" || type == "template")
        return {{"$ref", "#/$defs/" + type}};
    if (type == "object") return {{"$ref", "#/$defs/objectPath"}};
    if (type == "component") return {{"$ref", "#/$defs/componentPath"}};
    if (type == "array") return {{"type", "array"}};
    if (type.size() > 2 && type.compare(type.size() - 2, 2, "[]") == 0)
        return {{"type", "array"}, {"items", typeSchema(type.substr(0, type.size() - 2))}};
    return {{"description", type}};
}

json names(const std::vector<std::string>& list, const char* what) {
    if (list.empty()) return {{"type", "string"}, {"description", what}};
    return {{"enum", list}, {"description", what}};
}

json closed(json properties, json required = json::array()) {
    properties["$schema"] = {{"type", "string"}};
    json s = {{"type", "object"},
              {"properties", std::move(properties)},
              {"patternProperties", {{"^_", true}}},
              {"additionalProperties", false}};
    if (!required.empty()) s["required"] = std::move(required);
    return s;
}

json defs(const std::vector<const ComponentInfo*>& classes) {
    json d;
    json numbers2 = {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 2}, {"maxItems", 2}};
    d["vec2"] = numbers2;
    d["vec3"] = {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 3}};
    d["color"] = {{"description", "\"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a] from 0 to 1"},
                  {"anyOf", {{{"type", "string"}, {"pattern", "^#([0-9a-fA-F]{6}|[0-9a-fA-F]{8})$"}},
                             {{"type", "array"}, {"items", {{"type", "number"}}}, {"minItems", 3}, {"maxItems", 4}}}}};
    d["sprite"] = {{"type", {"string", "null"}}, {"description", "a sprite name: resources/sprites/<name>.svg or .png"}};
    d["sound"] = {{"type", {"string", "null"}}, {"description", "a sound name: resources/sounds/<name>.wav"}};
    d["template"] = {{"type", {"string", "null"}}, {"description", "a template path without .json, as \"Templates/Coin\""}};
    d["objectPath"] = {{"type", {"string", "null"}},
                       {"description", "an object of this file by path of names: from a root in a scene, from the root in a template (\".\" is the root)"}};
    d["componentPath"] = {{"type", {"string", "null"}},
                          {"description", "the object (a path as for objects) whose component of the field's class is meant"}};
    d["name"] = {{"type", "string"}, {"minLength", 1}, {"pattern", "^[^/]*$"}};

    const ProjectFile* project = nullptr;
    try {
        project = &ProjectFile::current();
    } catch (const DataError&) {
    }
    d["tag"] = names(project ? project->tags() : std::vector<std::string>{}, "a tag of project.json");
    d["layer"] = names(project ? project->layers() : std::vector<std::string>{}, "a layer of project.json");

    json common = {{"name", {{"$ref", "#/$defs/name"}}},
                   {"tag", {{"$ref", "#/$defs/tag"}}},
                   {"layer", {{"$ref", "#/$defs/layer"}}},
                   {"active", {{"type", "boolean"}}},
                   {"position", {{"$ref", "#/$defs/vec2"}}},
                   {"rotation", {{"type", "number"}, {"description", "degrees, counter-clockwise"}}},
                   {"scale", {{"$ref", "#/$defs/vec2"}}},
                   {"z", {{"type", "number"}}},
                   {"children", {{"type", "array"}, {"items", {{"$ref", "#/$defs/node"}}}}}};
    json object = common;
    object["components"] = {{"type", "array"}, {"items", {{"$ref", "#/$defs/component"}}}};
    d["object"] = closed(object, {"name"});
    json instance = common;
    instance["template"] = {{"$ref", "#/$defs/template"}, {"type", "string"}};
    instance["set"] = {{"type", "array"}, {"items", {{"$ref", "#/$defs/set"}}}};
    d["instance"] = closed(instance, {"template"});
    d["node"] = {{"if", {{"type", "object"}, {"required", {"template"}}}},
                 {"then", {{"$ref", "#/$defs/instance"}}},
                 {"else", {{"$ref", "#/$defs/object"}}}};

    json classNames = json::array();
    json byClass = json::array();
    json setByClass = json::array();
    for (auto* info : classes) {
        classNames.push_back(info->name);
        json props = {{"type", {{"const", info->name}}}};
        json fieldNames = json::array();
        json setByField = json::array();
        for (auto& f : info->fields) {
            json s = f.type == "enum" ? [&] {
                auto list = enumNames(*info, f);
                if (list.empty()) return json{{"type", {"string", "integer"}}};
                return json{{"anyOf", {{{"enum", list}}, {{"type", "integer"}}}}};
            }()
                                      : typeSchema(f.type);
            props[f.name] = s;
            fieldNames.push_back(f.name);
            setByField.push_back({{"if", {{"properties", {{"field", {{"const", f.name}}}}}, {"required", {"field"}}}},
                                  {"then", {{"properties", {{"value", s}}}}}});
        }
        d["component." + info->name] = closed(props, {"type"});
        byClass.push_back({{"if", {{"properties", {{"type", {{"const", info->name}}}}}, {"required", {"type"}}}},
                           {"then", {{"$ref", "#/$defs/component." + info->name}}}});
        json then = {{"properties", {{"field", {{"enum", fieldNames}}}}}};
        if (!setByField.empty()) then["allOf"] = setByField;
        setByClass.push_back({{"if", {{"properties", {{"component", {{"const", info->name}}}}}, {"required", {"component"}}}},
                              {"then", then}});
    }
    d["component"] = {{"type", "object"}, {"required", {"type"}}, {"properties", {{"type", {{"enum", classNames}}}}}};
    if (!byClass.empty()) d["component"]["allOf"] = byClass;
    json set = closed({{"object", {{"$ref", "#/$defs/objectPath"}}},
                       {"component", {{"enum", classNames}}},
                       {"field", {{"type", "string"}}},
                       {"value", true}},
                      {"component", "field", "value"});
    if (!setByClass.empty()) set["allOf"] = setByClass;
    d["set"] = set;
    return d;
}
}  // namespace

json DataSchema::fieldSchema(const ComponentInfo& info, const FieldInfo& field) {
    return defs({&info})["component." + info.name]["properties"][field.name];
}

std::map<std::string, json> DataSchema::files(std::vector<const ComponentInfo*> classes) {
    std::sort(classes.begin(), classes.end(), [](auto* a, auto* b) { return a->name < b->name; });
    json d = defs(classes);
    json scene = closed({{"name", {{"type", "string"}, {"description", "the scene's name: its file's name"}}},
                         {"objects", {{"type", "array"}, {"items", {{"$ref", "#/$defs/node"}}}}}},
                        {"name", "objects"});
    scene["$schema"] = kDraft;
    scene["title"] = "Sluice scene";
    scene["description"] = "A scene file: resources/scenes/<name>.json. Written by DataLoader::schemaJson; do not edit by hand.";
    scene["$defs"] = d;
    json tpl = closed({{"root", {{"$ref", "#/$defs/node"}}}}, {"root"});
    tpl["$schema"] = kDraft;
    tpl["title"] = "Sluice template";
    tpl["description"] = "A template file: resources/Templates/<name>.json, resources/Missions/<name>.json. Written by DataLoader::schemaJson; do not edit by hand.";
    tpl["$defs"] = d;
    return {{"scene.schema.json", scene}, {"template.schema.json", tpl}};
}

}  // namespace sluice
