/*
 * Tests animation clips from loading to playback time: reading them from JSON, reporting faulty
 * fields, driving a transform, copying, and wrapping time by mode. The loading tests write a file
 * into a content folder and ask for it by a path without its extension, so they need the content
 * root that the fixture sets. The copying and time tests build their clips directly in code.
 */
#include "engine/anim/AnimationClip.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/anim/Animation.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"

namespace Engine {
namespace {

class AnimationClipTest : public ::testing::Test {
protected:
    // Members are built before the constructor body runs, so the folder already exists when its
    // root is passed on. Without this call the loads below would not look in the test's folder.
    AnimationClipTest() { Assets::SetContentRoot(m_content.Root()); }

    Runtime m_runtime;
    Testing::ContentFolder m_content;
};

TEST_F(AnimationClipTest, LoadsCurvesEventsAndDefaultsFromContent) {
    m_content.Write("anim/ButtonPress.json", R"({
        "type": "AnimationClip",
        "wrapMode": "pingPong",
        "curves": [
            { "property": "localPosition.x", "keys": [[0, 0], [2, 4, 2, 2]] },
            { "path": "dummy/Combo", "property": "active", "keys": [[0, 0, 0, "inf"], [1, 1]] }
        ],
        "events": [
            { "time": 1.5, "function": "Late" },
            { "time": 0.5, "function": "Early", "intParameter": 3, "stringParameter": "big" }
        ]
    })");
    const AnimationClip* clip = Assets::Load<AnimationClip>("anim/ButtonPress");
    // A fatal check, because everything after it dereferences the pointer.
    ASSERT_NE(clip, nullptr);
    // The JSON has no "name" field, so the name comes from the file name.
    EXPECT_EQ(clip->Name(), "ButtonPress");
    EXPECT_FLOAT_EQ(clip->Length(), 2.0f);  // the latest key
    EXPECT_EQ(clip->WrapMode(), ClipWrapMode::PingPong);
    ASSERT_EQ(clip->Curves().size(), 2u);
    // A curve without a "path" field reads back with an empty path.
    EXPECT_EQ(clip->Curves()[0].path, "");
    EXPECT_EQ(clip->Curves()[1].path, "dummy/Combo");
    // The text "inf" stands for an infinite tangent, which turns the segment into a step: the
    // value stays 0 until the next key at 1 s.
    EXPECT_TRUE(std::isinf(clip->Curves()[1].curve.Keys()[0].outTangent));
    EXPECT_FLOAT_EQ(clip->Curves()[1].curve.Evaluate(0.9f), 0.0f);  // the step holds

    ASSERT_EQ(clip->Events().size(), 2u);
    const AnimationEvent& early = clip->Events()[0];  // in time order
    EXPECT_EQ(early.functionName, "Early");
    EXPECT_EQ(early.intParameter, 3);
    EXPECT_EQ(early.stringParameter, "big");
    // An omitted parameter stays unset, which keeps it distinct from an explicit 0.
    EXPECT_FALSE(clip->Events()[1].intParameter.has_value());
}

TEST_F(AnimationClipTest, HermiteKeysFromContentDriveTheTransform) {
    // value(u) = h00 * 1 + h10 * 4 + h01 * 2 over one second: 1.71875 at 0.25, 2 at 0.5.
    m_content.Write("anim/Swell.json", R"({
        "type": "AnimationClip", "name": "Swell", "length": 1,
        "curves": [ { "property": "localScale.y", "keys": [[0, 1, 0, 4], [1, 2, 0, 0]] } ]
    })");
    // The file gives its own "name", and Play below looks the clip up by that name.
    const AnimationClip* clip = Assets::Load<AnimationClip>("anim/Swell");
    ASSERT_NE(clip, nullptr);
    auto& go = m_runtime.CreateGameObject("Bubble");
    auto& anim = go.AddComponent<Animation>();
    anim.AddClip(*clip);
    ASSERT_TRUE(anim.Play("Swell"));
    // The first step already counts in full, so the pose is the one at 0.25 s. There h00 =
    // 0.84375, h10 = 0.140625 and h01 = 0.15625, giving 0.84375 + 0.5625 + 0.3125 = 1.71875, where
    // a straight line would give 1.25.
    m_runtime.Step(0.25f);
    EXPECT_NEAR(go.GetTransform().LocalScale().y, 1.71875f, 1e-5f);
    m_runtime.Step(0.25f);
    EXPECT_NEAR(go.GetTransform().LocalScale().y, 2.0f, 1e-5f);
    EXPECT_FLOAT_EQ(go.GetTransform().LocalScale().x, 1.0f);  // untouched
}

TEST_F(AnimationClipTest, FaultyFilesNameTheFileAndTheField) {
    struct Case {
        const char* body;
        const char* message;
    };
    // Each body holds the fields that follow "type", with one fault in each. The messages give the
    // full path to the fault, with list indices counted from 0. The misspelt "evnets" and "pth"
    // are deliberate, as unknown fields must be refused rather than skipped.
    const Case cases[] = {
        {R"("curves": [{ "property": "localPosition.x", "keys": [[0, 1], [1, 2, 3]] }])",
         "content/anim/Bad.json: curves[0].keys[1]: expected [time, value] or [time, value, inTangent, "
         "outTangent], got [1,2,3]"},
        {R"("curves": [{ "keys": [[0, 1]] }])",
         "content/anim/Bad.json: curves[0].property: expected a string"},
        {R"("curves": [{ "property": "localPosition.x", "keys": [[0, 1, "up", 0]] }])",
         "content/anim/Bad.json: curves[0].keys[0][2]: expected a number or \"inf\""},
        {R"("curves": [{ "property": "localPosition.x", "keys": [] }])",
         "content/anim/Bad.json: curves[0].keys: expected at least one key"},
        {R"("curves": [{ "property": "localPosition.x", "keys": [[-1, 0]] }])",
         "content/anim/Bad.json: curves[0].keys[0][0]: expected a time of 0 or more"},
        {R"("wrapMode": "bounce")", "content/anim/Bad.json: wrapMode: expected one of \"once\""},
        {R"("length": 1, "events": [{ "time": 2, "function": "Late" }])",
         "content/anim/Bad.json: events[0].time: expected a time within the clip (0 to 1), got 2"},
        {R"("length": 1, "events": [{ "time": 0.5 }])",
         "content/anim/Bad.json: events[0].function: expected a string"},
        {R"("length": 1, "events": [{ "time": 0.5, "function": "A", "intParameter": 1.5 }])",
         "content/anim/Bad.json: events[0].intParameter: expected an integer"},
        {R"("evnets": [])", "content/anim/Bad.json: evnets: unknown field \"evnets\""},
        {R"("curves": [{ "property": "localPosition.x", "keys": [[0, 1]], "pth": "a" }])",
         "content/anim/Bad.json: curves[0].pth: unknown field"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body);
        // Every round overwrites the same file, so the test also relies on a failed load not being
        // remembered for that path.
        m_content.Write("anim/Bad.json", std::string(R"({ "type": "AnimationClip", )") + c.body + "}");
        // Created anew for each case, so a message logged by an earlier case cannot satisfy this
        // one.
        LogCapture log;
        EXPECT_EQ(Assets::Load<AnimationClip>("anim/Bad"), nullptr);
        // On failure the first logged text is printed. The check for an empty log comes first
        // because there would be no entry 0 to read.
        EXPECT_TRUE(log.Contains(LogLevel::Error, c.message))
            << (log.Entries().empty() ? "" : log.Entries()[0].text);
    }
}

TEST_F(AnimationClipTest, CopiesAreIndependentAndEventsStayInTimeOrder) {
    AnimationClip original("Pop");
    original.SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));
    original.AddEvent({0.5f, "Half", std::nullopt, std::nullopt});

    AnimationClip copy = original;
    // Added after the event at 0.5 but earlier in time, so it has to move to the front.
    copy.AddEvent({0.25f, "Quarter", std::nullopt, std::nullopt});
    copy.AddEvent({0.5f, "AlsoHalf", std::nullopt, std::nullopt});
    copy.SetCurve("", "localPosition.x", AnimationCurve::Linear(0, 0, 2, 1));  // replaces, not adds

    // The original keeps its single event and its 1 s length, although the copy gained two events
    // and a curve that ends at 2 s.
    ASSERT_EQ(original.Events().size(), 1u);
    EXPECT_FLOAT_EQ(original.Length(), 1.0f);
    ASSERT_EQ(copy.Events().size(), 3u);
    EXPECT_EQ(copy.Events()[0].functionName, "Quarter");
    EXPECT_EQ(copy.Events()[1].functionName, "Half");  // equal times keep the order added
    EXPECT_EQ(copy.Events()[2].functionName, "AlsoHalf");
    EXPECT_EQ(copy.Curves().size(), 1u);
    EXPECT_FLOAT_EQ(copy.Length(), 2.0f);
    // The revision tells the edited copy from its source, even though both carry the same name.
    EXPECT_NE(copy.Revision(), original.Revision());
}

TEST(AnimationClipLocalTimeTest, WrapsPlaybackTimeByMode) {
    AnimationClip clip("Walk");
    // The clip has no curves, so its length is set by hand.
    clip.SetLength(2.0f);
    struct Case {
        ClipWrapMode mode;
        double time;
        float expected;
    };
    // With a length of 2, Loop takes the remainder: 2.5 gives 0.5, exactly 4.0 gives 0 rather than
    // 2, and -0.5 counts back from the end to 1.5. PingPong repeats every 4 s and runs backwards
    // in the second half, so 2.5 gives 4 - 2.5 = 1.5 and 4.5 gives 0.5. Once and ClampForever hold
    // at the nearer end.
    const Case cases[] = {
        {ClipWrapMode::Once, 2.5, 2.0f},     {ClipWrapMode::ClampForever, 7.0, 2.0f},
        {ClipWrapMode::Once, -1.0, 0.0f},    {ClipWrapMode::Loop, 2.5, 0.5f},
        {ClipWrapMode::Loop, 4.0, 0.0f},     {ClipWrapMode::Loop, -0.5, 1.5f},
        {ClipWrapMode::PingPong, 2.5, 1.5f}, {ClipWrapMode::PingPong, 4.5, 0.5f},
        {ClipWrapMode::PingPong, 1.0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.time);
        // The mode is passed in with each call, so one clip serves all the rows.
        EXPECT_FLOAT_EQ(clip.LocalTime(c.time, c.mode), c.expected);
    }
}

}  // namespace
}  // namespace Engine
