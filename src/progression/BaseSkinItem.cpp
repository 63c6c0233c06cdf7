/*
 * Reads a skin's asset fields, keeps its three flags in the store and loads its texture on first
 * request. Getters refresh a cached flag from the store and setters write both, so the cache holds
 * the last value seen. Open and Try change flags and then call the virtual UpdateCatalogue,
 * through which a subclass refreshes its lists.
 */
#include "progression/BaseSkinItem.h"

#include "core/StoredFlags.h"
#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/log/Log.h"
#include "engine/ui/sprites/SpriteLibrary.h"

namespace {

std::string OptionalPath(const Engine::JsonReader& reader, std::string_view name) {
    const auto field = reader.Optional(name);
    if (!field) return {};
    const std::string text = field->String();
    if (text.empty()) return {};
    const std::optional<std::string> path = Engine::NormalizeAssetPath(text);
    if (!path) field->Error("\"" + text + "\" is not an asset path");
    return *path;
}

}  // namespace

void BaseSkinItem::Read(Engine::JsonReader& reader) {
    m_texSkinPath = OptionalPath(reader, "m_texSkin");
    m_iconSkinPath = OptionalPath(reader, "m_iconSkin");
    const Engine::JsonReader index = reader.Field("Index");
    // A missing field reads as 0, which is also the lowest value accepted.
    Index = index.IsMissing() ? 0 : index.Int();
    if (Index < 0) index.Fail("a display position of 0 or more");
}

// A path "a/b/Rainbow" gives "Rainbow"; a path without a slash is returned whole.
std::string BaseSkinItem::Name() const {
    const std::string& path = Path();
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

bool BaseSkinItem::ReadFlag(const char* prefix, bool& cache) const {
    cache = StoredFlags::Read(prefix + Name(), false);
    return cache;
}

void BaseSkinItem::WriteFlag(const char* prefix, bool& cache, bool value) {
    cache = value;
    StoredFlags::Write(prefix + Name(), value);
}

bool BaseSkinItem::IsOpen() const {
    return ReadFlag(CONST_SKIN_OPEN, m_isOpen);
}
bool BaseSkinItem::IsSelect() const {
    return ReadFlag(CONST_SKIN_SELECT, m_isSelect);
}
bool BaseSkinItem::IsTry() const {
    return ReadFlag(CONST_SKIN_TRY, m_isTry);
}
void BaseSkinItem::SetIsOpen(bool value) {
    WriteFlag(CONST_SKIN_OPEN, m_isOpen, value);
}
void BaseSkinItem::SetIsSelect(bool value) {
    WriteFlag(CONST_SKIN_SELECT, m_isSelect, value);
}
void BaseSkinItem::SetIsTry(bool value) {
    WriteFlag(CONST_SKIN_TRY, m_isTry, value);
}

void BaseSkinItem::Open() {
    // A skin already owned is left alone, so opening it again does not select it.
    if (IsOpen()) return;
    SetIsOpen(true);
    // An owned skin is no longer on trial.
    SetIsTry(false);
    // Through the virtual slot, so the subclass tells its catalogue.
    Select();
    // Runs after all flags are written, so the rebuilt lists see the final state.
    UpdateCatalogue();
}

void BaseSkinItem::Select() {
    SetIsSelect(true);
}

void BaseSkinItem::DeSelect() {
    SetIsSelect(false);
}

void BaseSkinItem::Try() {
    // The cached flags, as the last read or write left them.
    if (m_isOpen || m_isTry) return;
    SetIsTry(true);
    UpdateCatalogue();
}

// Writes the flags directly, without DeSelect or UpdateCatalogue, so no catalogue is told from
// here.
void BaseSkinItem::Close() {
    SetIsOpen(false);
    SetIsSelect(false);
    SetIsTry(false);
}

void BaseSkinItem::DebugOpen() {
    SetIsOpen(true);
}

void BaseSkinItem::UpdateCatalogue() {
    Engine::Log::Warning("Unknown type " + Name());
}

Engine::TexturePtr BaseSkinItem::TexSkin() const {
    if (!m_texSkinTried && !m_texSkinPath.empty()) {
        // Set before loading, so a failed load is not repeated at every call.
        m_texSkinTried = true;
        m_texSkin = Engine::SpriteLibrary::Get().Load(m_texSkinPath);
        if (m_texSkin && TextureRepeats()) m_texSkin->SetRepeat(true);
    }
    return m_texSkin;
}
