/*
 * Builds the camera, light and table as objects in the given runtime, with the camera position and
 * table depth taken from LevelLayout. Build calls the three creators and returns plain pointers to
 * what they made; the struct neither owns nor destroys these objects. The creators can also be
 * called alone, with the caller's own material for the table.
 */
#include "gameplay/GameTable.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadows.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelMaterials.h"

Engine::Camera& GameTable::CreateCamera(Engine::Runtime& runtime) {
    Engine::GameObject& object = runtime.CreateGameObject("Main Camera");
    object.GetTransform().SetLocalPosition(LevelLayout::CameraPosition());
    auto& camera = object.AddComponent<Engine::Camera>();
    camera.SetFieldOfView(LevelLayout::kCameraFieldOfView);
    // Laid out for 9:16: a taller phone sees more table above and below, never less at the sides.
    camera.SetMinimumAspect(LevelLayout::kScreenAspect);
    camera.SetBackgroundColor(kBackground);
    return camera;
}

Engine::Light& GameTable::CreateLight(Engine::Runtime& runtime) {
    Engine::GameObject& object = runtime.CreateGameObject("Light");
    // The direction points right, down and along +z, so the light comes from above-left. It is
    // normalized because quatLookAtLH expects a unit vector.
    object.GetTransform().SetLocalRotation(
        glm::quatLookAtLH(glm::normalize(glm::vec3(0.35f, -0.55f, 1.0f)), glm::vec3(0.0f, 1.0f, 0.0f)));
    return object.AddComponent<Engine::Light>();
}

Engine::GameObject& GameTable::CreateTable(Engine::Runtime& runtime, const Engine::MaterialPtr& material) {
    Engine::GameObject& table = runtime.CreateGameObject("Table");
    table.GetTransform().SetLocalPosition({0.0f, 0.0f, LevelLayout::kTableZ});
    auto& renderer =
        table.AddComponent<Engine::MeshRenderer>(Engine::MeshFactory::Plane(kTableSize), material);
    // Table skins are tiles that repeat every kTableTile units, so a surface keeps its grain at
    // any table size.
    renderer.SetUvTransform({kTableSize.x / kTableTile, kTableSize.y / kTableTile, 0.0f, 0.0f});
    // The shadow plane is set on the runtime's module, not on the table, so it must get the same
    // kTableZ as the table's position or the shadows would part from the surface.
    auto& shadows = runtime.Module<Engine::ContactShadows>();
    shadows.SetPlaneZ(LevelLayout::kTableZ);
    shadows.SetRestDepth(LevelLayout::kShadowRestDepth);
    return table;
}

GameTable GameTable::Build(Engine::Runtime& runtime) {
    GameTable stage;
    stage.camera = &CreateCamera(runtime);
    stage.light = &CreateLight(runtime);
    stage.table = &CreateTable(runtime, runtime.Module<LevelMaterials>().Table());
    return stage;
}
