#pragma once

#include <functional>
#include <memory>
#include <vector>

namespace Engine {

// Progress of something that finishes on a later frame (a scene load or unload). Completion
// callbacks run on the main thread, once; one added after completion runs at once.
class AsyncOperation {
public:
    float Progress() const { return m_progress; }
    bool IsDone() const { return m_done; }
    // Done without having done its work (an unknown scene name, say).
    bool Failed() const { return m_failed; }
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

    // For the owner of the work.
    void SetProgress(float progress);
    void Complete();
    void Fail() {
        m_failed = true;
        Complete();
    }

private:
    float m_progress = 0;
    bool m_done = false;
    bool m_failed = false;
    std::vector<std::function<void(AsyncOperation&)>> m_callbacks;
};

using AsyncOperationPtr = std::shared_ptr<AsyncOperation>;

}  // namespace Engine
