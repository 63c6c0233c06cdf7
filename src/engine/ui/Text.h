#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/text/FontWeight.h"
#include "engine/ui/Alignment.h"
#include "engine/ui/Graphic.h"

namespace Engine {

// A label drawn through the TextRenderer: each line is rendered at its size in screen pixels
// (font size times the canvas scale) and drawn as a quad of that texture's size over the canvas
// scale, so it stays crisp at any resolution. Lines break at "\n" and, with wrapping on, where the
// next word would pass the rect's width (between any two CJK characters, after spaces, and inside
// a word too long for a line). The block of lines is aligned in the rect; each line on its own.
// Text past the rect is not clipped.
//
// An outline (a stroke of `width` canvas units around the glyphs) and a drop shadow (the text
// again, offset) are drawn behind the text, shadow first; their colours are multiplied by the
// text's alpha.
class Text final : public Graphic {
public:
    const std::string& GetText() const { return m_text; }
    void SetText(std::string_view utf8);
    void SetText(std::u8string_view utf8);

    // The em size in canvas units.
    float FontSize() const { return m_fontSize; }
    void SetFontSize(float size);
    bool Bold() const { return m_bold; }
    void SetBold(bool bold);
    Alignment GetAlignment() const { return m_alignment; }
    void SetAlignment(Alignment alignment);
    bool Wrap() const { return m_wrap; }
    void SetWrap(bool wrap);
    // Multiplies the font's line height.
    float LineSpacing() const { return m_lineSpacing; }
    void SetLineSpacing(float spacing);

    void SetOutline(const glm::vec4& color, float width);
    void ClearOutline();
    bool HasOutline() const { return m_outlineWidth > 0; }
    void SetShadow(const glm::vec4& color, const glm::vec2& offset = {2.0f, -2.0f});
    void ClearShadow();
    bool HasShadow() const { return m_hasShadow; }

    // The laid-out lines (after wrapping) and the size of their block in canvas units, as last
    // drawn or laid out now if needed.
    const std::vector<std::string>& Lines();
    glm::vec2 PreferredSize();

    // Reads color, raycastTarget, text, fontSize, bold, alignment (an Alignment's name), wrap,
    // lineSpacing, outline {color, width} and shadow {color, offset} from a data template.
    void Read(JsonReader& reader);

protected:
    void PopulateMesh(UiMesh& mesh, const UiRect& rect) override;
    bool NeedsRebuild(const UiRect& rect) override;
    bool SnapsToPixels() const override { return true; }

private:
    struct Line {
        std::string text;
        TexturePtr texture;
        TexturePtr outline;
    };
    struct LayoutKey {
        std::string text;
        int pixelSize = 0;
        bool bold = false;
        int wrapPixels = 0;
        int outlinePixels = 0;
    };

    LayoutKey CurrentKey(const UiRect& rect) const;
    void Layout(const LayoutKey& key);
    const std::vector<std::string>& LinesFor(const UiRect& rect);
    glm::vec2 BlockSize() const;
    float Scale() const;

    std::string m_text;
    float m_fontSize = 36.0f;
    bool m_bold = false;
    Alignment m_alignment = Alignment::MiddleCenter;
    bool m_wrap = true;
    float m_lineSpacing = 1.0f;
    glm::vec4 m_outlineColor{0.0f, 0.0f, 0.0f, 1.0f};
    float m_outlineWidth = 0.0f;
    glm::vec4 m_shadowColor{0.0f, 0.0f, 0.0f, 0.5f};
    glm::vec2 m_shadowOffset{2.0f, -2.0f};
    bool m_hasShadow = false;

    LayoutKey m_key;
    bool m_laidOut = false;
    std::vector<Line> m_lines;
    std::vector<std::string> m_lineTexts;
    int m_linePixels = 0;  // baseline to baseline, screen pixels
};

}  // namespace Engine
