#pragma once

#include <vector>

#include "progression/TypeReward.h"

namespace Engine {
class JsonReader;
}

class BaseSkinItem;
class LevelBonusItemInfo;
class LevelColorsItemInfo;
class LevelRewardData;

// One entry of a reward track, falling due at a level: a skin (Single), a mini shop of up to three
// skins (Shop), a bonus level offer (Bonus), a colour set (Colors) or crystals (Crystal). Fields
// of its object in the track file (all but the kind optional):
//   "m_typeReward": "Single" | "Shop" | "Bonus" | "Colors" | "Crystal"
//   "m_needLevel": the level it falls due at
//   "m_reward": a skin's path (Single); drawn at random on first read when absent
//   "m_shopRewards": skin paths (Shop); generated at every read when absent or empty
//   "m_bonusReward": a LevelBonusItemInfo path (Bonus), "m_colorReward": a LevelColorsItemInfo path
//   (Colors); drawn from the track's pools on first read when absent
//   "m_countCrystal": crystals (Crystal)
// Random picks live in memory only, for the run.
class LevelRewardItem {
public:
    void Read(const Engine::JsonReader& reader);

    ::TypeReward TypeReward() const { return m_typeReward; }
    // A Bonus or Colors entry is due one level early: its screen comes before that level.
    int NeedLevel() const;
    int CountCrystal() const { return m_countCrystal; }
    bool IsTypeRewardSingle() const { return m_typeReward == ::TypeReward::Single; }
    bool IsTypeRewardShop() const { return m_typeReward == ::TypeReward::Shop; }
    bool IsTypeRewardBonus() const { return m_typeReward == ::TypeReward::Bonus; }
    bool IsTypeRewardColors() const { return m_typeReward == ::TypeReward::Colors; }
    bool IsTypeRewardCrystal() const { return m_typeReward == ::TypeReward::Crystal; }

    // The entry's skin, drawn when it has none; none when nothing is left to draw.
    BaseSkinItem* Reward();
    // The fixed list when the file gives one, else a new draw at every call.
    std::vector<BaseSkinItem*> ShopRewards() { return GetMiniShopReward(); }
    const LevelBonusItemInfo* BonusReward();
    const LevelColorsItemInfo* ColorsReward();

    // Closed pop-it skins then closed table skins, each in catalogue order; the same for trial skins.
    std::vector<BaseSkinItem*> GetCloseSkinItems() const;
    std::vector<BaseSkinItem*> GetTrySkinItems() const;

    // A random closed skin, else a random trial skin, stored as the entry's skin; none (and the
    // skin unchanged) when neither is left.
    BaseSkinItem* SetNewReward();
    // Makes sure the entry holds a skin the player does not own yet: true when it does now.
    bool TryNewReward();
    const LevelBonusItemInfo* SetNewBonusReward();
    const LevelColorsItemInfo* SetNewColorsReward();
    // The next read draws anew.
    void BonusRewardNull() { m_bonusReward = nullptr; }
    void ColorsRewardNull() { m_colorReward = nullptr; }
    void NewLevel(int nextLevel) { m_needLevel = nextLevel; }

    // Up to three closed skins, never the one the next single reward gives: two from the longer of
    // the pop-it and table lists, one from the other.
    std::vector<BaseSkinItem*> GetMiniShopReward();

    // The skin as stored, without drawing one.
    BaseSkinItem* StoredReward() const { return m_reward; }
    const std::vector<BaseSkinItem*>& FixedShopRewards() const { return m_shopRewards; }
    const LevelBonusItemInfo* StoredBonusReward() const { return m_bonusReward; }
    const LevelColorsItemInfo* StoredColorsReward() const { return m_colorReward; }

private:
    friend class LevelRewardData;

    ::TypeReward m_typeReward = ::TypeReward::Single;
    // Owned by the asset store.
    BaseSkinItem* m_reward = nullptr;
    std::vector<BaseSkinItem*> m_shopRewards;
    const LevelBonusItemInfo* m_bonusReward = nullptr;
    const LevelColorsItemInfo* m_colorReward = nullptr;
    int m_countCrystal = 0;
    int m_needLevel = 0;
    // The track that holds the entry: its pools and catalogues.
    LevelRewardData* m_track = nullptr;
};
