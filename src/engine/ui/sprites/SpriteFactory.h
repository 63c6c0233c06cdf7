#pragma once

#include <cstddef>
#include <filesystem>
#include <glm/glm.hpp>
#include <map>
#include <span>
#include <string_view>
#include <utility>

#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"

namespace Engine {

// The UI's stock shapes. "Tinted" ones are white with neutral grey shading (bottom edges,
// insets), made to be multiplied by the UI's colour; "coloured" ones carry their own palette
// and are meant to be drawn untinted (white tint).
enum class SpriteId {
    Panel,          // sliced, tinted: big rounded rectangle, darker bottom edge, soft shadow
    Button,         // sliced, tinted: rounded rectangle with a pressable bottom edge
    Pill,           // sliced, tinted: fully rounded ends, for counters
    Circle,         // tinted: a plain disc
    IconButton,     // tinted: round button base with a bottom edge and a soft shine
    Star,           // tinted: rounded five-point star
    Cross,          // tinted: close mark
    Lock,           // tinted: padlock with a keyhole cut out
    GemGold,        // coloured: faceted crystal in gold
    GemCyan,        // coloured: faceted crystal in cyan
    VideoCamera,    // tinted: film camera, the advert icon
    Spinner,        // tinted: round-capped arc whose tail fades
    Gear,           // tinted: settings cog
    SpeakerOn,      // tinted: speaker with two sound waves
    SpeakerOff,     // tinted: speaker with a cross
    Vibration,      // tinted: phone between zigzag shake marks
    Shield,         // tinted: shield with a tick cut out (privacy and consent)
    Hand,           // coloured: white pointing hand with a dark outline (tutorial pointer)
    Badge,          // tinted: scalloped burst for "new" and ticks
    Check,          // tinted: tick mark
    TabFrame,       // sliced, tinted: rounded top corners, square-ish bottom
    CellFrame,      // sliced, tinted: rounded card with an inner outline
    ProgressTrack,  // sliced, tinted: sunken pill groove
    ProgressFill,   // sliced, tinted: raised pill with a shine
    Confetti,       // tinted: small rounded paper strip
    Glow,           // tinted: radial soft glow, opaque in the middle and fading to nothing
};

// A built sprite. `border` is the nine-slice border in texture pixels (left, bottom, right,
// top; bottom is the texture's first rows), zero for sprites that are not sliced. Borders
// include the corner radius, the bottom edge and the shadow margin, so the middle rows and
// columns are uniform and stretch cleanly.
struct SpriteInfo {
    TexturePtr texture;
    glm::vec4 border{0.0f};
};

// Builds the stock sprites from distance functions at any pixel size, and keeps them by
// (id, size) so every image asking for the same one shares one texture. Usable on its own or
// as a runtime module.
class SpriteFactory final : public RuntimeModule {
public:
    static constexpr int kMinSize = 8;
    static constexpr int kMaxSize = 1024;

    SpriteFactory() = default;
    explicit SpriteFactory(Runtime&) {}

    static SpriteFactory& Shared() { return Runtime::Current().Module<SpriteFactory>(); }

    // The sprite `id` whose texture is `sizePx` pixels high (icons are square; sliced sprites
    // are square too, and `sizePx` is the height they draw best at one to one). Sizes outside
    // [kMinSize, kMaxSize] are clamped, with a warning.
    SpriteInfo Get(SpriteId id, int sizePx);
    // The same without the cache.
    static SpriteInfo Build(SpriteId id, int sizePx);

    static std::span<const SpriteId> All();
    static std::string_view Name(SpriteId id);
    static bool IsSliced(SpriteId id);
    // False for sprites with their own colours (the gems and the hand).
    static bool IsTinted(SpriteId id);

    std::size_t Size() const { return m_cache.size(); }
    void Clear() { m_cache.clear(); }

    // One PNG with every sprite, for looking at: each raw on a dark tile and tinted on a light
    // one, the sliced ones stretched, and a small sample of them put together. False (and an
    // error logged) when the file cannot be written.
    bool WriteContactSheet(const std::filesystem::path& path, int cellPx = 96);

private:
    std::map<std::pair<SpriteId, int>, SpriteInfo> m_cache;
};

}  // namespace Engine
