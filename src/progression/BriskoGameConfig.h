#pragma once

#include <string>

#include "progression/TypeStress.h"
#include "progression/TypeVersion.h"

namespace Engine {
class JsonReader;
}

namespace Game {
class DataManager;
}

// This game's part of the publisher's remote configuration, reached as Brisko::gameConfig() and
// always present. The public members are the keys of the remote object "game_settings", with the
// values they have when the remote file does not set them. Of those only firstItemPrice (and,
// unused, secondItemPrice) matter: the properties answer from fixed values and from the hub's
// switches, so a remote change cannot switch the game's version or its puzzle stages.
class BriskoGameConfig {
public:
    static constexpr const char* kRemoteObject = "game_settings";

    int some_param = 0;
    float other_param = 2;
    std::string string_param;
    int levelRewardVersion = 0;
    int secondItemPrice = 0;
    int firstItemPrice = 0;
    int isEnablePuzzleBase = 0;
    int isEnablePuzzleBonus = 0;
    int stressType = 0;
    bool isFreeBonusLevel = false;

    // Takes each key present in the "game_settings" object. A value of the wrong kind is ignored
    // with a warning that names the file and the key, so one bad key cannot lose the others;
    // unknown keys are ignored (the remote side may know newer ones).
    void ApplyRemote(const Engine::JsonReader& gameSettings);

    // Always WithBonus, whatever levelRewardVersion says.
    ::TypeVersion TypeVersion() const { return ::TypeVersion::WithBonus; }
    // The data hub's switches, read at every call: stressType (passed on as stored, so a value
    // outside the enumeration reaches the deciding code), IsEnablePuzzleLevel, IsEnablePuzzleBonus
    // and IsFreeBonusLevel. With no hub loaded they answer Base, true, false, false (a new hub's
    // values), with one warning.
    ::TypeStress TypeStress() const;
    bool IsEnablePuzzleBase() const;
    bool IsEnablePuzzleBonus() const;
    bool IsFreeBonusLevel() const;

private:
    // None (after one warning) when no hub is loaded.
    const Game::DataManager* Hub() const;

    mutable bool m_warnedNoHub = false;
};
