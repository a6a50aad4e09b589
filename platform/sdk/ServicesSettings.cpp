/*
 * Builds the service settings from a base JSON file with an optional local file merged over it.
 * The merged document is then read through a Reader, which looks up dotted keys and checks type
 * and, where one is set, range. Because checking follows merging, the local file may hold just the
 * keys it changes, while the two together must supply each key read here. The first bad value
 * throws a DataError with the file label and key, so no partly filled settings are returned.
 */
#include "platform/sdk/ServicesSettings.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

#include "platform/data/DataError.h"
#include "platform/data/JsonFile.h"

namespace sluice {
namespace {
using nlohmann::json;

json readFile(const std::filesystem::path& file) {
    json j = JsonFile::read(file, file.string());
    // Also guards the merge: a patch that is not an object would replace the whole document
    // instead of changing keys in it.
    if (!j.is_object()) throw DataError({file.string(), {}, {}, {}}, "not a JSON object");
    return j;
}

// Reads by dotted key so an error names the key as it is written in the file.
struct Reader {
    std::string file;
    // Refers to the caller's document, which must outlive the Reader.
    const json& root;

    [[noreturn]] void fail(const std::string& key, const std::string& what) const { throw DataError({file, {}, {}, key}, what); }
    // Walks one level per dotted part: "ads.units.banner" visits ads, units, then banner. Each
    // part is checked before indexing, since operator[] on a const json must not be given an
    // absent key. A name that itself contains a dot cannot be reached this way.
    const json& at(const std::string& key) const {
        const json* j = &root;
        std::size_t start = 0;
        while (true) {
            std::size_t dot = key.find('.', start);
            std::string part = key.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
            if (!j->is_object() || !j->contains(part)) fail(key, "missing");
            j = &(*j)[part];
            if (dot == std::string::npos) return *j;
            start = dot + 1;
        }
    }
    std::string str(const std::string& key) const {
        const json& j = at(key);
        if (!j.is_string()) fail(key, "must be a string");
        return j.get<std::string>();
    }
    float seconds(const std::string& key) const {
        const json& j = at(key);
        // The type test comes first so that a string fails with the key named, rather than with
        // the JSON library's own conversion error. Both bounds are allowed.
        if (!j.is_number() || !(j.get<double>() >= 0 && j.get<double>() <= 1e4))
            fail(key, "must be a number of seconds, from 0 to 10000");
        return j.get<float>();
    }
    bool boolean(const std::string& key) const {
        const json& j = at(key);
        if (!j.is_boolean()) fail(key, "must be true or false");
        return j.get<bool>();
    }
    // Booleans are handled first because is_number() is false for them. A value of 0.25 passes
    // through as a one in four chance.
    float fill(const std::string& key) const {
        const json& j = at(key);
        if (j.is_boolean()) return j.get<bool>() ? 1.0f : 0.0f;
        if (!j.is_number() || j.get<double>() < 0 || j.get<double>() > 1) fail(key, "must be true, false or a number from 0 to 1");
        return j.get<float>();
    }
    // An empty list is accepted; a single element of another type rejects the whole list.
    std::vector<std::string> strings(const std::string& key) const {
        const json& j = at(key);
        if (!j.is_array()) fail(key, "must be a list of strings");
        std::vector<std::string> out;
        for (auto& e : j) {
            if (!e.is_string()) fail(key, "must be a list of strings");
            out.push_back(e.get<std::string>());
        }
        return out;
    }
};
}  // namespace

ServicesSettings ServicesSettings::load(const std::filesystem::path& resourcesDir, const std::filesystem::path& dataDir) {
    std::filesystem::path base = resourcesDir / "services.json";
    json j = readFile(base);
    std::string name = base.string();
    if (!dataDir.empty()) {
        std::filesystem::path local = dataDir / "services.json";
        if (std::filesystem::exists(local)) {
            // Objects merge key by key, while lists and plain values are replaced whole. A local
            // {"remote": {"server": "b"}} changes that one name and keeps the value sets. A null
            // removes the key, so a required one is then reported as missing.
            j.merge_patch(readFile(local));
            // After the merge a value's origin is no longer known, so errors name both files.
            name += " with " + local.string();
        }
    }
    Reader r{name, j};
    ServicesSettings s;
    for (int f = 0; f < kFormats; ++f) {
        std::string k = kFormatKeys[f];
        s.ads.unitIds[f] = r.str("ads.units." + k);
        // str() lets an empty string through, so unit ids need this extra test.
        if (s.ads.unitIds[f].empty()) r.fail("ads.units." + k, "must not be empty");
        s.ads.fill[f] = r.fill("ads.fill." + k);
        s.ads.loadSeconds[f] = r.seconds("ads.loadSeconds." + k);
    }
    for (const char* k : {"interstitial", "rewarded", "appOpen"}) {
        int f = 0;
        while (kFormatKeys[f] != std::string(k)) ++f;
        // The search above compares text and stops at the matching index, 2 for "rewarded"; a name
        // added to this list must also be in kFormatKeys, as nothing else ends the loop. Banner
        // and native keep 0.
        s.ads.showSeconds[f] = r.seconds(std::string("ads.showSeconds.") + k);
    }
    s.ads.testDeviceIds = r.strings("ads.testDeviceIds");
    s.ads.initSeconds = r.seconds("ads.initSeconds");
    s.ads.rewardType = r.str("ads.reward.type");
    // Read without a range check, as the Reader's number helpers would limit it.
    const json& amount = r.at("ads.reward.amount");
    if (!amount.is_number()) r.fail("ads.reward.amount", "must be a number");
    s.ads.rewardAmount = amount.get<double>();

    s.consent.required = r.boolean("consent.required");
    s.consent.formAvailable = r.boolean("consent.formAvailable");
    s.consent.testDeviceHashedIds = r.strings("consent.testDeviceHashedIds");
    s.consent.updateSeconds = r.seconds("consent.updateSeconds");
    s.consent.loadSeconds = r.seconds("consent.loadSeconds");
    s.consent.headlessAnswer = r.str("consent.headlessAnswer");
    if (s.consent.headlessAnswer != "consent" && s.consent.headlessAnswer != "decline" && s.consent.headlessAnswer != "wait")
        r.fail("consent.headlessAnswer", "must be \"consent\", \"decline\" or \"wait\"");

    s.remote.dependencySeconds = r.seconds("remote.dependencySeconds");
    s.remote.fetchSeconds = r.seconds("remote.fetchSeconds");
    s.remote.dependenciesAvailable = r.boolean("remote.dependenciesAvailable");
    s.remote.server = r.str("remote.server");
    const json& servers = r.at("remote.servers");
    if (!servers.is_object()) r.fail("remote.servers", "must be an object of named value sets");
    for (auto& [server, values] : servers.items()) {
        // Used in error messages only. The sets are iterated directly, so a server name may
        // contain a dot.
        std::string key = "remote.servers." + server;
        if (!values.is_object()) r.fail(key, "must be an object of values");
        // Creates the entry even when the set is empty, so a server without values still counts as
        // present below.
        auto& out = s.remote.servers[server];
        for (auto& [k, v] : values.items()) {
            // Integers are stored as double, so 3 becomes 3.0; null, lists and nested objects are
            // refused.
            if (v.is_boolean()) out[k] = v.get<bool>();
            else if (v.is_number()) out[k] = v.get<double>();
            else if (v.is_string()) out[k] = v.get<std::string>();
            else r.fail(key + "." + k, "must be true, false, a number or a string");
        }
    }
    // Checked after the sets are read, because RemoteConfigDesktop::fetch() looks this name up
    // with at(), which throws if it is absent.
    if (!s.remote.servers.count(s.remote.server)) r.fail("remote.server", "names \"" + s.remote.server + "\", which is not in remote.servers");
    return s;
}

}  // namespace sluice
