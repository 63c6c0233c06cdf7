#pragma once

#include "engine/assets/DataAsset.h"

// What every skin can do, in the order the catalogues and screens rely on.
class AbstractBaseSkinItem : public Engine::DataAsset {
public:
    // Owned for good: opens, and puts it in use at once.
    virtual void Open() = 0;
    // In use; a subclass also tells its catalogue, which paints the material.
    virtual void Select() = 0;
    // On trial: offered for unlocking through a rewarded advertisement.
    virtual void Try() = 0;
    // Back to closed, not in use and not on trial (an editor command).
    virtual void Close() = 0;
    virtual void DeSelect() = 0;
    // Shown on the material for a while without being selected.
    virtual void TrySelect() = 0;
    // Owned, and nothing else changes.
    virtual void DebugOpen() = 0;
};
