/*
 * Lookups use find, so reading an unset property adds no entry: a texture reads as null, a float
 * as the caller's default.
 */
#include "engine/render/Material.h"

namespace Engine {

Material::Material(std::string shader, std::string name)
    : m_shader(std::move(shader)), m_name(std::move(name)) {}

TexturePtr Material::GetTexture(const std::string& property) const {
    auto it = m_textures.find(property);
    return it == m_textures.end() ? nullptr : it->second;
}

void Material::SetTexture(const std::string& property, TexturePtr texture) {
    // A null texture keeps its key but reads as unset.
    m_textures[property] = std::move(texture);
}

float Material::GetFloat(const std::string& property, float def) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? def : it->second;
}

}  // namespace Engine
