#include "gameplay/LevelMaterials.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/render/Texture.h"

namespace {

std::uint8_t Byte(float v) {
    return static_cast<std::uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f);
}

// Six saturated bands from the bottom of the texture (v = 0) to the top, softly blended.
Engine::TexturePtr RainbowSkin() {
    const glm::vec3 bands[] = {{0.98f, 0.36f, 0.42f}, {1.0f, 0.62f, 0.25f}, {1.0f, 0.86f, 0.3f},
                               {0.45f, 0.85f, 0.45f}, {0.3f, 0.68f, 0.98f}, {0.62f, 0.45f, 0.95f}};
    constexpr int kWidth = 8, kHeight = 192, kBands = 6;
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth * kHeight * 4));
    for (int y = 0; y < kHeight; ++y) {
        const float f = (static_cast<float>(y) + 0.5f) / kHeight * kBands;
        const int i = std::min(static_cast<int>(f), kBands - 1);
        const float frac = f - static_cast<float>(i);
        glm::vec3 c = bands[i];
        if (frac > 0.88f && i + 1 < kBands) c += (bands[i + 1] - c) * ((frac - 0.88f) / 0.12f * 0.5f);
        if (frac < 0.12f && i > 0) c += (bands[i - 1] - c) * ((0.12f - frac) / 0.12f * 0.5f);
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t o = static_cast<std::size_t>((y * kWidth + x) * 4);
            px[o] = Byte(c.r), px[o + 1] = Byte(c.g), px[o + 2] = Byte(c.b), px[o + 3] = 255;
        }
    }
    return std::make_shared<Engine::Texture>(kWidth, kHeight, std::move(px), "Rainbow");
}

// Across a zone's band, from its inner edge (v = 0) to its outer one: the line, soft-edged, and
// for the glow a halo fading out beyond it. The glow is white, so the material's colour tints it.
// The resting outline is a soft dark groove with a faint light lip outside it, so it reads on a
// pale table and on a dark one alike without shouting.
Engine::TexturePtr ZoneBand(bool glow) {
    constexpr int kWidth = 4, kHeight = 64;
    const float line =
        LevelMaterials::kZoneLineWidth / (LevelMaterials::kZoneLineWidth + LevelMaterials::kZoneGlowWidth);
    const float edge = 1.5f / kHeight;  // the line's soft edge, so it needs no multisampling
    const glm::vec3 groove{0.30f, 0.22f, 0.27f};
    std::vector<std::uint8_t> px(static_cast<std::size_t>(kWidth * kHeight * 4), 255);
    for (int y = 0; y < kHeight; ++y) {
        const float v = (static_cast<float>(y) + 0.5f) / kHeight;
        float a = std::clamp((line - v) / edge + 0.5f, 0.0f, 1.0f) * std::clamp(v / edge + 0.5f, 0.0f, 1.0f);
        glm::vec3 c{1.0f};
        if (glow && v > line) {
            const float t = 1.0f - (v - line) / (1.0f - line);
            a = std::max(a, 0.9f * t * std::sqrt(t));
        } else if (!glow) {
            const float lip = std::clamp(1.0f - (v - line) / (1.2f * line), 0.0f, 1.0f);
            if (a > 0.0f) {
                c = groove;
                a *= 0.45f;
            } else {
                a = 0.45f * lip * lip;
            }
        }
        for (int x = 0; x < kWidth; ++x) {
            const std::size_t o = static_cast<std::size_t>((y * kWidth + x) * 4);
            px[o] = Byte(c.r), px[o + 1] = Byte(c.g), px[o + 2] = Byte(c.b), px[o + 3] = Byte(a);
        }
    }
    return std::make_shared<Engine::Texture>(kWidth, kHeight, std::move(px), glow ? "ZoneGlow" : "ZoneLine");
}

}  // namespace

LevelMaterials::LevelMaterials(Engine::Runtime&) {
    m_popIt = std::make_shared<Engine::Material>("Lit", "PopIt");
    m_popIt->SetTexture(Engine::Material::kBaseMap, RainbowSkin());
    // Popped domes are seen from inside, and a turned-over toy from its back.
    m_popIt->SetDoubleSided(true);
    // A broad, soft highlight reads as silicone; a tight bright one as glass.
    m_popIt->SetFloat("_Gloss", 22.0f);
    m_popIt->SetFloat("_Specular", 0.34f);
    m_popIt->SetFloat("_Rim", 0.2f);

    m_table = std::make_shared<Engine::Material>("Lit", "Table");
    m_table->SetTexture(Engine::Material::kBaseMap, Engine::Texture::Solid(236, 214, 188));
    m_table->SetFloat("_Specular", 0.05f);
    m_table->SetFloat("_Rim", 0.0f);

    m_zoneOff = std::make_shared<Engine::Material>("Unlit", "ZoneOff");
    m_zoneOff->SetColor({1.0f, 1.0f, 1.0f, 1.0f});
    m_zoneOff->SetTexture(Engine::Material::kBaseMap, ZoneBand(false));
    m_zoneOff->SetTransparent(true);
    // Warm gold, so "this is the place" reads at a glance on the cream table.
    m_zoneOn = std::make_shared<Engine::Material>("Unlit", "ZoneOn");
    m_zoneOn->SetColor({1.0f, 0.76f, 0.28f, 1.0f});
    m_zoneOn->SetTexture(Engine::Material::kBaseMap, ZoneBand(true));
    m_zoneOn->SetTransparent(true);
}

Engine::MaterialPtr LevelMaterials::Shared(const std::string& name) {
    if (name == "PopIt") return Get().PopIt();
    if (name == "Table") return Get().Table();
    return nullptr;
}
