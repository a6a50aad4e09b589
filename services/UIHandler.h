#pragma once
#include <memory>

#include "platform/engine/Component.h"
#include "platform/engine/Describe.h"

/// Starts the remote switches and pacing values: settings, the defaults, then one fetch that is
/// activated when it succeeds. The ads controller reads whatever is active 4 s after it starts.
class UIHandler final : public sluice::Component {
    SLUICE_COMPONENT(UIHandler)
public:
    /// A fetch on its way; `done` once the service answered.
    struct FetchTask {
        bool done = false;
        bool ok = false;
    };

    static inline UIHandler* instance = nullptr;

    /// The defaults are registered with the service.
    bool defaultsSet = false;

    void awake() override;
    void start() override;
    void onDestroy() override;

    /// Checks that the service can run; the rest follows on the main thread.
    void OnInit();
    /// No fetch timeout, no minimum interval between fetches.
    void ConfigureRemoteConfig();
    /// Registers the defaults and starts the first fetch at once.
    void InitializeRemoteConfig();
    /// Fetches from the server, never from the cache.
    std::shared_ptr<FetchTask> FetchDataAsync();
    /// Activates what was fetched; a failed fetch leaves the active values.
    void FetchComplete(std::shared_ptr<FetchTask> fetchTask);
};
