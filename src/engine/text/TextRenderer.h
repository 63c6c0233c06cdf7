#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <tuple>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/text/FontLocator.h"
#include "engine/text/FontWeight.h"

typedef struct _TTF_Font TTF_Font;

namespace Engine {

// The font file and face text of one weight is drawn with.
struct FontFace {
    std::filesystem::path path;
    long index = 0;
    std::string family;
};

// Turns UTF-8 strings into textures for the UI: white glyphs with their coverage in alpha (the UI
// tints them), rows bottom to top like every texture. Textures are cached per string, size,
// weight, wrap width and outline (least recently used dropped first), and fonts opened once per
// weight, size and outline. Never throws: without a font or with a bad size the result is an
// empty texture and a logged message; bad UTF-8 draws U+FFFD, tabs draw as spaces and other
// control characters not at all. Cached textures are shared; do not change their pixels. Main
// thread only.
class TextRenderer final : public RuntimeModule {
public:
    static constexpr std::size_t kDefaultCacheLimit = 512;

    TextRenderer();
    explicit TextRenderer(Runtime&);
    ~TextRenderer() override;
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    static TextRenderer& Get() { return Runtime::Current().Module<TextRenderer>(); }

    // Where fonts come from. Any change to it takes effect on the next call, dropping the open
    // fonts and the cached textures.
    FontLocator& Fonts() { return m_locator; }

    // pixelSize is the em size in pixels. wrapWidth > 0 breaks lines to fit that many pixels
    // ("\n" always breaks). outlinePx > 0 gives only the stroke around the glyphs, outlinePx
    // bigger on every side: draw it behind the plain text, offset by (-outlinePx, -outlinePx).
    // Empty text, a bad size or no font give a 1x1 transparent texture.
    std::shared_ptr<Texture> Render(const std::string& utf8, int pixelSize,
                                    FontWeight weight = FontWeight::Regular, int wrapWidth = 0,
                                    int outlinePx = 0);
    // The size Render gives, in pixels; (0, 0) where Render gives the empty texture. Single
    // lines are measured without drawing.
    glm::ivec2 Measure(const std::string& utf8, int pixelSize, FontWeight weight = FontWeight::Regular,
                       int wrapWidth = 0, int outlinePx = 0);
    // Distance between baselines of wrapped lines; 0 without a font.
    int LineHeight(int pixelSize, FontWeight weight = FontWeight::Regular);

    // The face a weight resolves to (opening it on first call); none when no font is usable.
    std::optional<FontFace> Face(FontWeight weight);
    bool HasFont(FontWeight weight) { return Face(weight).has_value(); }

    void SetCacheLimit(std::size_t entries);
    std::size_t CacheLimit() const { return m_cacheLimit; }
    std::size_t CachedCount() const { return m_entries.size(); }
    void ClearCache();

private:
    struct Key {
        std::string text;
        int pixelSize;
        FontWeight weight;
        int wrapWidth;
        int outline;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& key) const;
    };
    struct Entry {
        Key key;
        std::shared_ptr<Texture> texture;
        bool empty;  // the stand-in for text that could not be drawn
    };
    struct FontCloser {
        void operator()(TTF_Font* font) const;
    };
    using FontPtr = std::unique_ptr<TTF_Font, FontCloser>;

    void SyncWithLocator();
    void DropFonts();
    TTF_Font* OpenFont(FontWeight weight, int pixelSize, int outline);
    std::optional<FontFace> ResolveFace(FontWeight weight);
    std::shared_ptr<Texture> Draw(const Key& key);
    Entry Lookup(Key key);
    void TrimCache();
    void WarnOnce(const std::string& text);

    FontLocator m_locator;
    std::uint64_t m_locatorRevision = 0;
    bool m_ttfReady = false;

    std::optional<FontFace> m_faces[2];
    bool m_resolved[2] = {false, false};
    std::map<std::tuple<FontWeight, int, int>, FontPtr> m_fonts;
    std::set<std::string> m_warned;

    std::list<Entry> m_entries;  // most recently used first
    std::unordered_map<Key, std::list<Entry>::iterator, KeyHash> m_index;
    std::size_t m_cacheLimit = kDefaultCacheLimit;
};

}  // namespace Engine
