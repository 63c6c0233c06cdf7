/*
 * Lays out UTF-8 text into lines, has each rendered to a texture and places those as quads in a
 * rect. Setters only mark the vertices dirty; the work happens in LinesFor, which compares a key
 * of the inputs with the last one used and calls Layout when they differ. Fonts, wrapping and
 * textures are in screen pixels, while rects and quads are in canvas units, with Scale converting
 * between them. BlockSize and the quad placement read the stored lines, so LinesFor has to run
 * first.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

#include "engine/assets/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/text/TextRenderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiComponentTypes.h"

namespace Engine {

namespace {

// The code point starting at `i` and its length in bytes; a malformed byte counts as one.
std::pair<char32_t, std::size_t> Decode(std::string_view s, std::size_t i) {
    const auto b = static_cast<unsigned char>(s[i]);
    // The lead byte's high bits give the length: 0xxxxxxx is 1, 110xxxxx is 2, 1110xxxx is 3,
    // 11110xxx is 4. Anything else, such as a stray continuation byte, gives 0.
    std::size_t len = b < 0x80 ? 1 : (b >> 5) == 0x6 ? 2 : (b >> 4) == 0xE ? 3 : (b >> 3) == 0x1E ? 4 : 0;
    // The replacement character with length 1 lets the caller step on by a byte, so bad or cut-off
    // input cannot stall its loop.
    if (len == 0 || i + len > s.size()) return {0xFFFD, 1};
    char32_t cp = len == 1 ? b : len == 2 ? (b & 0x1F) : len == 3 ? (b & 0x0F) : (b & 0x07);
    for (std::size_t k = 1; k < len; ++k) {
        const auto c = static_cast<unsigned char>(s[i + k]);
        if ((c >> 6) != 0x2) return {0xFFFD, 1};
        // Each continuation byte adds six bits: E4 B8 AD gives 4, then 0x138, then 0x4E2D.
        cp = (cp << 6) | (c & 0x3F);
    }
    return {cp, len};
}

// Ideographs, kana, hangul and full-width forms: a line may break on either side of them.
bool IsWide(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

// Punctuation that must not start a line.
bool NoBreakBefore(char32_t c) {
    switch (c) {
        case U'，':
        case U'。':
        case U'、':
        case U'！':
        case U'？':
        case U'：':
        case U'；':
        case U'）':
        case U'」':
        case U'』':
        case U'》':
        case U'〉':
        case U'】':
        case U'…':
        case U'~':
        case U'!':
        case U'?':
        case U',':
        case U'.':
        case U':':
        case U';':
        case U')':
            return true;
        default:
            return false;
    }
}

std::string_view TrimRight(std::string_view s) {
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

std::size_t SkipSpaces(std::string_view s, std::size_t i) {
    while (i < s.size() && s[i] == ' ') ++i;
    return i;
}

// Greedy line breaking of one paragraph to `width` pixels.
void WrapParagraph(std::string_view para, int width, const std::function<int(std::string_view)>& measure,
                   std::vector<std::string>& out) {
    // Byte offsets where a break may go, ending with the paragraph's end.
    std::vector<std::size_t> starts;
    // `starts` holds the offset of every code point, for breaking inside a word; `breaks` holds
    // the places where a line may end by rule.
    std::vector<std::size_t> breaks;
    char32_t prev = 0;
    for (std::size_t i = 0; i < para.size();) {
        const auto [cp, len] = Decode(para, i);
        starts.push_back(i);
        // Allowed after a space, before a wide character, or after one unless a space follows. "ab
        // cd" can break at offset 3, before the c; a full stop after an ideograph stays with it.
        if (i > 0 && !NoBreakBefore(cp) && (prev == U' ' || IsWide(cp) || (IsWide(prev) && cp != U' '))) {
            breaks.push_back(i);
        }
        prev = cp;
        i += len;
    }
    // With the end as a last entry, the remaining text is tried like any other piece.
    breaks.push_back(para.size());

    std::size_t start = 0;
    std::size_t b = 0;
    while (start < para.size()) {
        std::size_t lastFit = start;
        while (b < breaks.size() && breaks[b] <= start) ++b;
        std::size_t k = b;
        for (; k < breaks.size(); ++k) {
            // Measured without trailing spaces, so a space at the line's end does not push a
            // fitting word to the next line.
            if (measure(TrimRight(para.substr(start, breaks[k] - start))) > width) break;
            // Keeps the furthest break that fits; the loop stops at the first one too wide.
            lastFit = breaks[k];
        }
        if (lastFit == start) {
            // Not even one word fits: break inside it, keeping at least one code point.
            const std::size_t end = k < breaks.size() ? breaks[k] : para.size();
            // The first code point after `start`, which is where a one-character line would end.
            auto first = std::upper_bound(starts.begin(), starts.end(), start);
            lastFit = first != starts.end() ? *first : para.size();
            // Adds one code point at a time up to the failed break. If "abc" fits and "abcd" does
            // not, lastFit ends at 3. Width wins over the punctuation rule here.
            for (auto it = first; it != starts.end() && *it < end; ++it) {
                const std::size_t next = std::next(it) != starts.end() ? *std::next(it) : para.size();
                if (measure(para.substr(start, next - start)) > width) break;
                lastFit = next;
            }
        }
        out.emplace_back(TrimRight(para.substr(start, lastFit - start)));
        // Spaces at the wrap are dropped, so the next line starts with a visible character.
        // lastFit is past the old start, so the loop always advances.
        start = SkipSpaces(para, lastFit);
    }
}

}  // namespace

void Text::SetText(std::string_view utf8) {
    // Setting the same text each frame costs a comparison and no rebuild.
    if (utf8 == m_text) return;
    m_text = std::string(utf8);
    SetVerticesDirty();
}

void Text::SetText(std::u8string_view utf8) {
    // Only the pointer type changes: the bytes are the same, and reading them through char is
    // allowed.
    SetText(std::string_view(reinterpret_cast<const char*>(utf8.data()), utf8.size()));
}

void Text::SetFontSize(float size) {
    m_fontSize = std::max(size, 0.0f);
    SetVerticesDirty();
}

void Text::SetBold(bool bold) {
    m_bold = bold;
    SetVerticesDirty();
}

void Text::SetAlignment(Alignment alignment) {
    // Alignment, like line spacing and the shadow, is not part of the layout key: the quads move
    // but the textures are kept.
    m_alignment = alignment;
    SetVerticesDirty();
}

void Text::SetWrap(bool wrap) {
    m_wrap = wrap;
    SetVerticesDirty();
}

void Text::SetLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    SetVerticesDirty();
}

void Text::SetOutline(const glm::vec4& color, float width) {
    m_outlineColor = color;
    m_outlineWidth = std::max(width, 0.0f);
    SetVerticesDirty();
}

void Text::ClearOutline() {
    m_outlineWidth = 0.0f;
    SetVerticesDirty();
}

void Text::SetShadow(const glm::vec4& color, const glm::vec2& offset) {
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_hasShadow = true;
    SetVerticesDirty();
}

void Text::ClearShadow() {
    m_hasShadow = false;
    SetVerticesDirty();
}

float Text::Scale() const {
    const Canvas* canvas = GetCanvas();
    return canvas ? canvas->ScaleFactor() : 1.0f;
}

// Gathers what the rendered textures depend on, rounded to pixels so that tiny changes of rect or
// scale cause no new layout. Font size 20 at scale 1.5 gives 30 pixels; a width of 100.3 gives
// 150. The text is left empty for the caller to fill.
Text::LayoutKey Text::CurrentKey(const UiRect& rect) const {
    const float scale = Scale();
    LayoutKey key;
    key.pixelSize = std::max(1, static_cast<int>(std::lround(m_fontSize * scale)));
    key.bold = m_bold;
    const float width = rect.width;
    // 0 stands for no wrapping, so a real but tiny width is raised to 1.
    key.wrapPixels =
        m_wrap && width > 0 ? std::max(1, static_cast<int>(std::floor(width * scale + 0.5f))) : 0;
    // A thin outline still gets one pixel: 0.2 at scale 1.5 rounds to 0 and is raised to 1. 0
    // itself means no outline.
    key.outlinePixels =
        m_outlineWidth > 0 ? std::max(1, static_cast<int>(std::lround(m_outlineWidth * scale))) : 0;
    return key;
}

bool Text::NeedsRebuild(const UiRect& rect) {
    // The text is compared directly, since CurrentKey does not carry it.
    if (!m_laidOut || m_key.text != m_text) return true;
    const LayoutKey key = CurrentKey(rect);  // without the text: no copy of it every frame
    return key.pixelSize != m_key.pixelSize || key.bold != m_key.bold || key.wrapPixels != m_key.wrapPixels ||
           key.outlinePixels != m_key.outlinePixels;
}

void Text::Layout(const LayoutKey& key) {
    TextRenderer& renderer = GetRuntime().Module<TextRenderer>();
    const FontWeight weight = key.bold ? FontWeight::Bold : FontWeight::Regular;
    m_lineTexts.clear();
    const std::string_view all = key.text;
    const auto measure = [&](std::string_view s) {
        return renderer.Measure(std::string(s), key.pixelSize, weight).x;
    };
    // Splits at newlines and keeps empty paragraphs: "a\n\nb" gives three lines, and "a\n" ends
    // with an empty one.
    for (std::size_t start = 0;;) {
        const std::size_t end = std::min(all.find('\n', start), all.size());
        const std::string_view para = all.substr(start, end - start);
        if (key.wrapPixels > 0 && !para.empty()) {
            WrapParagraph(para, key.wrapPixels, measure, m_lineTexts);
        } else {
            m_lineTexts.emplace_back(para);
        }
        if (end >= all.size()) break;
        start = end + 1;
    }
    // The loop above adds one empty line even for empty text; without this, an empty text would
    // take up a line's height.
    if (all.empty()) m_lineTexts.clear();

    m_lines.clear();
    for (const std::string& text : m_lineTexts) {
        Line line{text, nullptr, nullptr};
        // An empty line gets no texture but stays in the list, so it still moves the lines below
        // it down.
        if (!text.empty()) {
            line.texture = renderer.Render(text, key.pixelSize, weight);
            if (key.outlinePixels > 0)
                line.outline = renderer.Render(text, key.pixelSize, weight, 0, key.outlinePixels);
        }
        m_lines.push_back(std::move(line));
    }
    m_linePixels = renderer.LineHeight(key.pixelSize, weight);
    if (m_linePixels <= 0) m_linePixels = static_cast<int>(std::lround(key.pixelSize * 1.2f));
    m_key = key;
    m_laidOut = true;
}

const std::vector<std::string>& Text::Lines() {
    return LinesFor(GetRectTransform().Rect());
}

const std::vector<std::string>& Text::LinesFor(const UiRect& rect) {
    if (NeedsRebuild(rect)) {
        LayoutKey key = CurrentKey(rect);
        // Copied only when a rebuild is due; Layout then stores the key for the next comparison.
        key.text = m_text;
        Layout(key);
    }
    return m_lineTexts;
}

glm::vec2 Text::PreferredSize() {
    Lines();
    return BlockSize();
}

glm::vec2 Text::BlockSize() const {
    const float scale = Scale();
    float width = 0.0f;
    int fontHeight = 0;
    for (const Line& line : m_lines) {
        if (!line.texture) continue;
        width = std::max(width, static_cast<float>(line.texture->Width()));
        fontHeight = std::max(fontHeight, line.texture->Height());
    }
    if (m_lines.empty()) return glm::vec2(0.0f);
    // All lines are empty, so there is no texture to measure and the line height serves instead.
    if (fontHeight == 0) fontHeight = m_linePixels;
    const float lineStep = static_cast<float>(m_linePixels) * m_lineSpacing;
    // Steps between lines plus one full texture height. Three lines with a step of 30 and textures
    // 28 high make 60 + 28 = 88 pixels, or 44 units at scale 2.
    const float height = lineStep * static_cast<float>(m_lines.size() - 1) + static_cast<float>(fontHeight);
    return glm::vec2(width, height) / scale;
}

void Text::PopulateMesh(UiMesh& mesh, const UiRect& rect) {
    LinesFor(rect);
    if (m_lines.empty()) return;
    const float scale = Scale();
    const glm::vec2 block = BlockSize();
    const glm::vec2 align = AlignmentFactors(m_alignment);
    // The block's upper edge. In a rect from 0 to 100, a block 44 high with factor 0.5 starts at
    // 56 * 0.5 + 44 = 72, and the lines go down from there.
    const float top = rect.y + (rect.height - block.y) * align.y + block.y;
    const float lineStep = static_cast<float>(m_linePixels) * m_lineSpacing / scale;
    const glm::vec4& color = Color();

    struct Placed {
        glm::vec2 min, size;
        const Line* line;
    };
    std::vector<Placed> placed;
    placed.reserve(m_lines.size());
    for (std::size_t i = 0; i < m_lines.size(); ++i) {
        const Line& line = m_lines[i];
        if (!line.texture) continue;
        const glm::vec2 size = glm::vec2(line.texture->Width(), line.texture->Height()) / scale;
        // Uses the line's index, not the count of placed quads, so blank lines keep their gap.
        const float lineTop = top - lineStep * static_cast<float>(i);
        // Each line is aligned across the rect by its own width. The stored pointer stays valid
        // because m_lines is not changed again in this method.
        placed.push_back({{rect.x + (rect.width - size.x) * align.x, lineTop - size.y}, size, &line});
    }
    const auto full = [](const Placed& p, glm::vec2 offset) {
        return std::pair{p.min + offset, p.min + offset + p.size};
    };
    if (m_hasShadow) {
        // Multiplied by the text's alpha so that the shadow fades with it: 0.5 under text at 0.5
        // gives 0.25.
        const glm::vec4 shadow{glm::vec3(m_shadowColor), m_shadowColor.a * color.a};
        // Shadows of all lines go in before any outline, and outlines before any text, so that one
        // line's effects are not added over a neighbour's letters.
        for (const Placed& p : placed) {
            auto [min, max] = full(p, m_shadowOffset);
            mesh.AddQuad(min, max, {0, 0}, {1, 1}, shadow, p.line->texture);
        }
    }
    if (m_key.outlinePixels > 0) {
        const glm::vec4 outline{glm::vec3(m_outlineColor), m_outlineColor.a * color.a};
        const float o = static_cast<float>(m_key.outlinePixels) / scale;
        for (const Placed& p : placed) {
            if (!p.line->outline) continue;
            // Moved left and down by the outline's width, 3 pixels at scale 1.5 being 2 units,
            // while the size comes from the outline's own texture.
            const glm::vec2 min = p.min - glm::vec2(o);
            const glm::vec2 size = glm::vec2(p.line->outline->Width(), p.line->outline->Height()) / scale;
            mesh.AddQuad(min, min + size, {0, 0}, {1, 1}, outline, p.line->outline);
        }
    }
    for (const Placed& p : placed) {
        auto [min, max] = full(p, glm::vec2(0.0f));
        mesh.AddQuad(min, max, {0, 0}, {1, 1}, color, p.line->texture);
    }
}

void Text::Read(JsonReader& reader) {
    ReadGraphic(reader);
    if (auto text = reader.Optional("text")) SetText(text->String());
    if (auto size = reader.Optional("fontSize")) {
        // Refused here because SetFontSize would quietly turn a negative size into 0.
        if (!(size->Float() > 0)) size->Fail("a positive size");
        SetFontSize(size->Float());
    }
    SetBold(reader.Get("bold", m_bold));
    if (auto alignment = reader.Optional("alignment"))
        SetAlignment(UiComponentTypes::ReadAlignment(*alignment));
    SetWrap(reader.Get("wrap", m_wrap));
    SetLineSpacing(reader.Get("lineSpacing", m_lineSpacing));
    if (auto outline = reader.Optional("outline")) {
        UiComponentTypes::CheckKeys(*outline, {"color", "width"});
        SetOutline(outline->Get("color", m_outlineColor), outline->Get<float>("width"));
    }
    if (auto shadow = reader.Optional("shadow")) {
        UiComponentTypes::CheckKeys(*shadow, {"color", "offset"});
        SetShadow(shadow->Get("color", m_shadowColor), shadow->Get("offset", m_shadowOffset));
    }
}

}  // namespace Engine
