#pragma once

#include "engine/ui/Graphic.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/sprites/SpriteFactory.h"

namespace Engine {

// A sprite (or a plain colour without one) over the rectangle.
//   Simple: the sprite stretched over the rect; with preserveAspect, the largest rectangle of
//           the sprite's aspect that fits, centred.
//   Sliced: nine-slice; the corners keep their size in canvas units (border pixels over the
//           sprite's pixelsPerUnit), the edges stretch one way and the middle both. When the rect
//           is smaller than the borders they shrink together.
// A fill amount below 1 cuts the drawn geometry from the right (or from the left with the Right
// origin), for progress bars; sliced images cut the same way, so rounded ends stay round.
class Image final : public Graphic {
public:
    enum class Type { Simple, Sliced };
    enum class FillOrigin { Left, Right };

    const Sprite& GetSprite() const { return m_sprite; }
    void SetSprite(Sprite sprite);
    void SetTexture(TexturePtr texture) { SetSprite(Sprite(std::move(texture))); }

    Type GetType() const { return m_type; }
    void SetType(Type type);
    bool PreserveAspect() const { return m_preserveAspect; }
    void SetPreserveAspect(bool on);
    float FillAmount() const { return m_fillAmount; }
    void SetFillAmount(float amount);
    FillOrigin GetFillOrigin() const { return m_fillOrigin; }
    void SetFillOrigin(FillOrigin origin);

    // The sprite's size in canvas units (0 without a sprite).
    glm::vec2 NativeSize() const;
    // Sizes the rect to the sprite.
    void SetNativeSize();

    TexturePtr MainTexture() const override { return m_sprite.texture; }

    // Reads color, raycastTarget, sprite (a stock sprite's name, or the content path of a PNG file,
    // read at once), spriteSize (a stock sprite's texture height in pixels), spriteBorder (a PNG's
    // nine-slice borders in pixels), pixelsPerUnit, imageType ("Simple", "Sliced"; sliced stock sprites
    // default to sliced), preserveAspect, fillAmount and fillOrigin from a data template. The stock sprite is
    // built when the image is created.
    void Read(JsonReader& reader);

protected:
    void OnCreated() override;
    void PopulateMesh(UiMesh& mesh, const UiRect& rect) override;

private:
    Sprite m_sprite;
    std::optional<SpriteId> m_stockSprite;
    int m_stockSize = 128;
    Type m_type = Type::Simple;
    bool m_preserveAspect = false;
    float m_fillAmount = 1.0f;
    FillOrigin m_fillOrigin = FillOrigin::Left;
};

}  // namespace Engine
