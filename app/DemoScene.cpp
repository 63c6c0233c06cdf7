/*
 * Registers one scene that is built in one of two ways when it loads: a sample toy made in code,
 * or a level laid out from its template. For the sample, Demo paints the textures pixel by pixel,
 * cuts plates with holes and seats a shared dome mesh in them, with one material for plates and
 * domes. UVs come from a piece's home in the whole toy, so the skin runs on from piece to piece.
 * BuildLevel instantiates the template and moves its pieces when a solved level is asked for.
 */
#include "DemoScene.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ShadowCaster.h"
#include "engine/scene/SceneManager.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/GameTable.h"
#include "gameplay/LevelTemplates.h"

namespace {

using namespace Engine;

constexpr float kToySize = 4.6f;
const glm::vec2 kToyCenter{0.0f, 1.4f};

glm::vec3 Mix(glm::vec3 a, glm::vec3 b, float t) {
    return a + (b - a) * t;
}

// Clamps, scales to 0-255 and rounds to the nearest step: 0.5 gives 128, and 1.0 gives 255.5,
// which the cast cuts to 255.
std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Saturated rainbow bands running across the toy, blended softly at their borders.
TexturePtr RainbowSkin() {
    const glm::vec3 bands[] = {{0.98f, 0.36f, 0.42f}, {1.0f, 0.62f, 0.25f}, {1.0f, 0.86f, 0.3f},
                               {0.45f, 0.85f, 0.45f}, {0.3f, 0.68f, 0.98f}, {0.62f, 0.45f, 0.95f}};
    const int w = 16, h = 256, n = 6;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    for (int y = 0; y < h; ++y) {
        // Samples at the row's centre, so f runs from about 0.01 to 5.99; its whole part picks the
        // band and the rest is the place within it.
        float f = (static_cast<float>(y) + 0.5f) / h * n;
        int i = std::min(static_cast<int>(f), n - 1);
        float frac = f - static_cast<float>(i);
        glm::vec3 c = bands[i];
        // Near a border the neighbour's share rises to one half, and the band across it does the
        // same from its side, so both meet at an equal mix. At frac 0.925 the share is 0.25.
        if (frac > 0.85f && i + 1 < n) c = Mix(c, bands[i + 1], (frac - 0.85f) / 0.15f * 0.5f);
        if (frac < 0.15f && i > 0) c = Mix(c, bands[i - 1], (0.15f - frac) / 0.15f * 0.5f);
        for (int x = 0; x < w; ++x) {
            std::size_t o = static_cast<std::size_t>((y * w + x) * 4);
            px[o] = Byte(c.r), px[o + 1] = Byte(c.g), px[o + 2] = Byte(c.b), px[o + 3] = 255;
        }
    }
    return std::make_shared<Texture>(w, h, std::move(px), "rainbow");
}

// Warm, low-contrast wood: soft grain lines with a slow wobble.
TexturePtr WoodTable() {
    const int w = 256, h = 256;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(w * h * 4));
    const glm::vec3 light{0.87f, 0.74f, 0.6f}, dark{0.8f, 0.65f, 0.5f};
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            float fx = static_cast<float>(x) / w, fy = static_cast<float>(y) / h;
            // Nine stripes across the width, bent by a slow wave of up to 0.35 of a stripe that
            // runs twice over the height, plus a fine ripple.
            float grain = std::sin(
                (fx * 9.0f + std::sin(fy * 6.28f * 2.0f) * 0.35f + std::sin(fy * 40.0f) * 0.02f) * 6.28f);
            float t = 0.5f + 0.5f * grain;
            glm::vec3 c = Mix(light, dark, t * t * 0.8f);
            std::size_t o = static_cast<std::size_t>((y * w + x) * 4);
            px[o] = Byte(c.r), px[o + 1] = Byte(c.g), px[o + 2] = Byte(c.b), px[o + 3] = 255;
        }
    }
    auto t = std::make_shared<Texture>(w, h, std::move(px), "wood");
    t->SetRepeat(true);
    return t;
}

struct Demo {
    Runtime& rt = Runtime::Current();
    MaterialPtr popIt;
    // Bubbles sit in holes through the plate: each dome has its hole's radius and point count and
    // no skirt, and is seated on the top of its hole's bore, so popped (mirrored into the plate)
    // it is a bowl inside the hole, short of the back.
    static constexpr float kThickness = 0.2f, kBevel = 0.06f, kBubbleRadius = 0.27f, kBubblePitch = 0.68f;
    static constexpr int kBevelSegments = 3, kBubbleSegments = 24;
    // Must stay declared before dome: members are initialised in order of declaration, and the
    // dome's height depends on this depth.
    const float seat = MeshFactory::HoleSeatDepth(kThickness, kBevel, kBevelSegments, kBubbleRadius);
    MeshPtr dome =
        MeshFactory::Dome(kBubbleRadius, std::min(0.16f, MeshFactory::MaxPoppedDomeHeight(kThickness, seat)),
                          kBubbleSegments, 5, 0.0f);

    void Build() {
        GameTable::CreateCamera(rt);
        GameTable::CreateLight(rt);

        auto table = std::make_shared<Material>("Lit", "Table");
        table->SetTexture(Material::kBaseMap, WoodTable());
        table->SetFloat("_Specular", 0.05f);
        table->SetFloat("_Rim", 0.0f);
        GameTable::CreateTable(rt, table);

        popIt = std::make_shared<Material>("Lit", "PopIt");
        popIt->SetTexture(Material::kBaseMap, RainbowSkin());
        // A popped dome is mirrored in z and shows its hollow side, so back faces must be drawn
        // too.
        popIt->SetDoubleSided(true);
        popIt->SetFloat("_Gloss", 40.0f);
        popIt->SetFloat("_Specular", 0.45f);

        // A rounded square toy cut in four; three pieces sit in place, one lies loose below.
        const float half = kToySize * 0.25f, gap = 0.03f;
        // half is a quarter of the toy, 1.15, the distance from its centre to a piece's centre on
        // each axis. Piece 3 belongs at (1.15, 0.25) but is placed elsewhere, turned and shrunk,
        // with a zone marking its home.
        const glm::vec2 offsets[] = {{-half, half}, {half, half}, {-half, -half}, {half, -half}};
        for (int i = 0; i < 4; ++i) {
            glm::vec2 home = kToyCenter + offsets[i];
            bool loose = i == 3;
            glm::vec3 pos = loose ? glm::vec3(1.2f, -3.6f, -0.35f) : glm::vec3(home, 0.0f);
            Piece(i, home, pos, loose ? 18.0f : 0.0f, loose ? 0.75f : 1.0f, i == 0);
            // The same edge as a piece, 4.6 * 0.5 - 0.06 = 2.24, so this must change along with
            // size in Piece.
            if (loose) Zone(home, kToySize * 0.5f - gap * 2);
        }
    }

    void Zone(glm::vec2 at, float size) {
        auto line = std::make_shared<Material>("Unlit", "ZoneOn");
        line->SetColor({1.0f, 1.0f, 1.0f, 0.9f});
        line->SetTransparent(true);
        auto& go = rt.CreateGameObject("Zone");
        go.GetTransform().SetLocalPosition({at, 0.18f});
        go.AddComponent<MeshRenderer>(
            MeshFactory::ZoneCell(Outline2D::RoundedRectangle({size, size}, 0.35f, 6), 0.08f), line);
    }

    // Centres a three by three grid on the piece: index 0 gives -0.68, 1 gives 0 and 2 gives 0.68.
    // The holes and the domes both take their places from here, so they stay aligned.
    static glm::vec2 BubbleAt(int x, int y) {
        return {static_cast<float>(x - 1) * kBubblePitch, static_cast<float>(y - 1) * kBubblePitch};
    }

    void Piece(int index, glm::vec2 home, glm::vec3 pos, float angle, float scale, bool popped) {
        const float size = kToySize * 0.5f - 0.06f;
        UvMapping uv;
        uv.worldMin = kToyCenter - glm::vec2(kToySize * 0.5f);
        uv.worldMax = kToyCenter + glm::vec2(kToySize * 0.5f);
        // Uses home rather than pos, so the loose piece keeps the part of the rainbow it has in
        // the solved toy.
        uv.worldOffset = home;
        std::vector<PlateHole> holes;
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) holes.push_back({BubbleAt(x, y), kBubbleRadius, kBubbleSegments});
        auto plate = MeshFactory::ExtrudedPlate(Outline2D::RoundedRectangle({size, size}, 0.38f, 6),
                                                kThickness, kBevel, kBevelSegments, uv, holes);

        auto& piece = rt.CreateGameObject("Piece" + std::to_string(index));
        piece.GetTransform().SetLocalPosition(pos);
        piece.GetTransform().SetLocalEulerAngles({0, 0, angle});
        piece.GetTransform().SetLocalScale(glm::vec3(scale));
        piece.AddComponent<MeshRenderer>(plate, popIt);

        // A soft shadow on the table; the lifted loose piece casts a larger, softer one.
        piece.AddComponent<ShadowCaster>();

        for (int y = 0; y < 3; ++y) {
            for (int x = 0; x < 3; ++x) {
                glm::vec2 local = BubbleAt(x, y);
                auto& b = rt.CreateGameObject("Bubble", &piece.GetTransform());
                b.GetTransform().SetLocalPosition({local, -0.5f * kThickness + seat});
                // A checkerboard: on the popped piece, the four corners and the middle are pushed
                // in.
                bool isPopped = popped && (x + y) % 2 == 0;
                b.GetTransform().SetLocalScale({1, 1, isPopped ? -1.0f : 1.0f});
                auto& r = b.AddComponent<MeshRenderer>(dome, popIt);
                glm::vec2 skin = uv.Map(local);
                // The dome's UVs span its diameter; take the skin right under it, as the plate does.
                float s = 2.0f * kBubbleRadius / kToySize;
                // s is the dome's share of the toy, 0.54 / 4.6, about 0.117. Taking off half of it
                // puts the dome's UV centre, 0.5, exactly on skin.
                r.SetUvTransform({s, s, skin.x - s * 0.5f, skin.y - s * 0.5f});
            }
        }
    }
};

// A real level as the player first sees it: the camera, light and table of the game's layout, and
// the level's template with its pieces scattered, or solved.
void BuildLevel(const std::string& path, bool solved) {
    Runtime& rt = Runtime::Current();
    GameTable::Build(rt);
    LevelTemplates::EnsureRegistered(path);
    auto tmpl = Assets::LoadTemplate(path);
    if (!tmpl) {
        Log::Error("Demo: no level template at " + path);
        return;
    }
    GameObject& level = rt.Instantiate(*tmpl, nullptr, true);
    if (!solved) return;
    for (ContainerPopIt* piece : level.GetComponentsInChildren<ContainerPopIt>()) {
        Transform& t = piece->GetTransform();
        t.SetPosition(piece->FinishPosition());
        t.SetLocalEulerAngles(glm::vec3(0.0f));
        t.SetLocalScale(glm::vec3(1.0f));
    }
}

}  // namespace

bool DemoScene::CanBuildLevel(const std::string& path) {
    LevelTemplates::EnsureRegistered(path);
    return Assets::LoadTemplate(path) != nullptr;
}

void DemoScene::Register(std::string levelPath, bool solved) {
    // The path is captured by value because the builder runs later, when the scene loads. An empty
    // path picks the sample toy, and solved then has no effect.
    SceneManager::Register(kName, [levelPath, solved](Scene&) {
        if (levelPath.empty()) {
            // Demo reads Runtime::Current() as it is constructed, so it has to be made here, at
            // load time, not in Register.
            Demo{}.Build();
            return;
        }
        BuildLevel(levelPath, solved);
    });
}
