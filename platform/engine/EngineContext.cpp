#include "platform/engine/EngineContext.h"

#include <algorithm>
#include <atomic>

namespace sluice {
namespace {
// Open contexts, outermost first. The innermost is the current one.
std::vector<EngineContext*>& openContexts() {
    static std::vector<EngineContext*> open;
    return open;
}
}  // namespace

EngineContext::EngineContext() {
    openContexts().push_back(this);
    current_ = this;
}

EngineContext::EngineContext(ProcessOwn) : open_(false) {}

EngineContext::~EngineContext() {
    // The state goes while this context is still current, so what a part says on its way out
    // (a log line) stays in the run it belongs to. A part made again while going is dropped too.
    while (!made_.empty()) {
        const std::size_t id = made_.back();
        made_.pop_back();
        Slot slot = slots_[id];
        slots_[id] = {};
        slot.destroy(slot.object);
    }
    if (!open_) return;
    auto& open = openContexts();
    open.erase(std::remove(open.begin(), open.end(), this), open.end());
    current_ = open.empty() ? nullptr : open.back();
}

EngineContext& EngineContext::processOwn() {
    // Never destroyed: code that runs at the process's exit may still log.
    static EngineContext* own = new EngineContext(ProcessOwn{});
    return *own;
}

std::size_t EngineContext::newSlot() {
    static std::atomic<std::size_t> next{0};
    return next++;
}

void EngineContext::keep(std::size_t id, void* object, void (*destroy)(void*)) {
    if (id >= slots_.size()) slots_.resize(id + 1);
    slots_[id] = {object, destroy};
    made_.push_back(id);
}

}  // namespace sluice
