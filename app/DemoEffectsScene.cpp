/*
 * Builds a scene that plays itself: Build sets up the services, the table, a solved level and the
 * HUD, then hands the icon, counter, spawner and bubbles to an EffectsDirector. The director finds
 * the effect services before its first frame, then fires the confetti and launches gems from its
 * own clock in OnFrame. A flight reports back through a callback into Landed, which updates the
 * counter. The bindings must be in place before the director resolves them, and Setup must run
 * before the first frame.
 */
#include "DemoEffectsScene.h"

#include <string>
#include <vector>

#include "effects/CrystalGem.h"
#include "effects/framework/EffectInstaller.h"
#include "effects/framework/EffectManager.h"
#include "effects/framework/EffectPlayer.h"
#include "effects/framework/collect/CollectController.h"
#include "effects/framework/collect/CollectInstaller.h"
#include "engine/assets/Assets.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"
#include "engine/random/Random.h"
#include "engine/scene/SceneManager.h"
#include "engine/services/ServiceContainer.h"
#include "engine/time/Time.h"
#include "engine/tweens/Tweens.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/sprites/SpriteFactory.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/GameTable.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/PopItItem.h"

namespace {

using namespace Engine;
using Quillmont::Core::Effects::EffectManager;
using Quillmont::Core::Effects::EffectPlayer;
using Quillmont::Core::Effects::CollectEffect::CollectController;
using Quillmont::Core::Effects::CollectEffect::CollectTypeFly;

constexpr glm::vec4 kPlum{0.36f, 0.28f, 0.47f, 1.0f};
// Seeds both the label text and m_gems, so the first landing shows 1,281 and a full batch of
// twelve ends at 1,292.
constexpr int kStartGems = 1280;
constexpr int kBatch = 12;
constexpr float kBatchStart = 0.45f;    // seconds after the scene starts
constexpr float kBatchSpacing = 0.06f;  // between two gems
constexpr float kConfettiAt = 0.15f;
// How far in front of the bubble a gem starts, and how long the temporary ends of a flight live.
constexpr float kTowardsCamera = 0.25f;
constexpr float kFlightObjectsLife = 1.5f;

// Puts a comma before a digit when the digits from there to the end number a multiple of three: in
// 1280 that holds at index 1, giving 1,280. The i > 0 test keeps a comma off the front of 128.
std::string Grouped(int n) {
    std::string digits = std::to_string(n), out;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

Image& Picture(RectTransform& rect, SpriteId id, int px, const glm::vec4& color) {
    const SpriteInfo info = SpriteFactory::Shared().Get(id, px);
    auto& image = rect.GetGameObject().AddComponent<Image>();
    image.SetSprite(Sprite(info.texture, glm::vec4(0.0f), info.border));
    if (SpriteFactory::IsSliced(id)) image.SetType(Image::Type::Sliced);
    image.SetColor(color);
    image.SetRaycastTarget(false);
    return image;
}

Text& Label(RectTransform& rect, const std::string& text, float size) {
    auto& label = rect.GetGameObject().AddComponent<Text>();
    // Copies the bytes unchanged, so the text must already be UTF-8; that is why the level label
    // is given as byte escapes.
    label.SetText(std::u8string(text.begin(), text.end()));
    label.SetFontSize(size);
    label.SetColor(kPlum);
    label.SetBold(true);
    label.SetRaycastTarget(false);
    return label;
}

// Runs the show: the pulse at once, the confetti, then the batch of gems, each landing counted.
class EffectsDirector final : public Component {
public:
    // Keeps handles rather than the pointers it is given, so an object destroyed during the show
    // reads as null and its step is skipped. The order of the bubbles is the order in which gems
    // leave them.
    void Setup(RectTransform& gemIcon, Text& counter, Transform& spawner, std::vector<Transform*> bubbles) {
        m_gemIcon = &gemIcon;
        m_counter = &counter;
        m_spawner = &spawner;
        for (Transform* b : bubbles) m_bubbles.emplace_back(b);
    }

protected:
    void OnBeforeFirstFrame() override {
        auto& services = GetRuntime().Module<ServiceContainer>();
        m_effects = services.Resolve<EffectManager>();
        m_collect = services.Resolve<CollectController>();
        // As the bonus screens play it: under the icon, no offset, scaled to 300 on every axis.
        if (RectTransform* icon = m_gemIcon.Get(); icon && m_effects) {
            if (EffectPlayer* pulse = m_effects->PlayEffect("Pulse", &icon->GetTransform())) {
                pulse->GetTransform().SetLocalScale(glm::vec3(300.0f));
            }
        }
    }

    void OnFrame() override {
        m_time += Time::DeltaTime();
        if (!m_confetti && m_time >= kConfettiAt && m_effects && m_spawner) {
            // Set before playing, so an effect that fails to start is not tried again on the next
            // frame.
            m_confetti = true;
            // As the win does it: under the spawner, a metre towards the camera, turned 30 degrees.
            if (EffectPlayer* confetti = m_effects->PlayEffect("Confetti", m_spawner.Get(), {0, 0, -1})) {
                confetti->GetTransform().SetEulerAngles({0, 0, 30});
            }
        }
        // Gem n is due at 0.45 + 0.06 * n seconds, the last at 1.11. A loop rather than a single
        // test lets a long frame catch up: if the clock jumps from 0.40 to 0.60, gems 0, 1 and 2
        // leave together.
        while (m_launched < kBatch &&
               m_time >= kBatchStart + kBatchSpacing * static_cast<float>(m_launched)) {
            LaunchGem();
            // Counts the attempt even when LaunchGem gives up, so the loop ends after at most
            // kBatch passes.
            ++m_launched;
        }
    }

private:
    void LaunchGem() {
        if (!m_collect || !m_gemIcon || m_bubbles.empty()) return;
        // Wraps around when there are fewer bubbles than gems: with nine bubbles, the tenth gem
        // leaves from the first again. The empty check above keeps the modulo from dividing by
        // zero.
        Transform* bubble = m_bubbles[static_cast<std::size_t>(m_launched) % m_bubbles.size()].Get();
        if (!bubble) return;
        Runtime& rt = GetRuntime();
        GameObject& start = rt.CreateGameObject("Crystal Start");
        start.GetTransform().SetPosition(bubble->Position() - glm::vec3(0, 0, kTowardsCamera));
        GameObject& end = RectTransform::Create("Crystal End", *m_gemIcon).GetGameObject();
        // The callback may run after the director is gone, so it captures a handle and looks the
        // director up again on landing.
        Handle<EffectsDirector> self(this);
        m_collect->ResourceFlight(CollectTypeFly::WorldToUi, start.GetTransform(), end.GetTransform(), 1,
                                  nullptr, nullptr, [self](float landed) {
                                      if (EffectsDirector* d = self.Get(); d && landed > 0.0f) d->Landed();
                                  });
        // Destruction is delayed because the flight still uses both transforms after this call
        // returns; 1.5 seconds has to cover the whole flight.
        rt.Destroy(start, kFlightObjectsLife);
        rt.Destroy(end, kFlightObjectsLife);
    }

    void Landed() {
        ++m_gems;
        if (Text* counter = m_counter.Get()) {
            const std::string text = Grouped(m_gems);
            counter->SetText(std::u8string(text.begin(), text.end()));
        }
        if (RectTransform* icon = m_gemIcon.Get()) {
            // Snaps to 1.18 before easing back to 1. Gems leave 0.06 seconds apart and the tween
            // takes 0.25, so landings can overlap; starting from a fixed size keeps the pulses
            // from adding up.
            icon->GetTransform().SetLocalScale(glm::vec3(1.18f));
            Tweens::LocalScale(icon->GetTransform(), 1.0f, 0.25f).SetEase(Ease::OutBack);
        }
    }

    Handle<RectTransform> m_gemIcon;
    Handle<Transform> m_spawner;
    Handle<Text> m_counter;
    std::vector<Handle<Transform>> m_bubbles;
    EffectManager* m_effects = nullptr;
    CollectController* m_collect = nullptr;
    float m_time = 0.0f;
    bool m_confetti = false;
    int m_launched = 0;
    int m_gems = kStartGems;
};

void Build() {
    Runtime& rt = Runtime::Current();
    auto& services = rt.Module<ServiceContainer>();
    CrystalGem::RegisterTemplateType();
    // Bindings go in before the container is built, and the build is skipped when the runtime has
    // already done it.
    Quillmont::Core::Effects::CollectEffect::CollectInstaller::InstallBindings(services);
    Quillmont::Core::Effects::EffectInstaller::InstallBindings(services);
    if (!services.IsBuilt()) services.Build();

    GameTable::Build(rt);
    LevelTemplates::EnsureRegistered(DemoEffectsScene::kLevelPath);
    std::vector<Transform*> bubbles;
    GameObject& spawner = rt.CreateGameObject("EffectsSpawner");
    spawner.GetTransform().SetPosition({0, 0.2f, 0});
    // Without a template the scene still runs: bubbles stays empty, so LaunchGem returns at once,
    // while the HUD, pulse and confetti do not depend on the level.
    if (auto tmpl = Assets::LoadTemplate(DemoEffectsScene::kLevelPath)) {
        GameObject& level = rt.Instantiate(*tmpl, nullptr, true);
        for (ContainerPopIt* piece : level.GetComponentsInChildren<ContainerPopIt>()) {
            Transform& t = piece->GetTransform();
            t.SetPosition(piece->FinishPosition());
            t.SetLocalEulerAngles(glm::vec3(0.0f));
            t.SetLocalScale(glm::vec3(1.0f));
        }
        for (PopItItem* bubble : level.GetComponentsInChildren<PopItItem>())
            bubbles.push_back(&bubble->GetTransform());
    } else {
        Log::Error(std::string("Demo: no level template at ") + DemoEffectsScene::kLevelPath);
    }
    // Spread the batch over the toy rather than along one row.
    Random::InitState(5);
    // Fisher-Yates shuffle from the back. Each pick must lie in 0 to i - 1, so this counts on
    // Range leaving out its upper bound; the fixed seed makes the order repeatable.
    for (std::size_t i = bubbles.size(); i > 1; --i) {
        std::swap(bubbles[i - 1], bubbles[static_cast<std::size_t>(Random::Range(0, static_cast<int>(i)))]);
    }

    // The HUD: the level on the left, the crystal counter on the right.
    auto& hud = rt.CreateGameObject("Hud").AddComponent<Canvas>();
    hud.SetMatchWidthOrHeight(0.5f);
    RectTransform& root = hud.GetRectTransform();
    auto& bar = RectTransform::Create("Top Bar", root);
    bar.SetAnchors({0, 1}, {1, 1});
    bar.SetPivot({0.5f, 1});
    bar.SetSizeDelta({0, 150});
    bar.SetAnchoredPosition({0, -70});
    auto& level = RectTransform::Create("Level", bar);
    // Measured from their centres, both pills stand 40 units in from their side of the bar: 190 -
    // 150 here and 200 - 160 for the gem pill.
    level.SetPointAnchored({0, 0.5f}, {300, 104}, {190, 0});
    Picture(level, SpriteId::Pill, 104, {1, 1, 1, 0.92f});
    auto& levelLabel = RectTransform::Create("Label", level);
    levelLabel.SetStretched();
    Label(levelLabel, "\xe5\x85\xb3\xe5\x8d\xa1 5", 50);  // 关卡 5
    auto& gems = RectTransform::Create("Gems", bar);
    gems.SetPointAnchored({1, 0.5f}, {320, 104}, {-200, 0});
    Picture(gems, SpriteId::Pill, 104, {1, 1, 1, 0.92f});
    auto& gem = RectTransform::Create("Gem", gems);
    gem.SetPointAnchored({0.5f, 0.5f}, {130, 130}, {-130, 4});
    Picture(gem, SpriteId::GemGold, 130, glm::vec4(1.0f));
    auto& count = RectTransform::Create("Gem Count", gems);
    count.SetPointAnchored({0.5f, 0.5f}, {200, 104}, {40, 0});
    Text& counter = Label(count, Grouped(kStartGems), 50);

    rt.CreateGameObject("Director")
        .AddComponent<EffectsDirector>()
        .Setup(gem, counter, spawner.GetTransform(), bubbles);
}

}  // namespace

void DemoEffectsScene::Register() {
    SceneManager::Register(kName, [](Scene&) { Build(); });
}
