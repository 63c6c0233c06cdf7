/*
 * Progress only moves forward (0.5 followed by 0.2 stays 0.5), and completion takes effect once.
 */
#include "engine/scene/AsyncOperation.h"

#include <algorithm>
#include <utility>

namespace Engine {

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    if (!callback) return;
    if (m_done) {
        callback(*this);
        return;
    }
    m_callbacks.push_back(std::move(callback));
}

void AsyncOperation::SetProgress(float progress) {
    m_progress = std::max(m_progress, std::clamp(progress, 0.0f, 1.0f));
}

void AsyncOperation::Complete() {
    if (m_done) return;
    m_progress = 1.0f;
    m_done = true;
    // With m_done already set and the list moved out, a callback that calls OnCompleted runs its
    // addition directly instead of growing the vector being walked.
    auto callbacks = std::move(m_callbacks);
    m_callbacks.clear();
    for (auto& cb : callbacks) cb(*this);
}

}  // namespace Engine
