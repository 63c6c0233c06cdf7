#pragma once

#include <algorithm>
#include <deque>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/ZoneItem.h"

namespace GameplayTesting {

// Pieces, parts, bubbles and zones put together in code the way a level template lays them out:
// the camera at z = -11 looking along +z, pieces on z = 0, each piece's one-cell zone on the table
// behind its solved spot. Each piece is one part: a slab holding a row of bubbles 0.5 apart.
class PopItTestLevel {
public:
    static constexpr float kBubbleRadius = 0.2f;
    static constexpr float kBubbleSpacing = 0.5f;
    static constexpr float kPlateThickness = 0.2f;
    static constexpr float kZoneZ = 0.16f;

    struct Piece {
        ContainerPopIt* piece = nullptr;
        PopItController* part = nullptr;
        std::vector<PopItItem*> bubbles;
        ContainerZone* zone = nullptr;
        ZoneItem* cell = nullptr;  // the first of `cells`
        std::vector<ZoneItem*> cells;
        Engine::MeshRenderer* outline = nullptr;  // the first cell's
        float width = 0.0f;                       // of the slab and of each cell
    };

    PopItTestLevel() {
        Engine::GameObject& camera = rt.CreateGameObject("Main Camera");
        camera.GetTransform().SetPosition({0.0f, 0.0f, -11.0f});
        m_camera = &camera.AddComponent<Engine::Camera>();
    }

    Engine::Camera& Camera() const { return *m_camera; }

    // A piece of `bubbles` bubbles whose zone (and solved spot) is at `solved`; it lies at `start`,
    // turned 20 degrees at scale 0.75. Its zone has `cells` cells of the slab's size stacked upwards
    // from the solved spot. Created as one batch, as instancing does, so every component's creation
    // step sees the whole tree.
    Piece& AddPiece(glm::vec2 solved, glm::vec2 start, int bubbles, int cells = 1) {
        Piece p;
        {
            Engine::Runtime::LifecycleBatch batch(rt);
            p.width = kBubbleSpacing * static_cast<float>(std::max(bubbles, 1));
            const glm::vec3 size{p.width, 2.0f * kBubbleSpacing, kPlateThickness};
            const std::string name = "Piece " + std::to_string(pieces.size() + 1);

            Engine::GameObject& zoneObject = rt.CreateGameObject(name + " Zone");
            zoneObject.GetTransform().SetPosition({solved, kZoneZ});
            p.zone = &zoneObject.AddComponent<ContainerZone>();
            for (int c = 0; c < cells; ++c) {
                Engine::GameObject& cell = rt.CreateGameObject("Cell", &zoneObject.GetTransform());
                cell.GetTransform().SetLocalPosition({0.0f, size.y * static_cast<float>(c), 0.0f});
                cell.AddComponent<Engine::BoxCollider>(glm::vec3(size.x, size.y, 0.04f));
                auto& outline = cell.AddComponent<Engine::MeshRenderer>(m_quad, off);
                p.cells.push_back(&cell.AddComponent<ZoneItem>());
                if (c == 0) p.outline = &outline;
            }
            p.cell = p.cells.front();
            p.zone->Init(p.cells);
            p.zone->Init(on, off);

            Engine::GameObject& pieceObject = rt.CreateGameObject(name);
            pieceObject.GetTransform().SetPosition({solved, 0.0f});
            p.piece = &pieceObject.AddComponent<ContainerPopIt>();
            Engine::GameObject& partObject = rt.CreateGameObject("Part", &pieceObject.GetTransform());
            p.part = &partObject.AddComponent<PopItController>();
            partObject.AddComponent<Engine::MeshCollider>(Engine::MeshFactory::Box(size));
            for (int i = 0; i < bubbles; ++i) {
                Engine::GameObject& bubble = rt.CreateGameObject("Bubble", &partObject.GetTransform());
                const float x =
                    (static_cast<float>(i) - 0.5f * static_cast<float>(bubbles - 1)) * kBubbleSpacing;
                bubble.GetTransform().SetLocalPosition({x, 0.0f, -0.5f * kPlateThickness});
                const float dome = 0.14f;
                bubble.AddComponent<Engine::BoxCollider>(
                    glm::vec3(2.0f * kBubbleRadius, 2.0f * kBubbleRadius, dome),
                    glm::vec3(0.0f, 0.0f, -0.5f * dome));
                PopItItem& item = bubble.AddComponent<PopItItem>();
                p.part->Init(item);
                p.bubbles.push_back(&item);
            }
            p.piece->Init(std::vector<PopItController*>{p.part});
            p.piece->Init(*p.zone);
            pieceObject.GetTransform().SetPosition({start, 0.0f});
            pieceObject.GetTransform().SetLocalEulerAngles({0.0f, 0.0f, 20.0f});
            pieceObject.GetTransform().SetLocalScale(glm::vec3(0.75f));
        }
        pieces.push_back(p);
        return pieces.back();
    }

    // What a camera ray through the world point (x, y) hits first; none for nothing.
    Engine::GameObject* UnderFinger(glm::vec3 world) const {
        Engine::RaycastHit hit;
        const glm::vec3 screen = m_camera->WorldToScreenPoint(world);
        if (!Engine::Physics::Raycast(m_camera->ScreenPointToRay(glm::vec2(screen)), hit)) return nullptr;
        return hit.gameObject;
    }
    // What a ray from the world point along +z hits first (the landing test of a held piece).
    static Engine::GameObject* Behind(glm::vec3 world) {
        Engine::RaycastHit hit;
        if (!Engine::Physics::Raycast(world, {0.0f, 0.0f, 1.0f}, hit)) return nullptr;
        return hit.gameObject;
    }
    glm::vec2 ScreenPoint(glm::vec3 world) const { return glm::vec2(m_camera->WorldToScreenPoint(world)); }

    Engine::Runtime rt;
    Engine::MaterialPtr on = std::make_shared<Engine::Material>("Unlit", "On");
    Engine::MaterialPtr off = std::make_shared<Engine::Material>("Unlit", "Off");
    std::deque<Piece> pieces;  // stable references

private:
    Engine::Camera* m_camera = nullptr;
    Engine::MeshPtr m_quad = Engine::MeshFactory::Plane({1.0f, 1.0f});
};

}  // namespace GameplayTesting
