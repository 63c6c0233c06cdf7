/*
 * Boots the game from its loading scene and inspects the game scene that results. A level number
 * is stored, the scenes are registered and the runtime is stepped until GameManager exists; then
 * camera, table, level and sound are compared with the layout constants, the shared materials and
 * the level asset. The stored level and the log capture must both be in place before the boot,
 * which reads the one and writes to the other.
 */
#include "boot/BootScenes.h"

#include <gtest/gtest.h>

#include "boot/GameManager.h"
#include "boot/InitHelper.h"
#include "core/PlayerData.h"
#include "core/ScopedStoreKeys.h"
#include "engine/assets/Assets.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/HeadlessAudioBackend.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/render/ContactShadows.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/SceneManager.h"
#include "engine/store/Store.h"
#include "gameplay/CameraManager.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelManager.h"
#include "gameplay/LevelMaterials.h"
#include "platform/AudioManager.h"

namespace {

// Boots from the loading scene with a stored level and looks at the table the player sees.
TEST(BootScenesTest, TheGameSceneLaysTheStoredLevelOnTheLitTable) {
    Engine::Runtime rt;
    // Declared after the runtime and therefore destroyed before it, while the runtime still
    // exists.
    CoreTesting::ScopedStoreKeys keys{PlayerData::CONST_PLAYER_LEVEL};
    Engine::Store::Get().SetInt(PlayerData::CONST_PLAYER_LEVEL, 4);
    Engine::LogCapture log;
    Game::BootScenes::Register();
    Quillmont::Core::InitHelper::Init();
    rt.Scenes().LoadSceneAsync(Game::BootScenes::kLoading);
    // The load is asynchronous, so frames are stepped until the manager appears. The cap of 600
    // frames, ten seconds of game time, turns a boot that never finishes into a failed check
    // instead of a hang.
    for (int i = 0; i < 600 && !GameManager::Instance(); ++i) rt.Step(1 / 60.f);
    // The manager starts its level on the first frame after its creation, so one more step is
    // needed.
    rt.Step(1 / 60.f);
    ASSERT_EQ(rt.Scenes().ActiveScene().Name(), Game::BootScenes::kGame);

    Engine::Camera* camera = Engine::Camera::Main();
    ASSERT_NE(camera, nullptr);
    EXPECT_EQ(camera->GetTransform().Position(), LevelLayout::CameraPosition());
    // The dot product of two unit vectors is 1 only when they point the same way, so the camera
    // must look along +z; the tolerance absorbs rounding.
    EXPECT_NEAR(glm::dot(camera->GetTransform().Forward(), glm::vec3(0, 0, 1)), 1.0f, 1e-5f);
    EXPECT_FLOAT_EQ(camera->FieldOfView(), LevelLayout::kCameraFieldOfView);
    ASSERT_NE(CameraManager::Instance(), nullptr);
    EXPECT_EQ(CameraManager::Instance()->GetCamera(), camera);

    Engine::GameObject* table = rt.Find("Table");
    ASSERT_NE(table, nullptr);
    EXPECT_FLOAT_EQ(table->GetTransform().Position().z, LevelLayout::kTableZ);
    EXPECT_EQ(table->GetComponent<Engine::MeshRenderer>()->SharedMaterial(), LevelMaterials::Get().Table());
    // Shadows drawn at another depth than the table would float off its surface.
    EXPECT_FLOAT_EQ(rt.Module<Engine::ContactShadows>().PlaneZ(), LevelLayout::kTableZ);

    LevelManager& manager = *rt.FindObjectOfType<LevelManager>();
    ASSERT_NE(GameManager::Instance(), nullptr);
    EXPECT_EQ(GameManager::Instance()->LevelManager(), &manager);
    EXPECT_EQ(manager.GetTransform().Position(), glm::vec3(0.0f));
    EXPECT_EQ(manager.GetTransform().Rotation(), glm::quat(1, 0, 0, 0));
    ASSERT_NE(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(manager.CurrentLevel()->GetGameObject().Name(),
              Engine::Assets::Load<LevelDescription>("levels/level4")->Name());
    // A level laid twice would still pass the name check above.
    EXPECT_EQ(rt.FindObjectsOfType<LevelController>().size(), 1u);

    // The game is heard: the sound player is there and the music loop started with it.
    ASSERT_NE(AudioManager::Instance(), nullptr);
    // One looping sound among those the headless backend noted counts as the music.
    bool music = false;
    for (const auto& play : Engine::AudioSystem::Get().Headless()->Played()) music |= play.loop;
    EXPECT_TRUE(music);
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
