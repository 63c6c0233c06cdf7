/*
 * Tests a data asset that acts as its own singleton: Instance() finds the asset in memory instead
 * of loading it, and gives null when there is none or the choice is ambiguous. The fixture writes
 * two hub files with values 1 and 2, then starts a runtime that reads from that folder.
 */
#include "core/SingletonDataAsset.h"

#include <gtest/gtest.h>

#include <optional>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"

namespace SingletonDataAssetTesting {

class Hub : public SingletonDataAsset<Hub> {
public:
    int value = 0;
    void Read(Engine::JsonReader& reader) override { value = reader.Get<int>("value"); }
};

namespace {

class SingletonDataAssetTest : public ::testing::Test {
protected:
    SingletonDataAssetTest() {
        // The name must equal the "type" in the files below, which is how a file is tied to this
        // class.
        Engine::Assets::RegisterType<Hub>("SDA_Hub");
        m_content.Write("hub.json", R"({"type": "SDA_Hub", "value": 1})");
        m_content.Write("other hub.json", R"({"type": "SDA_Hub", "value": 2})");
        NewRuntime();
    }
    void NewRuntime() {
        m_runtime.reset();
        m_runtime.emplace();
        // Set again for every new runtime, which must exist first.
        Engine::Assets::SetContentRoot(m_content.Root());
    }

    Engine::Testing::ContentFolder m_content;
    // Declared after the content folder, so the runtime is destroyed before the folder.
    std::optional<Engine::Runtime> m_runtime;
};

TEST_F(SingletonDataAssetTest, TheOneLoadedAssetIsTheInstance) {
    EXPECT_EQ(Hub::Instance(), nullptr);
    Hub* hub = Engine::Assets::Load<Hub>("hub");
    ASSERT_NE(hub, nullptr);
    EXPECT_EQ(Hub::Instance(), hub);
    // Once found it stays, even when another one turns up.
    Engine::Assets::Load<Hub>("other hub");
    EXPECT_EQ(Hub::Instance(), hub);
}

TEST_F(SingletonDataAssetTest, TwoInMemoryGiveNoneUntilOneIsChosen) {
    Hub* hub = Engine::Assets::Load<Hub>("hub");
    // The copy counts as a second Hub for as long as its owner lives; releasing it leaves one
    // candidate again.
    auto copy = Engine::Assets::Copy(*hub);
    EXPECT_EQ(Hub::Instance(), nullptr);
    copy.reset();
    EXPECT_EQ(Hub::Instance(), hub);

    Hub* other = Engine::Assets::Load<Hub>("other hub");
    // An explicit choice settles the tie between two loaded hubs.
    Hub::SetInstance(other);
    EXPECT_EQ(Hub::Instance(), other);
}

TEST_F(SingletonDataAssetTest, AnAssetThatIsGoneIsNoLongerTheInstance) {
    ASSERT_NE(Engine::Assets::Load<Hub>("hub"), nullptr);
    ASSERT_NE(Hub::Instance(), nullptr);
    NewRuntime();  // the old world and its assets are gone
    EXPECT_EQ(Hub::Instance(), nullptr);
    Hub* reloaded = Engine::Assets::Load<Hub>("other hub");
    EXPECT_EQ(Hub::Instance(), reloaded);
    // The value 2 shows that the new file was read, not a leftover of the first hub.
    EXPECT_EQ(Hub::Instance()->value, 2);
}

}  // namespace
}  // namespace SingletonDataAssetTesting
