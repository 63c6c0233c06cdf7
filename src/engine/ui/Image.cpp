/*
 * Builds the quads an image draws and cuts them to its fill amount. PopulateMesh turns the
 * sprite's pixel rectangle into UVs, adds either one quad or up to nine border cells, then clips
 * the result, so both shapes share one fill path. The setters only store a value and mark the mesh
 * dirty. Template data arrives in two stages: Read loads a picture file at once but merely notes
 * which stock sprite is wanted, and OnCreated fetches that one.
 */
#include "engine/ui/Image.h"

#include <algorithm>
#include <string>

#include "engine/assets/JsonReader.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/sprites/SpriteLibrary.h"

namespace Engine {

namespace {

// Keeps the part of each axis-aligned quad between x0 and x1, its UVs cut to match.
void ClipX(UiMesh& mesh, float x0, float x1) {
    std::erase_if(mesh.quads, [&](UiQuad& q) {
        // Corners 0 and 1 share the left edge and 2 and 3 the right, so two opposite corners
        // describe the whole quad.
        UiVertex& bl = q.corners[0];
        UiVertex& tr = q.corners[2];
        const float left = bl.position.x, right = tr.position.x;
        const float from = std::max(left, x0), to = std::min(right, x1);
        // Drops quads left with no width. Past this point right is greater than left, so the
        // divisions by width below cannot hit zero.
        if (to <= from) return true;
        const float width = right - left;
        const float u0 = bl.uv.x, u1 = tr.uv.x;
        // A quad from x 0 to 100 with u 0 to 1, kept from 0 to 25, ends at u = 0.25: the picture
        // is cut, not squeezed.
        const float uFrom = u0 + (u1 - u0) * (from - left) / width;
        const float uTo = u0 + (u1 - u0) * (to - left) / width;
        for (int i : {0, 1}) q.corners[i].position.x = from, q.corners[i].uv.x = uFrom;
        for (int i : {2, 3}) q.corners[i].position.x = to, q.corners[i].uv.x = uTo;
        return false;
    });
}

}  // namespace

void Image::SetSprite(Sprite sprite) {
    m_sprite = std::move(sprite);
    SetVerticesDirty();
}

void Image::SetType(Type type) {
    m_type = type;
    SetVerticesDirty();
}

void Image::SetPreserveAspect(bool on) {
    m_preserveAspect = on;
    SetVerticesDirty();
}

void Image::SetFillAmount(float amount) {
    amount = std::clamp(amount, 0.0f, 1.0f);
    // Setting the same amount every frame, as a progress bar may, costs no rebuild. The comparison
    // follows the clamp, so 1.5 on a full image also counts as unchanged.
    if (amount == m_fillAmount) return;
    m_fillAmount = amount;
    SetVerticesDirty();
}

void Image::SetFillOrigin(FillOrigin origin) {
    m_fillOrigin = origin;
    SetVerticesDirty();
}

// Pixels over pixelsPerUnit: 64 pixels at 2 per unit give 32 canvas units. The floor on the
// divisor avoids dividing by zero.
glm::vec2 Image::NativeSize() const {
    if (!m_sprite.Valid()) return glm::vec2(0.0f);
    return m_sprite.PixelSize() / std::max(m_sprite.pixelsPerUnit, 1e-6f);
}

void Image::SetNativeSize() {
    // Without a sprite the rect keeps its size instead of collapsing to NativeSize's zero.
    if (m_sprite.Valid()) GetRectTransform().SetSize(NativeSize());
}

void Image::PopulateMesh(UiMesh& mesh, const UiRect& rect) {
    const glm::vec4& color = Color();
    // These defaults stay in use without a sprite: one quad with UVs over the whole texture.
    glm::vec2 uvMin{0.0f}, uvMax{1.0f};
    glm::vec2 texSize{1.0f};
    glm::vec4 pixels{0.0f, 0.0f, 1.0f, 1.0f};
    if (m_sprite.Valid()) {
        texSize = {static_cast<float>(std::max(m_sprite.texture->Width(), 1)),
                   static_cast<float>(std::max(m_sprite.texture->Height(), 1))};
        pixels = m_sprite.PixelRect();
        uvMin = glm::vec2(pixels.x, pixels.y) / texSize;
        uvMax = glm::vec2(pixels.x + pixels.z, pixels.y + pixels.w) / texSize;
    }

    UiRect drawn = rect;
    const glm::vec4& border = m_sprite.border;
    // A Sliced image whose borders are all zero takes the single-quad branch, where preserveAspect
    // applies; the nine-slice branch ignores it.
    const bool sliced = m_type == Type::Sliced && m_sprite.Valid() &&
                        (border.x > 0 || border.y > 0 || border.z > 0 || border.w > 0);
    if (sliced) {
        // Borders in canvas units, shrunk together when the rect cannot hold them.
        glm::vec4 b = border / std::max(m_sprite.pixelsPerUnit, 1e-6f);
        const float w = std::max(rect.width, 0.0f), h = std::max(rect.height, 0.0f);
        // Borders of 30 and 10 in a rect 20 wide become 15 and 5. The second is the remainder, so
        // the two meet and leave no middle column.
        if (b.x + b.z > w) b.x = b.x * w / (b.x + b.z), b.z = w - b.x;
        if (b.y + b.w > h) b.y = b.y * h / (b.y + b.w), b.w = h - b.y;
        const float xs[4] = {rect.x, rect.x + b.x, rect.x + w - b.z, rect.x + w};
        const float ys[4] = {rect.y, rect.y + b.y, rect.y + h - b.w, rect.y + h};
        // UVs come from the unshrunk pixel borders, so a shrunk corner shows its whole artwork
        // scaled down rather than cropped.
        const float us[4] = {uvMin.x, (pixels.x + border.x) / texSize.x,
                             (pixels.x + pixels.z - border.z) / texSize.x, uvMax.x};
        const float vs[4] = {uvMin.y, (pixels.y + border.y) / texSize.y,
                             (pixels.y + pixels.w - border.w) / texSize.y, uvMax.y};
        for (int j = 0; j < 3; ++j) {
            for (int i = 0; i < 3; ++i) {
                // Skips cells without area: the row or column of a zero border, and the middle
                // when the borders fill the rect.
                if (xs[i + 1] <= xs[i] || ys[j + 1] <= ys[j]) continue;
                mesh.AddQuad({xs[i], ys[j]}, {xs[i + 1], ys[j + 1]}, {us[i], vs[j]}, {us[i + 1], vs[j + 1]},
                             color);
            }
        }
    } else {
        if (m_preserveAspect && m_sprite.Valid() && pixels.z > 0 && pixels.w > 0 && rect.width > 0 &&
            rect.height > 0) {
            const float aspect = pixels.z / pixels.w;
            glm::vec2 size{rect.width, rect.height};
            // The rect is wider than the sprite, so height limits the size; otherwise width does.
            // A 2:1 sprite in a 100 by 100 rect becomes 100 by 50, starting 25 above the bottom.
            if (size.x / size.y > aspect) {
                size.x = size.y * aspect;
            } else {
                size.y = size.x / aspect;
            }
            const glm::vec2 min = rect.Center() - size * 0.5f;
            drawn = {min.x, min.y, size.x, size.y};
        }
        mesh.AddQuad(drawn.Min(), drawn.Max(), uvMin, uvMax, color);
    }

    if (m_fillAmount < 1.0f) {
        // Measured on the drawn rectangle, not the full rect, so half fill on an aspect-fitted
        // sprite shows half the picture. At 0 the kept range is empty and ClipX removes every
        // quad.
        const float cut = drawn.width * m_fillAmount;
        if (m_fillOrigin == FillOrigin::Left) {
            ClipX(mesh, drawn.x, drawn.x + cut);
        } else {
            ClipX(mesh, drawn.x + drawn.width - cut, drawn.x + drawn.width);
        }
    }
}

void Image::Read(JsonReader& reader) {
    ReadGraphic(reader);
    if (auto sprite = reader.Optional("sprite")) {
        const std::string name = sprite->String();
        // Forgets an earlier stock choice, which OnCreated would otherwise put over a picture
        // loaded here.
        m_stockSprite.reset();
        for (SpriteId id : SpriteFactory::All()) {
            if (SpriteFactory::Name(id) == name) m_stockSprite = id;
        }
        if (m_stockSprite) {
            // Sliced is only the default for such a sprite; an imageType in the template decides
            // for itself further down.
            if (reader.Has("imageType") == false && SpriteFactory::IsSliced(*m_stockSprite))
                m_type = Type::Sliced;
        } else if (SpriteLibrary::IsPicturePath(name)) {
            TexturePtr picture = SpriteLibrary::Get().Load(name);
            if (!picture)
                sprite->Fail("a readable PNG file under the content folder, \"" + name + "\" is not one");
            m_sprite.texture = std::move(picture);
        } else {
            sprite->Fail(
                "the name of a stock sprite (\"panel\", \"button\", ...) or the content path of a PNG "
                "file (\"icons/gem.png\")");
        }
    }
    if (auto border = reader.Optional("spriteBorder")) {
        // Counts for picture files only: OnCreated replaces the whole sprite, border included,
        // when a stock sprite was named.
        m_sprite.border = border->Vec4();
        if (glm::any(glm::lessThan(m_sprite.border, glm::vec4(0.0f))))
            border->Fail("four borders in pixels (left, bottom, right, top), none negative");
    }
    if (auto size = reader.Optional("spriteSize")) {
        m_stockSize = size->Int();
        if (m_stockSize < SpriteFactory::kMinSize || m_stockSize > SpriteFactory::kMaxSize) {
            size->Fail("a size from " + std::to_string(SpriteFactory::kMinSize) + " to " +
                       std::to_string(SpriteFactory::kMaxSize) + " pixels");
        }
    }
    if (auto ppu = reader.Optional("pixelsPerUnit")) {
        m_sprite.pixelsPerUnit = ppu->Float();
        // Written as a negation so that NaN is refused too.
        if (!(m_sprite.pixelsPerUnit > 0)) ppu->Fail("a positive number");
    }
    if (auto type = reader.Optional("imageType")) {
        SetType(type->Enum<Type>({{"Simple", Type::Simple}, {"Sliced", Type::Sliced}}));
    }
    // Runs even when the key is absent, and marks the mesh dirty each time, which covers the
    // sprite fields written directly above.
    SetPreserveAspect(reader.Get("preserveAspect", m_preserveAspect));
    SetFillAmount(reader.Get("fillAmount", m_fillAmount));
    if (auto origin = reader.Optional("fillOrigin")) {
        SetFillOrigin(origin->Enum<FillOrigin>({{"Left", FillOrigin::Left}, {"Right", FillOrigin::Right}}));
    }
}

void Image::OnCreated() {
    Graphic::OnCreated();
    if (!m_stockSprite) return;
    const SpriteInfo info = SpriteFactory::Shared().Get(*m_stockSprite, m_stockSize);
    Sprite sprite(info.texture, glm::vec4(0.0f), info.border);
    // pixelsPerUnit is the one value carried over from the template's sprite; it must be copied
    // before SetSprite replaces m_sprite.
    sprite.pixelsPerUnit = m_sprite.pixelsPerUnit;
    SetSprite(std::move(sprite));
}

}  // namespace Engine
