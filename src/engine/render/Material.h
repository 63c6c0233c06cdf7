#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <map>
#include <memory>
#include <string>

#include "engine/render/Texture.h"

namespace Engine {

// How a surface is drawn: a shader by name, a colour, textures by property name ("_BaseMap") and
// float properties. Renderers share a material through a shared_ptr, so changing a shared
// material's texture changes every object drawn with it.
class Material {
public:
    static constexpr const char* kBaseMap = "_BaseMap";

    // Shaders the renderer knows: "Lit" (silicone, table), "Unlit", "Zone", "Particle", "UI".
    explicit Material(std::string shader = "Lit", std::string name = {});
    // A copy is a material of its own, with an id of its own; assignment keeps the id.
    Material(const Material& other);
    Material& operator=(const Material& other);

    const std::string& Shader() const { return m_shader; }
    const std::string& Name() const { return m_name; }

    const glm::vec4& Color() const { return m_color; }
    void SetColor(const glm::vec4& c) { m_color = c; }

    TexturePtr GetTexture(const std::string& property) const;
    void SetTexture(const std::string& property, TexturePtr texture);
    TexturePtr MainTexture() const { return GetTexture(kBaseMap); }

    float GetFloat(const std::string& property, float def = 0) const;
    void SetFloat(const std::string& property, float value) { m_floats[property] = value; }
    const std::map<std::string, float>& Floats() const { return m_floats; }

    bool Transparent() const { return m_transparent; }
    void SetTransparent(bool on) { m_transparent = on; }
    // Both sides drawn, each lit from the side facing the viewer (thin shells, turned-over toys).
    bool DoubleSided() const { return m_doubleSided; }
    void SetDoubleSided(bool on) { m_doubleSided = on; }
    // Lower draws first within its pass.
    int RenderQueue() const { return m_renderQueue; }
    void SetRenderQueue(int q) { m_renderQueue = q; }

    std::shared_ptr<Material> Copy() const { return std::make_shared<Material>(*this); }

    // Unique in the process and given out in creation order, so the draw order, which sorts by
    // it, is the same from run to run (an address is not).
    std::uint64_t Id() const { return m_id; }

private:
    std::string m_shader;
    std::string m_name;
    glm::vec4 m_color{1.0f};
    std::map<std::string, TexturePtr> m_textures;
    std::map<std::string, float> m_floats;
    bool m_transparent = false;
    bool m_doubleSided = false;
    int m_renderQueue = 0;
    std::uint64_t m_id;
};

using MaterialPtr = std::shared_ptr<Material>;

}  // namespace Engine
