#pragma once

#include <string>

#include "engine/render/Texture.h"
#include "progression/AbstractBaseSkinItem.h"

// One skin with three flags kept in the store under the prefix and the asset's name ("Skin_open_"
// + "Rainbow"): open (owned), selected (in use) and on trial. Those keys are in every saved game,
// so a skin's asset name is never changed and is unique across both catalogues.
//
// File fields (all optional):
//   "m_texSkin":  the texture written into the catalogue's material, a PNG's content path
//                 ("Skins/Textures/PopIt/Rainbow.png")
//   "m_iconSkin": the icon shown in lists, a PNG's content path
//   "Index":      display position in the customize panel; 0 (the default) lets the catalogue number it
class BaseSkinItem : public AbstractBaseSkinItem {
public:
    static constexpr const char* CONST_SKIN_OPEN = "Skin_open_";
    static constexpr const char* CONST_SKIN_SELECT = "Skin_select_";
    static constexpr const char* CONST_SKIN_TRY = "Skin_try_";

    int Index = 0;

    void Read(Engine::JsonReader& reader) override;

    // The last segment of its asset path: the part of its store keys after the prefix.
    std::string Name() const;

    // Read from the store at every call (absent is false, any non-zero value true) and cached.
    bool IsOpen() const;
    bool IsSelect() const;
    bool IsTry() const;
    // Cached and written as 1 or 0.
    void SetIsOpen(bool value);
    void SetIsSelect(bool value);
    void SetIsTry(bool value);

    void Open() override;
    void Select() override;
    void Try() override;
    void Close() override;
    void DeSelect() override;
    void TrySelect() override {}
    void DebugOpen() override;

    // Loaded on first use; none (logged once by the loader) when the file is missing or unreadable.
    Engine::TexturePtr TexSkin() const;
    const std::string& TexSkinPath() const { return m_texSkinPath; }
    const std::string& IconSkinPath() const { return m_iconSkinPath; }

protected:
    BaseSkinItem() = default;

    // Rebuilds the lists of the catalogue this kind of skin belongs to; a kind without one logs
    // "Unknown type {0}" with the skin.
    virtual void UpdateCatalogue();
    // Whether the texture tiles (a table surface) rather than stretching once over its mesh.
    virtual bool TextureRepeats() const { return false; }

private:
    bool ReadFlag(const char* prefix, bool& cache) const;
    void WriteFlag(const char* prefix, bool& cache, bool value);

    mutable bool m_isOpen = false;
    mutable bool m_isSelect = false;
    mutable bool m_isTry = false;
    std::string m_texSkinPath;
    std::string m_iconSkinPath;
    mutable Engine::TexturePtr m_texSkin;
    mutable bool m_texSkinTried = false;
};
