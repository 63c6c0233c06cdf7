/*
 * Builds the scenes and data that level tests run on, without loading any shipped content.
 * BuildLevel creates a complete level inside the caller's Runtime and returns a Level, a set of
 * plain pointers into those objects, so it is of use only while that Runtime keeps them alive.
 * ListenToEveryEndStage records the order in which the end-of-level listeners run. Hub writes a
 * small set of JSON files, points the asset system at them and loads the data manager from there;
 * it also sets the stored player level for as long as it lives.
 */
#pragma once

#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "core/PlayerData.h"
#include "core/StoredKeys.h"
#include "core/game/DataManager.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/events/SubscriptionBag.h"
#include "engine/physics/BoxCollider.h"
#include "engine/store/Store.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelZone.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"

namespace LevelTesting {

// One listener of each end-of-level kind, each noting its kind's name in `calls` when it runs.
inline void ListenToEveryEndStage(Engine::SubscriptionBag& bag, std::vector<std::string>& calls) {
    using Listener = EndLevelEvent::Listener;
    const std::pair<Listener, const char*> listeners[] = {
        {Listener::PlayLevelAnimation, "PlayLevelAnimation"},
        {Listener::OnBeforeEndLevel, "OnBeforeEndLevel"},
        {Listener::OnEndLevel, "OnEndLevel"}};
    for (const auto& [listener, name] : listeners) {
        // `calls` is captured by reference, so the vector must outlive the subscriptions held in
        // `bag`. `name` is a copied pointer to a string literal and stays valid.
        bag.Add(LevelController::OnEndLevel.Subscribe(listener, [&calls, name] { calls.push_back(name); }));
    }
}

// A hand-built level: a root with the controllers, the merge anchor, one piece per entry of
// `bubblesPerPiece` (one part each, side by side along x, solved one unit apart) and their zones.
struct Level {
    LevelController* controller = nullptr;
    // Null unless the level was built with `bonus` set, as is `rotate`.
    LevelBonusController* bonus = nullptr;
    Engine::Transform* dummy = nullptr;
    Engine::Transform* rotate = nullptr;
    std::vector<ContainerPopIt*> pieces;
    // Flat across pieces, in piece order: for {2, 3} bubbles, indices 0-1 belong to piece 0 and
    // 2-4 to piece 1.
    std::vector<PopItItem*> bubbles;

    int BubblesPopped() const {
        int popped = 0;
        for (const PopItItem* bubble : bubbles) popped += bubble->IsUse() ? 1 : 0;
        return popped;
    }
};

struct LevelOptions {
    std::vector<int> bubblesPerPiece{2};
    bool bonus = false;
    int countCrystal = LevelController::kDefaultCountCrystal;
    // neighbours[i] lists the pieces that touch piece i when solved.
    std::vector<std::vector<int>> neighbours;
};

inline Level BuildLevel(Engine::Runtime& rt, std::vector<int> bubblesPerPiece, bool bonus = false,
                        int countCrystal = LevelController::kDefaultCountCrystal,
                        std::vector<std::vector<int>> neighbours = {}) {
    LevelOptions options;
    options.bubblesPerPiece = std::move(bubblesPerPiece);
    options.bonus = bonus;
    options.countCrystal = countCrystal;
    options.neighbours = std::move(neighbours);
    Level level;
    Engine::GameObject& root = rt.CreateGameObject("Level");
    level.controller = &root.AddComponent<LevelController>();
    Engine::Transform* holder = &root.GetTransform();
    if (options.bonus) {
        level.bonus = &root.AddComponent<LevelBonusController>();
        // From here the turntable replaces the root as parent, so the dummy, the zones and the
        // pieces all hang under it and turn with it.
        Engine::GameObject& rotate = rt.CreateGameObject("Rotate Object", holder);
        rotate.GetTransform().SetLocalEulerAngles({0.0f, LevelBonusController::kStartAngle, 0.0f});
        level.bonus->SetRotateObject(rotate.GetTransform());
        level.rotate = &rotate.GetTransform();
        holder = level.rotate;
    }
    level.dummy = &rt.CreateGameObject("Complete Dummy", holder).GetTransform();

    LevelZone& levelZone = rt.CreateGameObject("Zones", holder).AddComponent<LevelZone>();
    std::vector<ContainerZone*> zones;
    for (std::size_t i = 0; i < options.bubblesPerPiece.size(); ++i) {
        Engine::GameObject& pieceObject = rt.CreateGameObject("Piece " + std::to_string(i), holder);
        pieceObject.GetTransform().SetPosition({static_cast<float>(i), 0.0f, 0.0f});
        ContainerPopIt& piece = pieceObject.AddComponent<ContainerPopIt>();
        Engine::GameObject& partObject = rt.CreateGameObject("Part", &pieceObject.GetTransform());
        PopItController& part = partObject.AddComponent<PopItController>();
        for (int b = 0; b < options.bubblesPerPiece[i]; ++b) {
            Engine::GameObject& bubbleObject = rt.CreateGameObject("Bubble", &partObject.GetTransform());
            bubbleObject.AddComponent<Engine::BoxCollider>();
            PopItItem& bubble = bubbleObject.AddComponent<PopItItem>();
            part.Init(bubble);
            level.bubbles.push_back(&bubble);
        }
        // Init is overloaded on the element type of the vector: parts here, neighbouring pieces in
        // the loop further down.
        piece.Init(std::vector<PopItController*>{&part});
        level.pieces.push_back(&piece);
        zones.push_back(
            &rt.CreateGameObject("Zone", &levelZone.GetTransform()).AddComponent<ContainerZone>());
    }
    // A second pass, because a list may name a piece created after its own. Links are set just as
    // given, so a mutual pair needs both sides: {{1}, {0}}. Lists beyond the last piece are
    // ignored, but each index inside a list must name an existing piece.
    for (std::size_t i = 0; i < options.neighbours.size() && i < level.pieces.size(); ++i) {
        std::vector<ContainerPopIt*> near;
        for (int n : options.neighbours[i]) near.push_back(level.pieces[static_cast<std::size_t>(n)]);
        level.pieces[i]->Init(near);
    }
    // `zones` and `level.pieces` run in parallel, entry i of one belonging with entry i of the
    // other. Both Init calls come while the pieces still stand in their solved places.
    levelZone.Init(zones);
    level.controller->Init(levelZone, level.pieces, *level.dummy);
    level.controller->SetCountCrystal(options.countCrystal);
    // Scattered start poses, away from the solved ones.
    for (ContainerPopIt* piece : level.pieces) {
        // Read before the move, since both the start pose and the new position derive from it:
        // piece 1, solved at (1, 0, 0), starts at (1, -3, 0).
        const glm::vec3 solved = piece->GetTransform().Position();
        piece->SetStartTransform(solved + glm::vec3(0.0f, -3.0f, 0.0f), glm::vec3(0.0f), glm::vec3(0.75f));
        piece->GetTransform().SetPosition(solved + glm::vec3(0.0f, -3.0f, 0.0f));
    }
    return level;
}

// A data hub with the given stress type and puzzle switches in a content folder of its own.
class Hub {
public:
    // `stressType` is pasted into the JSON unquoted, so it must already be a valid JSON value; a
    // string needs its own quotes.
    Hub(const std::string& stressType, bool puzzleLevel, bool puzzleBonus, int playerLevel = 2) {
        // The root must be set before the Load below, which finds its files through it.
        Engine::Assets::SetContentRoot(m_content.Root());
        m_content.Write("Player Data.json", R"({"type": "PlayerData"})");
        m_content.Write("Ui Data Config.json", R"({"type": "UiDataConfig", "coinValue": 1})");
        // The object is left open here; its closing brace is added when the file is written, after
        // the loop has appended more fields.
        std::string text = R"({"type": "Game.DataManager", "editorCheck": "WithBonus", "stressType": )" +
                           stressType + ", \"IsEnablePuzzleLevel\": " + (puzzleLevel ? "true" : "false") +
                           ", \"IsEnablePuzzleBonus\": " + (puzzleBonus ? "true" : "false") +
                           R"(, "IsFreeBonusLevel": false, "m_playerData": "Player Data",
                           "m_uiDataConfig": "Ui Data Config")";
        // These references all carry the same name, for which no file is written here.
        for (const char* field :
             {"m_levelData", "m_popItSkinData", "m_tableSkinData", "m_SoundData", "m_levelRewardDataBase",
              "m_levelRewardDataWithBonus", "m_levelRewardDataWithoutCurrency"}) {
            text += std::string(", \"") + field + "\": \"Somewhere\"";
        }
        m_content.Write("Data Manager.json", text + "}");
        m_hub = Engine::Assets::Load<Game::DataManager>(Game::DataManager::kAssetPath);
        Engine::Store::Get().SetInt(StoredKeys::kPlayerLevel, playerLevel);
    }
    // The store outlives this object, so the level is removed here to keep it from leaking into
    // the next test. The key is deleted, not put back to an earlier value.
    ~Hub() { Engine::Store::Get().DeleteKey(StoredKeys::kPlayerLevel); }
    // A copy's destructor would delete the stored level while the other hub still relies on it.
    Hub(const Hub&) = delete;
    Hub& operator=(const Hub&) = delete;

    // Hands on whatever Load returned, unchecked; the hub does not delete it.
    const Game::DataManager* Get() const { return m_hub; }

private:
    Engine::Testing::ContentFolder m_content;
    const Game::DataManager* m_hub = nullptr;
};

}  // namespace LevelTesting
