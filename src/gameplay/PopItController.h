#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Handle.h"

class PopItItem;

// One part of a piece: a row of bubbles, and the mesh collider on the same object that a touch
// grabs. Its object is a direct child of the piece, because a grab moves the parent of the part
// that was hit.
class PopItController final : public Engine::Component {
public:
    // Authoring: appends a bubble / empties the bubble list.
    void Init(PopItItem& popItItem);
    void Clear();

    const std::vector<Engine::Handle<PopItItem>>& ListPopItItems() const { return m_listPopItItems; }

private:
    std::vector<Engine::Handle<PopItItem>> m_listPopItItems;
};
