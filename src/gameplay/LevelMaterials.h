#pragma once

#include <string>

#include "engine/core/Runtime.h"
#include "engine/render/Material.h"

// The materials every level shares, one set per runtime. Every pop-it renderer draws with PopIt()
// and the table with Table(), so a skin written into their "_BaseMap" repaints every piece, bubble
// or table at once. Skins are painted in colour bands along v; a piece's colour is where its UVs
// point. Until a skin is chosen they show a rainbow and a warm plain table.
class LevelMaterials final : public Engine::RuntimeModule {
public:
    // A zone's outline is a band of the line's width centred on the footprint, grown outwards by
    // the glow's: off, only the line shows; on, the line glows out past a held piece, which
    // covers the line itself.
    static constexpr float kZoneLineWidth = 0.06f;
    static constexpr float kZoneGlowWidth = 0.3f;

    explicit LevelMaterials(Engine::Runtime& runtime);

    static LevelMaterials& Get() { return Engine::Runtime::Current().Module<LevelMaterials>(); }

    const Engine::MaterialPtr& PopIt() const { return m_popIt; }
    const Engine::MaterialPtr& Table() const { return m_table; }
    // A zone's outline while the held piece is over it, and otherwise.
    const Engine::MaterialPtr& ZoneOn() const { return m_zoneOn; }
    const Engine::MaterialPtr& ZoneOff() const { return m_zoneOff; }

    // "PopIt" or "Table", the materials skin catalogues paint, of the current runtime; none for
    // another name.
    static Engine::MaterialPtr Shared(const std::string& name);

private:
    Engine::MaterialPtr m_popIt;
    Engine::MaterialPtr m_table;
    Engine::MaterialPtr m_zoneOn;
    Engine::MaterialPtr m_zoneOff;
};
