/*
 * Creates and copies materials and looks up their properties by name. Both constructors draw an id
 * from one process-wide counter, and a copy shares the texture objects, since just their pointers
 * are copied.
 */
#include "engine/render/Material.h"

#include <atomic>

namespace Engine {

namespace {
std::atomic<std::uint64_t> g_nextMaterialId{1};
}  // namespace

Material::Material(std::string shader, std::string name)
    : m_shader(std::move(shader)), m_name(std::move(name)), m_id(g_nextMaterialId++) {}

// Fields are listed by hand so that m_id can differ. A field added to the class must be added here
// and in operator=, or copies silently lose it.
Material::Material(const Material& other)
    : m_shader(other.m_shader),
      m_name(other.m_name),
      m_color(other.m_color),
      m_textures(other.m_textures),
      m_floats(other.m_floats),
      m_transparent(other.m_transparent),
      m_doubleSided(other.m_doubleSided),
      m_renderQueue(other.m_renderQueue),
      m_id(g_nextMaterialId++) {}

Material& Material::operator=(const Material& other) {
    if (this == &other) return *this;
    m_shader = other.m_shader;
    m_name = other.m_name;
    m_color = other.m_color;
    m_textures = other.m_textures;
    m_floats = other.m_floats;
    m_transparent = other.m_transparent;
    m_doubleSided = other.m_doubleSided;
    m_renderQueue = other.m_renderQueue;
    return *this;
}

TexturePtr Material::GetTexture(const std::string& property) const {
    auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& property, TexturePtr texture) {
    m_textures[property] = std::move(texture);
}

// def is returned only for a name that was never set; a stored 0 comes back as 0.
float Material::GetFloat(const std::string& property, float def) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? def : it->second;
}

}  // namespace Engine
