/*
 * Brings up remote config in steps: a dependency check, then the settings, the defaults and one
 * fetch, whose success leads to activation. The settings and defaults report back through
 * callbacks, but the next step does not wait for either. Each step looks up the service again and
 * stops when there is none. Callbacks that touch the component test a Ref first.
 */
#include "services/UIHandler.h"

#include <string>
#include <utility>

#include "platform/engine/Log.h"
#include "platform/engine/Ref.h"
#include "platform/sdk/RemoteConfig.h"

using sluice::RemoteConfig;

SLUICE_DESCRIBE(UIHandler) {
    d.field("defaultsSet", &UIHandler::defaultsSet);
    d.op("OnInit", &UIHandler::OnInit);
    d.op("ConfigureRemoteConfig", &UIHandler::ConfigureRemoteConfig);
    d.op("InitializeRemoteConfig", &UIHandler::InitializeRemoteConfig);
}

void UIHandler::awake() { instance = this; }

void UIHandler::start() { OnInit(); }

void UIHandler::onDestroy() {
    // Another copy's awake may have taken over the pointer; clearing it only for its holder keeps
    // that copy reachable.
    if (instance == this) instance = nullptr;
}

// The service answers on the main thread, maybe after this boot scene is gone: then nobody is
// left to go on, and the game runs on what is active.
void UIHandler::OnInit() {
    auto* remote = RemoteConfig::current();
    if (!remote) return;
    sluice::Ref<UIHandler> self(this);
    remote->checkDependencies([self](bool available) {
        if (!available) {
            sluice::Log::write("Remote config: dependencies not available");
            return;
        }
        if (!self) return;
        self->ConfigureRemoteConfig();
        self->InitializeRemoteConfig();
    });
}

void UIHandler::ConfigureRemoteConfig() {
    auto* remote = RemoteConfig::current();
    if (!remote) return;
    RemoteConfig::Settings settings;
    settings.fetchTimeoutMs = 0;
    settings.minimumFetchIntervalMs = 0;
    remote->setSettings(settings, [](bool ok) {
        sluice::Log::write(ok ? "Remote config: settings configured" : "Remote config: settings could not be configured");
    });
}

void UIHandler::InitializeRemoteConfig() {
    auto* remote = RemoteConfig::current();
    if (!remote) return;
    std::map<std::string, RemoteConfig::Value> defaults;
    defaults.emplace("isshowbanner", true);
    defaults.emplace("isshowinterstitial", true);
    defaults.emplace("isshowappopen", true);
    defaults.emplace("isshowloadingInterstitial", true);
    defaults.emplace("isshowInitOnComplete", 2.0);
    defaults.emplace("isshowInitOnFail", 2.0);
    sluice::Ref<UIHandler> self(this);
    remote->setDefaults(std::move(defaults), [self] {
        if (self) self->defaultsSet = true;
    });
    FetchDataAsync();
}

std::shared_ptr<UIHandler::FetchTask> UIHandler::FetchDataAsync() {
    // The task is returned at once with done still false, and without a service it stays so. The
    // callback shares ownership, so the task lives until the answer even when the caller drops it,
    // as InitializeRemoteConfig does.
    auto task = std::make_shared<FetchTask>();
    auto* remote = RemoteConfig::current();
    if (!remote) return task;
    sluice::Ref<UIHandler> self(this);
    remote->fetch(0, [self, task](bool ok) {
        // Filled in before the component is tested, so a holder of the task sees the answer even
        // after the component is gone.
        task->done = true;
        task->ok = ok;
        if (self) self->FetchComplete(task);
    });
    return task;
}

void UIHandler::FetchComplete(std::shared_ptr<FetchTask> fetchTask) {
    (void)fetchTask;
    auto* remote = RemoteConfig::current();
    if (!remote) return;
    // The status, not the task, says how the last fetch went.
    if (remote->lastFetchStatus() != RemoteConfig::FetchStatus::Success) return;
    remote->activate([](bool) {});
}
