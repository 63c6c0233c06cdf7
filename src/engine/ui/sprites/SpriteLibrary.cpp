/*
 * Finds PNG textures by normalised content path and shares them. Load asks the owning map of added
 * textures first, then the weak map of read ones, and only then goes to disk.
 */
#include "engine/ui/sprites/SpriteLibrary.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/AssetPath.h"
#include "engine/assets/AssetStore.h"
#include "engine/log/Log.h"

namespace Engine {

bool SpriteLibrary::IsPicturePath(std::string_view path) {
    constexpr std::string_view kEnding = ".png";
    // Refuses a bare ".png" (4 characters) and keeps the subtraction below from wrapping on
    // shorter paths.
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
    if (auto it = m_added.find(*key); it != m_added.end()) return it->second;
    if (auto it = m_read.find(*key); it != m_read.end()) {
        // An expired entry falls through to a fresh read, which replaces it.
        if (TexturePtr held = it->second.lock()) return held;
    }
    const AssetStore& store = m_runtime.Module<AssetStore>();
    TexturePtr texture = Texture::Load(store.ContentRoot() / *key);
    if (!texture) return nullptr;
    texture->SetMipmaps(true);
    // Paths no longer held are dropped as new ones come, so the map stays as small as the content.
    std::erase_if(m_read, [](const auto& entry) { return entry.second.expired(); });
    // Only a weak reference is stored, so the caller must hold the returned pointer to keep the
    // texture alive.
    m_read[*key] = texture;
    return texture;
}

void SpriteLibrary::Add(std::string_view path, TexturePtr texture) {
    const std::optional<std::string> key = NormalizeAssetPath(path);
    if (!key || !texture) return;
    // Adding again under the same path replaces the earlier texture.
    m_added[*key] = std::move(texture);
}

std::size_t SpriteLibrary::Size() const {
    std::size_t held = m_added.size();
    // Expired entries linger until the next successful read, so they are skipped here.
    for (const auto& [path, texture] : m_read) held += texture.expired() ? 0 : 1;
    return held;
}

}  // namespace Engine
