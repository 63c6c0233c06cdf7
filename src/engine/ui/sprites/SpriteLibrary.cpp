#include "engine/ui/sprites/SpriteLibrary.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"

namespace Engine {

bool SpriteLibrary::IsPicturePath(std::string_view path) {
    constexpr std::string_view kEnding = ".png";
    if (path.size() <= kEnding.size()) return false;
    const std::string_view end = path.substr(path.size() - kEnding.size());
    return std::equal(end.begin(), end.end(), kEnding.begin(),
                      [](char a, char b) { return std::tolower(static_cast<unsigned char>(a)) == b; });
}

TexturePtr SpriteLibrary::Load(std::string_view path) {
    const std::optional<std::string> key = NormalizeAssetPath(path);
    if (!key || !IsPicturePath(*key)) {
        Log::Warning("Sprite path \"" + std::string(path) + "\" is not a PNG file inside the content folder");
        return nullptr;
    }
    if (auto it = m_cache.find(*key); it != m_cache.end()) return it->second;
    const AssetStore& store = m_runtime.Module<AssetStore>();
    TexturePtr texture = Texture::Load(store.ContentRoot() / *key);
    if (!texture) return nullptr;
    texture->SetMipmaps(true);
    m_cache.emplace(*key, texture);
    return texture;
}

void SpriteLibrary::Add(std::string_view path, TexturePtr texture) {
    const std::optional<std::string> key = NormalizeAssetPath(path);
    if (!key || !texture) return;
    m_cache[*key] = std::move(texture);
}

}  // namespace Engine
