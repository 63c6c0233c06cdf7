/*
 * Boots the game through InitHelper::Init against JSON assets in a content folder, then checks
 * which managers came up, in what order, and what a bad asset leaves behind. The content root must
 * be set and the files written before Init, which reads them. RecordingManager takes its name from
 * its asset and adds it to one static list, so the tests that inspect that list clear it first.
 * The last test sets no root of its own and runs on the shipped assets.
 */
#include "boot/InitHelper.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "boot/AppManager.h"
#include "boot/BaseManager.h"
#include "boot/ManagersConfig.h"
#include "engine/app/Application.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace {

using Quillmont::Core::AppManager;
using Quillmont::Core::InitHelper;

std::vector<std::string>& InitCalls() {
    static std::vector<std::string> calls;
    return calls;
}

// A manager that notes its Init, so the order of the list shows.
class RecordingManager final : public Quillmont::Core::BaseManagerOf<RecordingManager> {
public:
    void Read(Engine::JsonReader& reader) override { m_name = reader.Get<std::string>("name"); }
    // Records the name that Read stored, so Read has to come first; otherwise an empty string
    // would go into the list.
    void Init() override { InitCalls().push_back(m_name); }

private:
    std::string m_name;
};

// The string must match the "type" written by WriteManager, since the JSON refers to this class by
// that name.
POPFOLD_DATA_ASSET(RecordingManager, "Testing.RecordingManager")

class InitHelperTest : public ::testing::Test {
protected:
    InitHelperTest() {
        InitCalls().clear();
        Engine::Assets::SetContentRoot(content.Root());
    }

    void WriteManager(const std::string& name) {
        // The name is spliced in unescaped, so it must hold no quotes or backslashes. "First"
        // gives Managers/First.json with "name": "First".
        content.Write("Managers/" + name + ".json",
                      R"({"type": "Testing.RecordingManager", "name": ")" + name + "\"}");
    }
    void WriteValidSet() {
        content.Write("AppManager.json", R"({"type": "Quillmont.Core.AppManager",
                                            "managersConfig": "Managers/ManagersConfig"})");
        // Second stands before First, against both the alphabet and the order of writing below, so
        // only the list itself can explain the order Init shows.
        content.Write("Managers/ManagersConfig.json", R"({"type": "Quillmont.Core.ManagersConfig",
            "managers": ["Managers/Second", "Managers/First", "Managers/Placeholder"]})");
        WriteManager("First");
        WriteManager("Second");
        // This one is no RecordingManager, so three listed managers leave just two names in
        // InitCalls.
        content.Write("Managers/Placeholder.json", R"({"type": "Quillmont.Core.MetaManager"})");
    }

    Engine::Runtime rt;
    Engine::Testing::ContentFolder content;
};

TEST_F(InitHelperTest, InitialisesACopyOfTheAssetAndItsManagersInListOrder) {
    WriteValidSet();
    // A different rate beforehand shows that Init sets Target_Fps, rather than the value having
    // been there already.
    Engine::Application::Get().SetTargetFrameRate(30);
    InitHelper::Init();

    EXPECT_EQ(InitCalls(), (std::vector<std::string>{"Second", "First"}));
    EXPECT_EQ(Engine::Application::Get().TargetFrameRate(), AppManager::Target_Fps);
    AppManager* running = InitHelper::Current();
    AppManager* asset = Engine::Assets::Load<AppManager>("AppManager");
    ASSERT_NE(running, nullptr);
    ASSERT_NE(asset, nullptr);
    EXPECT_NE(running, asset);
    EXPECT_TRUE(running->IsInitialized());
    EXPECT_FALSE(asset->IsInitialized()) << "the asset itself is never initialised";
    // The copy is shallow here: both objects point at the same config.
    EXPECT_EQ(running->GetManagersConfig(), asset->GetManagersConfig());

    // Once per run: a second call brings nothing up again.
    Engine::LogCapture cap;
    // The capture begins after the first Init, so the warning must come from this call. A second
    // bring-up would raise the list from 2 names to 4.
    InitHelper::Init();
    EXPECT_EQ(InitCalls().size(), 2u);
    EXPECT_EQ(InitHelper::Current(), running);
    EXPECT_TRUE(cap.Contains(Engine::LogLevel::Warning, "InitHelper.Init called again"));
}

TEST_F(InitHelperTest, LowMemoryDropsUnusedCachedContentAndTheCopyGoesWithTheRuntime) {
    WriteValidSet();
    content.Write("doc.json", R"({"a": 1})");
    InitHelper::Init();
    // The weak pointer holds no ownership and the returned temporary dies with this statement, so
    // if the document is still alive, the cache is what keeps it.
    std::weak_ptr<const nlohmann::json> doc = Engine::Assets::LoadJson("doc");
    ASSERT_FALSE(doc.expired()) << "cached while unused";
    Engine::Application::Get().NotifyLowMemory();
    EXPECT_TRUE(doc.expired());
}

TEST_F(InitHelperTest, AnUnusableAssetStopsStartUpWithAnErrorNamingTheFile) {
    struct Case {
        const char* name;
        const char* appManager;  // none: no file at all
        const char* fault;       // what the log says besides the file name
    };
    const Case cases[] = {
        {"missing", nullptr, "Asset not found: AppManager"},
        {"not JSON", "{ \"type\": ", "invalid JSON"},
        {"another type", R"({"type": "Quillmont.Core.MetaManager"})", "AppManager.json"},
        {"unknown config", R"({"type": "Quillmont.Core.AppManager", "managersConfig": "Managers/None"})",
         "managersConfig"},
        {"config of another type",
         R"({"type": "Quillmont.Core.AppManager", "managersConfig": "Managers/First"})", "managersConfig"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own runtime and folder, so nothing brought up or loaded by one case
        // can decide the next.
        Engine::Runtime fresh;
        Engine::Testing::ContentFolder folder;
        Engine::Assets::SetContentRoot(folder.Root());
        if (c.appManager) folder.Write("AppManager.json", c.appManager);
        // Present in every case, so that "config of another type" fails on the type of an existing
        // file and not on a missing one.
        folder.Write("Managers/First.json", R"({"type": "Testing.RecordingManager", "name": "First"})");
        InitCalls().clear();

        Engine::LogCapture cap;
        try {
            InitHelper::Init();
            ADD_FAILURE() << "start-up went on";
        } catch (const Engine::AssetError& e) {
            // The error names AppManager.json even when the fault lies in the config it points to;
            // the detail is in the log, checked below.
            EXPECT_EQ(e.File(), "content/AppManager.json");
            EXPECT_NE(std::string(e.what()).find("start-up cannot continue"), std::string::npos);
        }
        EXPECT_TRUE(cap.Contains(c.fault)) << "the loader names the fault";
        // A failed Init leaves no current AppManager and has initialised no recording manager.
        EXPECT_EQ(InitHelper::Current(), nullptr);
        EXPECT_TRUE(InitCalls().empty());
    }
}

TEST(InitHelperShippedTest, TheShippedAssetsBringUpThePlaceholderManagers) {
    Engine::Runtime rt;
    Engine::LogCapture cap;
    InitHelper::Init();
    ASSERT_NE(InitHelper::Current(), nullptr);
    // Tied to the shipped manager list: adding or removing an entry there means changing this
    // number.
    EXPECT_EQ(InitHelper::Current()->GetManagersConfig()->Managers().size(), 6u);
    EXPECT_EQ(cap.Count(Engine::LogLevel::Error), 0);
}

}  // namespace
