/*
 * Holds the content of one reward entry and fills in what the file left out. The getters return
 * stored content or draw it through m_track, from the skin catalogues or the track's pools, so the
 * owning track must have adopted the entry first. A drawn skin, bonus or colour set is stored, so
 * later reads agree until it is replaced or cleared. A generated shop list is not stored: a caller
 * that shows it and then sells from it has to keep the list it got.
 */
#include "progression/LevelRewardItem.h"

#include <algorithm>

#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/random/Random.h"
#include "progression/BaseSkinItem.h"
#include "progression/LevelBonusItemInfo.h"
#include "progression/LevelColorsItemInfo.h"
#include "progression/LevelRewardData.h"
#include "progression/PopItSkinData.h"
#include "progression/TableSkinData.h"

namespace {

template <class T>
T* Pick(const std::vector<T*>& items) {
    // An empty list gives null, and Range is not asked for a number from an empty span.
    if (items.empty()) return nullptr;
    return items[static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(items.size())))];
}

// Removes what it returns, so repeated calls on one list cannot give the same element twice. The
// list must not be empty.
template <class T>
T* Take(std::vector<T*>& items) {
    const auto i = static_cast<std::size_t>(Engine::Random::Range(0, static_cast<int>(items.size())));
    T* item = items[i];
    items.erase(items.begin() + static_cast<std::ptrdiff_t>(i));
    return item;
}

// The lists hold pop-it or table skin pointers, which convert to the base pointer as they are
// inserted.
template <class List>
void Append(std::vector<BaseSkinItem*>& out, const List& list) {
    out.insert(out.end(), list.begin(), list.end());
}

}  // namespace

void LevelRewardItem::Read(const Engine::JsonReader& reader) {
    m_typeReward = reader.Field("m_typeReward")
                       .Enum<::TypeReward>({{"Single", ::TypeReward::Single},
                                            {"Shop", ::TypeReward::Shop},
                                            {"Bonus", ::TypeReward::Bonus},
                                            {"Colors", ::TypeReward::Colors},
                                            {"Crystal", ::TypeReward::Crystal}});
    // An entry without a level gets 0, so player level does not hold it back once the track's
    // position reaches it.
    m_needLevel = reader.Get<int>("m_needLevel", 0);
    m_countCrystal = reader.Get<int>("m_countCrystal", 0);
    if (const auto reward = reader.Optional("m_reward"))
        m_reward = Engine::Assets::Reference<BaseSkinItem>(*reward);
    m_shopRewards.clear();
    if (const auto shop = reader.Optional("m_shopRewards")) {
        for (const Engine::JsonReader skin : shop->Array())
            m_shopRewards.push_back(Engine::Assets::Reference<BaseSkinItem>(skin));
    }
    if (const auto bonus = reader.Optional("m_bonusReward"))
        m_bonusReward = Engine::Assets::Reference<LevelBonusItemInfo>(*bonus);
    if (const auto colors = reader.Optional("m_colorReward"))
        m_colorReward = Engine::Assets::Reference<LevelColorsItemInfo>(*colors);
}

int LevelRewardItem::NeedLevel() const {
    // A bonus entry written for level 8 answers 7, so IsCheckLevelReward lets it through when the
    // player is at 7.
    return IsTypeRewardBonus() || IsTypeRewardColors() ? m_needLevel - 1 : m_needLevel;
}

BaseSkinItem* LevelRewardItem::Reward() {
    // A stored skin is returned even if the player has come to own it; replacing it is the job of
    // TryNewReward.
    return m_reward ? m_reward : SetNewReward();
}

const LevelBonusItemInfo* LevelRewardItem::BonusReward() {
    return m_bonusReward ? m_bonusReward : SetNewBonusReward();
}

const LevelColorsItemInfo* LevelRewardItem::ColorsReward() {
    return m_colorReward ? m_colorReward : SetNewColorsReward();
}

std::vector<BaseSkinItem*> LevelRewardItem::GetCloseSkinItems() const {
    std::vector<BaseSkinItem*> out;
    Append(out, m_track->PopItSkins()->GetClosePopSkinItemList());
    Append(out, m_track->TableSkins()->GetCloseTableSkinItemList());
    return out;
}

std::vector<BaseSkinItem*> LevelRewardItem::GetTrySkinItems() const {
    std::vector<BaseSkinItem*> out;
    Append(out, m_track->PopItSkins()->GetTryPopItSkinItems());
    Append(out, m_track->TableSkins()->GetTryTableSkinItems());
    return out;
}

// Draws again even when the stored skin is still unowned, unlike TryNewReward. Trial skins are
// considered only when no closed one is left, and the early return leaves m_reward as it was.
BaseSkinItem* LevelRewardItem::SetNewReward() {
    std::vector<BaseSkinItem*> candidates = GetCloseSkinItems();
    if (candidates.empty()) candidates = GetTrySkinItems();
    if (candidates.empty()) return nullptr;
    m_reward = Pick(candidates);
    return m_reward;
}

bool LevelRewardItem::TryNewReward() {
    const std::vector<BaseSkinItem*> closed = GetCloseSkinItems();
    if (!closed.empty()) {
        // Only a single entry needs a skin of its own, so for other kinds it is enough that closed
        // skins exist. A single entry keeps a skin that is not open yet, so the reward does not
        // change between calls.
        if (!IsTypeRewardSingle() || (m_reward && !m_reward->IsOpen())) return true;
        m_reward = Pick(closed);
        return true;
    }
    const std::vector<BaseSkinItem*> trial = GetTrySkinItems();
    if (trial.empty()) return false;
    // Reached only with no closed skins left; the draw then replaces whatever skin was stored.
    m_reward = Pick(trial);
    return true;
}

const LevelBonusItemInfo* LevelRewardItem::SetNewBonusReward() {
    m_bonusReward = m_track->GetRandomBonusRewardRewardItem();
    return m_bonusReward;
}

const LevelColorsItemInfo* LevelRewardItem::SetNewColorsReward() {
    // An empty colours pool stores null, so the next ColorsReward call tries the draw again.
    m_colorReward = m_track->GetRandomColorsRewardRewardItem();
    return m_colorReward;
}

std::vector<BaseSkinItem*> LevelRewardItem::GetMiniShopReward() {
    if (!m_shopRewards.empty()) return m_shopRewards;

    // Reading the next single reward's skin may draw it, which fixes that reward.
    LevelRewardItem* next = m_track->GetNextRewardToSingleLevelReward();
    const BaseSkinItem* excluded = next ? next->Reward() : nullptr;
    // Working copies: Take erases from them, while the catalogues hand out their closed lists by
    // reference and must not lose items here.
    std::vector<BaseSkinItem*> popIts;
    std::vector<BaseSkinItem*> tables;
    for (BaseSkinItem* skin : m_track->PopItSkins()->GetClosePopSkinItemList())
        if (skin != excluded) popIts.push_back(skin);
    for (BaseSkinItem* skin : m_track->TableSkins()->GetCloseTableSkinItemList())
        if (skin != excluded) tables.push_back(skin);

    const std::size_t total = popIts.size() + tables.size();
    std::vector<BaseSkinItem*> candidates;
    // Too few for a full shop, so all are offered, pop-its first; the result may be empty.
    if (total < 3) {
        Append(candidates, popIts);
        Append(candidates, tables);
        return candidates;
    }
    // Both lines test the same condition before anything is taken, so the two names cannot end up
    // on one list; a tie favours the pop-its. With at least 3 skins in total the longer list has 2
    // or more, enough for the first two takes.
    std::vector<BaseSkinItem*>& priority = popIts.size() >= tables.size() ? popIts : tables;
    std::vector<BaseSkinItem*>& second = popIts.size() >= tables.size() ? tables : popIts;
    candidates.push_back(Take(priority));
    candidates.push_back(Take(priority));
    // An empty second list means the longer one held all 3 or more, so a third take is possible.
    // Four pop-its and two tables give two and one; three pop-its and no tables give three
    // pop-its.
    candidates.push_back(second.empty() ? Take(priority) : Take(second));
    return candidates;
}
