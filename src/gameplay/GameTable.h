#pragma once

#include <glm/glm.hpp>

#include "engine/render/Material.h"

namespace Engine {
class Camera;
class GameObject;
class Light;
class Runtime;
}  // namespace Engine

// The stage every level is played on: the main camera of the table layout, the key light and the
// table plane that catches the contact shadows. The game scene and the demo scenes share it, so a
// level looks the same wherever it is laid out.
struct GameTable {
    // A warm off-white behind the table's edges.
    static constexpr glm::vec4 kBackground{0.97f, 0.94f, 0.89f, 1.0f};
    // The table plane's width and height.
    static constexpr glm::vec2 kTableSize{16.0f, 24.0f};
    // World units one repeat of a table skin covers.
    static constexpr float kTableTile = 4.0f;

    Engine::Camera* camera = nullptr;
    Engine::Light* light = nullptr;
    Engine::GameObject* table = nullptr;

    // "Main Camera" at the layout's camera position, looking along +z with its field of view.
    static Engine::Camera& CreateCamera(Engine::Runtime& runtime);
    // From above-left, towards the table.
    static Engine::Light& CreateLight(Engine::Runtime& runtime);
    // The plane at the table depth drawn with `material`, with the contact shadows falling on it.
    static Engine::GameObject& CreateTable(Engine::Runtime& runtime, const Engine::MaterialPtr& material);

    // All three, the table with the levels' shared table material.
    static GameTable Build(Engine::Runtime& runtime);
};
