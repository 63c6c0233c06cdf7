#include "boot/BootScenes.h"
#include "screens/BonusLevelPanelScene.h"
#include "screens/CustomizePanelScene.h"
#include "screens/RateUsPanelScene.h"
#include "screens/ShopPanelScene.h"
#include "screens/SingleRewardPanelScene.h"

#include <glm/glm.hpp>

#include "boot/GameManager.h"
#include "boot/LoadingManager.h"
#include "core/CoreInstaller.h"
#include "effects/BonusLevelEffects.h"
#include "effects/CoinManager.h"
#include "effects/CrystalGem.h"
#include "effects/EffectsSpawner.h"
#include "effects/UIGradient.h"
#include "effects/framework/EffectInstaller.h"
#include "effects/framework/collect/CollectInstaller.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/sprites/SpriteFactory.h"
#include "gameplay/CameraManager.h"
#include "gameplay/GameTable.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PlayerController.h"
#include "gameplay/tutorial/TutorialController.h"
#include "platform/AudioManager.h"
#include "platform/OrvOverlayBuilder.h"
#include "platform/PlatformInstaller.h"
#include "screens/GamePanelLayout.h"
#include "screens/GameUiManager.h"
#include "screens/SettlePanelLayout.h"
#include "ui/UiInstaller.h"
#include "ui/UiManager.h"

namespace Game {

namespace {

const glm::vec4 kBackground{1.0f, 0.89f, 0.92f, 1.0f};   // soft pink
const glm::vec4 kTitleColor{0.55f, 0.36f, 0.75f, 1.0f};  // lavender
const glm::vec4 kTitleShadow{1.0f, 1.0f, 1.0f, 0.8f};
const glm::vec4 kTrackColor{0.86f, 0.80f, 0.95f, 1.0f};
const glm::vec4 kFillColor{0.55f, 0.85f, 0.78f, 1.0f};  // mint

constexpr int kBarSpritePixels = 64;

Engine::Image& SlicedImage(Engine::RectTransform& rect, Engine::SpriteId id, const glm::vec4& color) {
    auto& image = rect.GetGameObject().AddComponent<Engine::Image>();
    const Engine::SpriteInfo info = Engine::SpriteFactory::Shared().Get(id, kBarSpritePixels);
    Engine::Sprite sprite(info.texture, glm::vec4(0.0f), info.border);
    // Drawn at half size, so the rounded ends suit a bar about 56 units high.
    sprite.pixelsPerUnit = 2.0f;
    image.SetSprite(sprite);
    image.SetType(Engine::Image::Type::Sliced);
    image.SetColor(color);
    return image;
}

// Pastel background, the game's name in the upper third and a rounded bar below it.
void BuildLoadingScene(Engine::Scene&) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    // The ad and analytics gate is there from the loading screen on, which sends its first event.
    auto& services = runtime.Module<Engine::ServiceContainer>();
    PlatformInstaller::InstallSdkBindings(services);
    services.Build();
    Engine::GameObject& root = runtime.CreateGameObject("LoadingManager");
    auto& canvas = root.AddComponent<Engine::Canvas>();
    canvas.SetReferenceResolution({1080.0f, 1920.0f});
    canvas.SetMatchWidthOrHeight(0.5f);
    root.AddComponent<Engine::CanvasGroup>();  // faded out once the game is underneath
    Engine::RectTransform& canvasRect = canvas.GetRectTransform();

    auto& background = Engine::RectTransform::Create("Background", canvasRect);
    background.SetStretched();
    background.GetGameObject().AddComponent<Engine::Image>().SetColor(kBackground);

    auto& titleRect = Engine::RectTransform::Create("Title", canvasRect);
    titleRect.SetPointAnchored({0.5f, 0.62f}, {900.0f, 220.0f});
    auto& title = titleRect.GetGameObject().AddComponent<Engine::Text>();
    title.SetText(BootScenes::kTitle);
    title.SetFontSize(150.0f);
    title.SetBold(true);
    title.SetColor(kTitleColor);
    title.SetShadow(kTitleShadow, {0.0f, -6.0f});

    auto& barRect = Engine::RectTransform::Create("LoadingBar", canvasRect);
    barRect.SetPointAnchored({0.5f, 0.3f}, {720.0f, 56.0f});
    SlicedImage(barRect, Engine::SpriteId::ProgressTrack, kTrackColor);
    auto& fillArea = Engine::RectTransform::Create("Fill Area", barRect);
    fillArea.SetStretched({-6.0f, -6.0f}, {-6.0f, -6.0f});
    auto& fill = Engine::RectTransform::Create("Fill", fillArea);
    fill.SetStretched();
    SlicedImage(fill, Engine::SpriteId::ProgressFill, kFillColor);

    auto& bar = barRect.GetGameObject().AddComponent<Engine::Slider>();
    bar.SetInteractable(false);
    bar.SetRange(0.0f, 1.0f);
    bar.SetFillRect(&fill);
    bar.SetValueWithoutNotify(0.0f);

    root.AddComponent<LoadingManager>().SetLoadingBar(&bar);
}

// The shared services of the game scene, bound once per container; panel scenes loaded later are
// injected from the same container.
void InstallGameServices(Engine::ServiceContainer& container) {
    if (!container.IsBound<Quillmont::Core::Ui::UiManager>()) GameUiManager::Bind(container);
    Quillmont::Core::CoreInstaller::InstallBindings(container);
    PlatformInstaller::InstallBindings(container);
    // The crystal gems that fly off the table, and the named effects.
    CrystalGem::RegisterTemplateType();
    Quillmont::Core::Effects::CollectEffect::CollectInstaller::InstallBindings(container);
    Quillmont::Core::Effects::EffectInstaller::InstallBindings(container);
    CoinManager::Bind(container);
    container.Build();
    container.AttachToScenes();
}

// The first level's lesson in the two gestures, over the table and under the HUD; it puts itself
// away when it is not due.
void BuildTutorial(Engine::Runtime& runtime, LevelManager& levelManager) {
    using Tutorial::TutorialController;
    TutorialController::RegisterTemplateTypes();
    std::shared_ptr<const Engine::Template> tutorial =
        Engine::Assets::LoadTemplate(TutorialController::kTemplatePath);
    if (!tutorial) {
        Engine::Log::Error(std::string("Game: the template \"") + TutorialController::kTemplatePath +
                           "\" could not be loaded; no tutorial on the first level");
        return;
    }
    Engine::GameObject& root = runtime.Instantiate(*tutorial);
    if (auto* controller = root.GetComponentInChildren<TutorialController>(true))
        controller->SetLevelManager(&levelManager);
}

// The table stage, the level manager at the identity placement (levels keep the placement they
// were authored at) and the game root, which builds the first level before its first frame.
void BuildGameScene(Engine::Scene&) {
    Engine::Runtime& runtime = Engine::Runtime::Current();
    InstallGameServices(runtime.Module<Engine::ServiceContainer>());
    // The camera zooms between the puzzle and the pop phase.
    GameTable table = GameTable::Build(runtime);
    table.camera->GetGameObject().AddComponent<CameraManager>();
    // A bonus level's look: the table gives way to the offer's gradient behind the toy, the offer's
    // effects play.
    auto& bonusLook = runtime.CreateGameObject("Bonus Level Effects");
    auto& backdrop = runtime.CreateGameObject("Backdrop Gradient");
    backdrop.GetTransform().SetParent(&bonusLook.GetTransform());
    auto& gradient = backdrop.AddComponent<UIGradient>();
    backdrop.SetActive(false);
    bonusLook.AddComponent<BonusLevelEffects>().Setup(table.table, &gradient);
    runtime.CreateGameObject("PlayerController").AddComponent<PlayerController>();
    // The publisher overlay over every screen: advert rectangles, the toast and the exit pop-up.
    OrvOverlayBuilder::Instantiate(runtime);
    auto& levelManager = runtime.CreateGameObject("LevelManager").AddComponent<LevelManager>();
    runtime.CreateGameObject("GameManager").AddComponent<GameManager>().SetLevelManager(&levelManager);
    BuildTutorial(runtime, levelManager);
    // The win's fly-away takes the level on the table.
    if (auto* spawner = runtime.Module<Engine::ServiceContainer>().TryResolve<EffectsSpawner>())
        spawner->SetLevelManager(&levelManager);
}

}  // namespace

void BootScenes::Register() {
    Engine::SceneManager::Register(kLoading, BuildLoadingScene);
    Engine::SceneManager::Register(kGame, BuildGameScene);
    CustomizePanelScene::Register();
    SingleRewardPanelScene::Register();
    RateUsPanelScene::Register();
    ShopPanelScene::Register();
    BonusLevelPanelScene::Register();
    GamePanelLayout::Register();
    SettlePanelLayout::Register();
}

}  // namespace Game
