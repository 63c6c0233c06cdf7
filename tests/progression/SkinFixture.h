/*
 * Gives skin tests a tiny content folder in place of the shipped one, so that they can count on
 * exact names and numbers of skins. The constructor points the asset loader at the folder and
 * empties the store; a test then calls WriteCatalogues, adds files of its own if needed, and calls
 * InitBoth once the store holds the flags it wants. The accessors go through the hub, and the
 * paint helpers turn a material's texture back into a skin name, so tests can compare plain
 * strings.
 */
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/render/Texture.h"
#include "engine/store/Store.h"
#include "gameplay/LevelMaterials.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"

// A hub with small catalogues in a content folder of its own and an empty store: pop-it skins
// P0 (start) to P<n>, table skins T0 (start) to T<m>, each a one-pixel texture of its own shade,
// and a reward track written by the test ("Track").
class SkinFixture : public ::testing::Test {
protected:
    SkinFixture() {
        // The folder is a member and therefore exists already. The root is set before a test can
        // load anything, so the hub and its skins come from this folder.
        Engine::Assets::SetContentRoot(m_content.Root());
        Engine::Store::Get().Values().DeleteAll();
    }
    ~SkinFixture() override { Engine::Store::Get().Values().DeleteAll(); }

    // Has to run before Hub(), which loads the files written here. Both counts leave out the start
    // skin.
    void WriteCatalogues(int popIts, int tables) {
        WriteKind("P", "PopItSkinItem", "PopItSkinData", "m_matPopit", "PopIt", "m_popItSkinStartItem",
                  "m_popItSkinItems", popIts);
        WriteKind("T", "TableSkinItem", "TableSkinData", "m_matTable", "Table", "m_tableSkinStartItem",
                  "m_tableSkinItems", tables);
        m_content.Write("Player Data.json", R"({"type": "PlayerData"})");
        // The hub finds the catalogues under the names P and T, which WriteKind uses as file
        // names. All three track slots name the same file, so a test writes one track whichever
        // version it plays.
        m_content.Write("Data Manager.json", R"({"type": "Game.DataManager",
            "IsEnablePuzzleBonus": false, "IsEnablePuzzleLevel": true, "editorCheck": "WithBonus",
            "stressType": "Base", "IsFreeBonusLevel": false, "m_levelData": "levels/Level Data",
            "m_playerData": "Player Data", "m_popItSkinData": "P", "m_tableSkinData": "T",
            "m_SoundData": "Sound Data", "m_levelRewardDataBase": "Track",
            "m_levelRewardDataWithBonus": "Track", "m_levelRewardDataWithoutCurrency": "Track",
            "m_uiDataConfig": "Ui Data Config"})");
        m_content.Write("bonus/B1.json", R"({"type": "LevelBonusItemInfo"})");
        m_content.Write("bonus/B2.json", R"({"type": "LevelBonusItemInfo"})");
    }

    // Loads by name on each call and does not check for null. Tests rely on repeated loads giving
    // the same objects: they initialise through one call and compare addresses from another.
    Game::DataManager& Hub() { return *Engine::Assets::Load<Game::DataManager>("Data Manager"); }
    PopItSkinData& PopIts() { return *Hub().PopItSkinData(); }
    TableSkinData& Tables() { return *Hub().TableSkinData(); }
    void InitBoth() {
        PopIts().Init();
        Tables().Init();
    }
    // The number must be one that was written, 0 for the start skin, since the result is
    // dereferenced unchecked.
    PopItSkinItem& P(int i) { return *PopIts().Find("P" + std::to_string(i)); }
    TableSkinItem& T(int i) { return *Tables().Find("T" + std::to_string(i)); }

    // The skin whose texture a material shows now ("P3"), or the texture's own name.
    static std::string Shown(const Engine::MaterialPtr& material) {
        std::string name = material->MainTexture()->Name();
        // Textures loaded from a file carry its extension in their name: "P3.png" is cut to "P3".
        // Other names come back unchanged.
        if (name.ends_with(".png")) name.resize(name.size() - 4);
        return name;
    }
    std::string PopItShows() { return Shown(LevelMaterials::Get().PopIt()); }
    std::string TableShows() { return Shown(LevelMaterials::Get().Table()); }

    // A template because a vector of pop-it item pointers does not convert to a vector of base
    // item pointers. The order of the list is kept, so tests compare order as well as content.
    template <class Item>
    static std::vector<std::string> Names(const std::vector<Item*>& items) {
        std::vector<std::string> out;
        for (const Item* item : items) out.push_back(item->Name());
        return out;
    }

    Engine::Runtime m_rt;
    Engine::Testing::ContentFolder m_content;

private:
    void WriteKind(const std::string& prefix, const char* itemType, const char* type, const char* matField,
                   const char* material, const char* startField, const char* itemsField, int count) {
        std::string items;
        // Runs to count inclusive, because number 0 is the start skin: a count of 4 writes five
        // skins.
        for (int i = 0; i <= count; ++i) {
            const std::string name = prefix + std::to_string(i);
            // P3 gets shade 30. The value fits a byte up to skin 25, at 250.
            const auto shade = static_cast<std::uint8_t>(10 * i);
            std::filesystem::create_directories(m_content.Root() / "tex");
            Engine::Texture(1, 1, {shade, shade, shade, 255}, name)
                .SavePng(m_content.Root() / ("tex/" + name + ".png"));
            m_content.Write("skins/" + name + ".json", std::string(R"({"type": ")") + itemType +
                                                           R"(", "m_texSkin": "tex/)" + name + R"(.png"})");
            // The start skin has its own field and stays out of the list, as a catalogue that
            // lists it again is refused. A count of 2 gives "skins/P1", "skins/P2"; a count of 0
            // leaves the list empty.
            if (i > 0) items += std::string(i > 1 ? ", " : "") + "\"skins/" + name + "\"";
        }
        m_content.Write(prefix + ".json", std::string(R"({"type": ")") + type + R"(", ")" + matField +
                                              R"(": ")" + material + R"(", ")" + startField +
                                              R"(": "skins/)" + prefix + R"(0", ")" + itemsField + R"(": [)" +
                                              items + "]}");
    }
};
