/*
 * Turns UTF-8 strings into white textures whose alpha is the glyph coverage, and caches them.
 * Render goes through Lookup: a hit moves to the front of a recency list, a miss goes to Draw,
 * which cleans the text, gets a font from OpenFont and converts the drawn surface. OpenFont asks
 * Face which file and face index serve the weight. Font and cache lookups first compare the
 * locator's revision, and a change drops fonts, faces and textures together. m_index holds
 * iterators into m_entries, so the two must change in step.
 */
#include "engine/text/TextRenderer.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <functional>
#include <system_error>

#include "engine/log/Log.h"

namespace Engine {

namespace {

namespace fs = std::filesystem;

// Probing faces only needs the names; any size does.
constexpr int kProbeSize = 16;
constexpr std::size_t kNameBytes = 32;

int Index(FontWeight weight) {
    return weight == FontWeight::Bold ? 1 : 0;
}

struct SurfaceFree {
    void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceFree>;

// Bad bytes become U+FFFD so a corrupt string shows a mark instead of vanishing or being cut.
std::string SanitizeUtf8(const std::string& in) {
    static constexpr char kReplacement[] = "\xEF\xBF\xBD";
    std::string out;
    out.reserve(in.size());
    const auto* bytes = reinterpret_cast<const unsigned char*>(in.data());
    const std::size_t n = in.size();
    std::size_t i = 0;
    while (i < n) {
        const unsigned char lead = bytes[i];
        // Stays 0 for bytes that can't start a character: continuation bytes, C0 and C1 (which
        // only begin overlong forms) and F5 upwards.
        std::size_t length = 0;
        char32_t code = 0;
        if (lead < 0x80) {
            length = 1;
            code = lead;
        } else if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2;
            code = lead & 0x1F;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3;
            code = lead & 0x0F;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4;
            code = lead & 0x07;
        }
        // The length test comes first, so a sequence cut off by the end of the string is rejected
        // before its missing bytes are read.
        bool valid = length > 0 && i + length <= n;
        for (std::size_t k = 1; valid && k < length; ++k) {
            if ((bytes[i + k] & 0xC0) != 0x80) {
                valid = false;
            } else {
                // Each continuation byte adds six bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
                code = (code << 6) | (bytes[i + k] & 0x3F);
            }
        }
        // Overlong forms, surrogates and code points past U+10FFFF.
        if (valid && ((length == 3 && code < 0x800) || (length == 4 && (code < 0x10000 || code > 0x10FFFF)) ||
                      (code >= 0xD800 && code <= 0xDFFF))) {
            valid = false;
        }
        if (valid) {
            out.append(in, i, length);
            i += length;
        } else {
            out += kReplacement;
            // Skips one byte only, so decoding picks up again at the next good character. E4 B8
            // followed by "A" becomes two marks and the "A".
            ++i;
        }
    }
    return out;
}

// What the font is given: valid UTF-8, line breaks as "\n" and no other control characters (the
// CJK fonts have no glyphs for them and draw boxes), no trailing breaks (they only widen the line).
std::string PrepareText(const std::string& in) {
    const std::string valid = SanitizeUtf8(in);
    std::string out;
    out.reserve(valid.size());
    for (std::size_t i = 0; i < valid.size(); ++i) {
        // Bytes from 0x80 up belong to multi-byte characters and must pass. The unsigned cast
        // below matters, as a signed char would make them negative and drop them as control
        // characters.
        const char c = valid[i];
        if (c == '\r') {
            // A "\r\n" pair counts as one break, a lone "\r" as one too.
            if (i + 1 < valid.size() && valid[i + 1] == '\n') ++i;
            out += '\n';
        } else if (c == '\t') {
            out += ' ';
        } else if (c == '\n' || static_cast<unsigned char>(c) >= 0x20) {
            if (c != 0x7F) out += c;
        }
    }
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

std::string TextureName(const std::string& text) {
    if (text.size() <= kNameBytes) return "text:" + text;
    // The cut moves back off continuation bytes so no character is split. With three-byte
    // characters the eleventh fills bytes 30 to 32, so the cut goes from 32 to 30 and ten remain.
    std::size_t cut = kNameBytes;
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
    return "text:" + text.substr(0, cut) + "...";
}

// One fully transparent pixel, which lets Render return a texture even when there is nothing to
// draw.
std::shared_ptr<Texture> EmptyTexture() {
    auto texture =
        std::make_shared<Texture>(1, 1, std::vector<std::uint8_t>{255, 255, 255, 0}, "text (empty)");
    texture->SetMipmaps(false);
    return texture;
}

bool NeedsWrapping(const std::string& text, int wrapWidth) {
    // The plain SDL_ttf call does not break lines, so text with "\n" takes the wrapped call even
    // at width 0, where only the breaks themselves split it.
    return wrapWidth > 0 || text.find('\n') != std::string::npos;
}

std::string JoinPaths(const std::vector<fs::path>& paths) {
    std::string out;
    for (const auto& path : paths) {
        if (!out.empty()) out += ", ";
        out += path.string();
    }
    return out.empty() ? "(no folders)" : out;
}

// White everywhere, alpha from the glyph coverage, rows flipped to bottom-up.
std::shared_ptr<Texture> ToTexture(SDL_Surface* surface, const std::string& name) {
    // Owns the converted copy, if one is needed, until the function returns; the surface passed in
    // stays the caller's.
    SurfacePtr converted;
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        converted.reset(SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0));
        if (!converted) return nullptr;
        surface = converted.get();
    }
    const int w = surface->w, h = surface->h;
    if (w <= 0 || h <= 0) return nullptr;
    // Filling with 255 makes every pixel white, so the loop only has to write alpha.
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4u, 255);
    SDL_LockSurface(surface);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may exceed w * 4, so the row is found by byte arithmetic
        // before the cast to pixels.
        const auto* row = reinterpret_cast<const Uint32*>(static_cast<const std::uint8_t*>(surface->pixels) +
                                                          static_cast<std::ptrdiff_t>(y) * surface->pitch);
        // Row 0 of a surface 20 high lands in row 19 of the texture.
        std::uint8_t* out =
            pixels.data() + static_cast<std::size_t>(h - 1 - y) * static_cast<std::size_t>(w) * 4u;
        for (int x = 0; x < w; ++x)
            out[static_cast<std::size_t>(x) * 4u + 3u] = static_cast<std::uint8_t>(row[x] >> 24);
    }
    SDL_UnlockSurface(surface);
    auto texture = std::make_shared<Texture>(w, h, std::move(pixels), name);
    texture->SetMipmaps(false);
    return texture;
}

}  // namespace

void TextRenderer::FontCloser::operator()(TTF_Font* font) const {
    TTF_CloseFont(font);
}

std::size_t TextRenderer::KeyHash::operator()(const Key& key) const {
    std::size_t h = std::hash<std::string>{}(key.text);
    // The fold depends on the running value, so the same text at another size or weight usually
    // gets another hash.
    const auto mix = [&h](std::size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
    mix(static_cast<std::size_t>(key.pixelSize));
    mix(static_cast<std::size_t>(key.weight));
    mix(static_cast<std::size_t>(key.wrapWidth));
    mix(static_cast<std::size_t>(key.outline));
    return h;
}

// Starting from the current revision keeps the first sync from dropping anything.
TextRenderer::TextRenderer() : m_locatorRevision(m_locator.Revision()) {
    // The library counts its users: every renderer pairs its own init with a quit.
    if (TTF_Init() == 0) {
        m_ttfReady = true;
    } else {
        Log::Error(std::string("Text rendering is unavailable: ") + TTF_GetError());
    }
}

TextRenderer::TextRenderer(Runtime&) : TextRenderer() {}

TextRenderer::~TextRenderer() {
    // Fonts must close while the library is still up.
    m_fonts.clear();
    if (m_ttfReady) TTF_Quit();
}

void TextRenderer::SyncWithLocator() {
    // Cached textures depend on the chosen font file as much as open fonts do, so both go when the
    // revision moves.
    if (m_locator.Revision() == m_locatorRevision) return;
    m_locatorRevision = m_locator.Revision();
    DropFonts();
    ClearCache();
}

void TextRenderer::DropFonts() {
    m_fonts.clear();
    for (int i = 0; i < 2; ++i) {
        m_faces[i].reset();
        m_resolved[i] = false;
    }
    // After a change of fonts an old problem is worth reporting again.
    m_warned.clear();
}

void TextRenderer::WarnOnce(const std::string& text) {
    // The whole message is the key, so a file that fails for a different reason is still reported.
    if (m_warned.insert(text).second) Log::Warning(text);
}

// The first candidate that opens wins; those that are missing or fail to open are warned about and
// passed over.
std::optional<FontFace> TextRenderer::ResolveFace(FontWeight weight) {
    const std::string weightName(FontWeightName(weight));
    for (const auto& candidate : m_locator.Candidates(weight)) {
        const std::string where = candidate.path.string() + " (" + candidate.origin + ")";
        std::error_code ec;
        if (!fs::is_regular_file(candidate.path, ec)) {
            WarnOnce("Font not found: " + where);
            continue;
        }
        FontPtr probe(TTF_OpenFontIndex(candidate.path.c_str(), kProbeSize, 0));
        if (!probe) {
            WarnOnce("Font could not be opened: " + where + ": " + TTF_GetError());
            continue;
        }
        // Face 0 is the default, kept for single-face files and for collections without an SC
        // face.
        FontFace face{candidate.path, 0,
                      TTF_FontFaceFamilyName(probe.get()) ? TTF_FontFaceFamilyName(probe.get()) : ""};
        // A CJK collection holds one face per region; the game's text is Simplified Chinese.
        const long faces = TTF_FontFaces(probe.get());
        std::optional<FontFace> anySc;
        for (long i = 0; i < faces && faces > 1; ++i) {
            FontPtr font(TTF_OpenFontIndex(candidate.path.c_str(), kProbeSize, i));
            const char* family = font ? TTF_FontFaceFamilyName(font.get()) : nullptr;
            if (!family) continue;
            // Copied because the family name belongs to the font, which closes at the end of each
            // pass.
            const std::string name(family);
            if (name.find("SC") == std::string::npos) continue;
            // "Noto Sans CJK SC" is exact and ends the search. "Noto Sans Mono CJK SC" is only
            // remembered, in case no exact name follows.
            const bool exact = name.size() >= 3 && name.compare(name.size() - 3, 3, " SC") == 0 &&
                               name.find("Mono") == std::string::npos;
            if (exact) {
                anySc = FontFace{candidate.path, i, name};
                break;
            }
            if (!anySc) anySc = FontFace{candidate.path, i, name};
        }
        if (anySc) face = *anySc;
        Log::Info("Font for " + weightName + " text: " + face.path.string() + " face " +
                  std::to_string(face.index) + " (" + face.family + ")");
        return face;
    }
    Log::Error("No font for " + weightName + " text; searched " + JoinPaths(m_locator.SearchDirectories()) +
               " (install fonts-noto-cjk or set POPFOLD_FONT)");
    return std::nullopt;
}

std::optional<FontFace> TextRenderer::Face(FontWeight weight) {
    SyncWithLocator();
    if (!m_ttfReady) return std::nullopt;
    const int i = Index(weight);
    // The flag tells "not looked up yet" from "looked up and none found", so a failed search is
    // not repeated until the fonts are dropped.
    if (!m_resolved[i]) {
        m_faces[i] = ResolveFace(weight);
        m_resolved[i] = true;
    }
    return m_faces[i];
}

// The pointer stays owned by m_fonts and dies with DropFonts, so callers use it at once and don't
// keep it. It is null when no font could be opened.
TTF_Font* TextRenderer::OpenFont(FontWeight weight, int pixelSize, int outline) {
    SyncWithLocator();
    // The outline is set on the open font itself, so plain and outlined text need separate
    // entries.
    const auto key = std::make_tuple(weight, pixelSize, outline);
    auto it = m_fonts.find(key);
    if (it != m_fonts.end()) return it->second.get();
    // A failure is remembered too, so a missing font costs one message, not one per frame.
    FontPtr font;
    if (auto face = Face(weight)) {
        font.reset(TTF_OpenFontIndex(face->path.c_str(), pixelSize, face->index));
        if (!font) {
            WarnOnce("Font could not be opened at " + std::to_string(pixelSize) +
                     " px: " + face->path.string() + ": " + TTF_GetError());
        } else if (outline > 0) {
            TTF_SetFontOutline(font.get(), outline);
        }
    }
    return m_fonts.emplace(key, std::move(font)).first->second.get();
}

std::shared_ptr<Texture> TextRenderer::Draw(const Key& key) {
    if (key.pixelSize <= 0) {
        WarnOnce("Text size must be positive, got " + std::to_string(key.pixelSize));
        return nullptr;
    }
    const std::string text = PrepareText(key.text);
    // Null means nothing to show; Lookup turns it into the empty texture.
    if (text.empty()) return nullptr;
    TTF_Font* font = OpenFont(key.weight, key.pixelSize, key.outline);
    if (!font) return nullptr;
    const SDL_Color white{255, 255, 255, 255};
    SurfacePtr surface(
        NeedsWrapping(text, key.wrapWidth)
            ? TTF_RenderUTF8_Blended_Wrapped(font, text.c_str(), white, static_cast<Uint32>(key.wrapWidth))
            : TTF_RenderUTF8_Blended(font, text.c_str(), white));
    if (!surface) {
        const std::string reason = *TTF_GetError() ? TTF_GetError() : "too large?";
        Log::Warning("Text could not be drawn (" + reason + "): " + TextureName(text));
        return nullptr;
    }
    return ToTexture(surface.get(), TextureName(text));
}

TextRenderer::Entry TextRenderer::Lookup(Key key) {
    // Must come before the search, or a texture drawn with the previous font could be returned.
    SyncWithLocator();
    if (auto it = m_index.find(key); it != m_index.end()) {
        // Splicing moves the node without invalidating iterators, so the one stored in m_index
        // remains good.
        m_entries.splice(m_entries.begin(), m_entries, it->second);
        return *it->second;
    }
    // Failures are cached as well, so a string that can't be drawn is not tried again on every
    // call.
    Entry entry{key, Draw(key), false};
    if (!entry.texture) {
        entry.texture = EmptyTexture();
        entry.empty = true;
    }
    m_entries.push_front(entry);
    m_index.emplace(std::move(key), m_entries.begin());
    TrimCache();
    // Returns the local copy, because with a limit of 0 TrimCache has already removed the entry
    // just added.
    return entry;
}

std::shared_ptr<Texture> TextRenderer::Render(const std::string& utf8, int pixelSize, FontWeight weight,
                                              int wrapWidth, int outlinePx) {
    // Negative widths and outlines are clamped before the key is built, so -5 and 0 share one
    // entry.
    return Lookup(Key{utf8, pixelSize, weight, std::max(0, wrapWidth), std::max(0, outlinePx)}).texture;
}

glm::ivec2 TextRenderer::Measure(const std::string& utf8, int pixelSize, FontWeight weight, int wrapWidth,
                                 int outlinePx) {
    if (pixelSize <= 0) return {0, 0};
    const std::string text = PrepareText(utf8);
    if (text.empty()) return {0, 0};
    outlinePx = std::max(0, outlinePx);
    if (NeedsWrapping(text, wrapWidth)) {
        // A wrapped size is taken from the drawn texture. The key holds the raw string, as in
        // Render, so a later Render with the same arguments reuses it.
        const Entry entry = Lookup(Key{utf8, pixelSize, weight, std::max(0, wrapWidth), outlinePx});
        if (entry.empty) return {0, 0};
        return {entry.texture->Width(), entry.texture->Height()};
    }
    TTF_Font* font = OpenFont(weight, pixelSize, outlinePx);
    if (!font) return {0, 0};
    int w = 0, h = 0;
    // A single line is measured from font metrics alone, without drawing or touching the texture
    // cache.
    if (TTF_SizeUTF8(font, text.c_str(), &w, &h) != 0) return {0, 0};
    return {w, h};
}

int TextRenderer::LineHeight(int pixelSize, FontWeight weight) {
    if (pixelSize <= 0) return 0;
    TTF_Font* font = OpenFont(weight, pixelSize, 0);
    return font ? TTF_FontLineSkip(font) : 0;
}

void TextRenderer::SetCacheLimit(std::size_t entries) {
    m_cacheLimit = entries;
    TrimCache();
}

void TextRenderer::TrimCache() {
    while (m_entries.size() > m_cacheLimit) {
        // The index entry goes first, since its key is read from the list node that pop_back
        // destroys.
        m_index.erase(m_entries.back().key);
        m_entries.pop_back();
    }
}

// Textures that callers still hold live on through their shared pointers.
void TextRenderer::ClearCache() {
    m_index.clear();
    m_entries.clear();
}

}  // namespace Engine
