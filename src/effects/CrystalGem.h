#pragma once

#include "engine/core/Component.h"
#include "engine/render/Mesh.h"

namespace Engine {
class JsonReader;
}

// The crystal as a world object: a faceted gem (an eight-sided brilliant, flat-shaded so every
// facet catches the light on its own) in gold or cyan, its table facing the camera. It puts its
// renderer on its object when created, drawn over the HUD, so a gem flying into the counter stays
// in front of the panel it lands on.
class CrystalGem final : public Engine::Component {
public:
    enum class Color { Gold, Cyan };

    // Makes "CrystalGem" a data-template component; the collect installer's callers run it.
    static void RegisterTemplateType();

    // Template fields: "color" ("Gold" or "Cyan"), "size" (across the girdle, world units).
    void Read(Engine::JsonReader& reader);

    void SetColor(Color color) { m_color = color; }
    void SetSize(float size) { m_size = size; }

    // The shared gem of unit width, built once per runtime.
    static Engine::MeshPtr GemMesh();

protected:
    void OnCreated() override;

private:
    Color m_color = Color::Gold;
    float m_size = 1.0f;
};
