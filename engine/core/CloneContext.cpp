/*
 * Contexts form a stack per thread, linked through previous_: a clone started inside another gets
 * its own map, and the outer one is active again afterwards. They must therefore end in reverse
 * order, on the thread that made them.
 */
#include "engine/core/CloneContext.h"

namespace ty {

namespace {
thread_local CloneContext* activeContext = nullptr;
}

CloneContext::CloneContext() : previous_(activeContext) {
    activeContext = this;
}
CloneContext::~CloneContext() {
    activeContext = previous_;
}

void CloneContext::SetPendingHandle(Handle h) {
    if (pendingNext_ == pending_.size()) {
        pending_.clear();
        pendingNext_ = 0;
    }
    pending_.push_back(h);
}

CloneContext* CloneContext::Active() {
    return activeContext;
}

Handle CloneContext::Remap(Handle h) {
    if (!activeContext || !h)
        return h;
    // A handle outside the template is not in the map and comes back unchanged.
    auto it = activeContext->map_.find(h.Key());
    return it == activeContext->map_.end() ? h : it->second;
}

Handle CloneContext::TakePendingHandle() {
    if (!activeContext || activeContext->pendingNext_ == activeContext->pending_.size())
        return {};
    return activeContext->pending_[activeContext->pendingNext_++];
}

}  // namespace ty
