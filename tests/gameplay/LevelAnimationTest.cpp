/*
 * Drives the grow-in and collect tweens of LevelAnimation through a real Engine::Runtime and
 * compares poses, sequence state and callback strings at chosen moments. A test places objects
 * with Make, starts a tween and calls Run, because time passes only as the runtime is stepped. The
 * landing wobble is watched through the one sequence that JellyAnimation::Sequence() returns, so
 * whatever starts or kills a wobble acts on state shared by all pieces. Checks stand in time
 * order, since each Run adds to the time already spent.
 */
#include "gameplay/LevelAnimation.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/random/Random.h"
#include "gameplay/JellyAnimation.h"

namespace {

using Engine::Transform;

constexpr float kDt = 0.01f;

class LevelAnimationTest : public ::testing::Test {
protected:
    // A fixed seed makes draws from Engine::Random repeat from run to run, so a failing duration
    // can be reproduced.
    void SetUp() override { Engine::Random::InitState(7); }

    Transform& Make(const char* name, const glm::vec3& position, const glm::vec3& scale) {
        Transform& t = rt.CreateGameObject(name).GetTransform();
        t.SetLocalPosition(position);
        t.SetLocalScale(scale);
        return t;
    }
    void Run(float seconds) {
        // Rounds rather than truncates: a float quotient such as 0.15 / 0.01 may fall just under
        // 15, and truncation would then lose a frame.
        const long frames = std::lround(seconds / kDt);
        for (long i = 0; i < frames; ++i) rt.Step(kDt);
    }

    // googletest builds a new fixture, and so a new runtime, for each test. Objects carry over
    // only between the rounds of a loop inside one test, which is why those loops destroy what
    // they made.
    Engine::Runtime rt;
};

// With the default tolerance of 0 each component must match exactly; pass a tolerance wherever the
// value comes out of interpolation or a rotation.
void ExpectVec(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 0.0f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST_F(LevelAnimationTest, PiecesGrowInFromBehindTheirPlaceAndLandWithAWobble) {
    struct Piece {
        glm::vec3 position, scale;
    };
    const Piece poses[] = {
        {{1.5f, -2.0f, 0.0f}, glm::vec3(0.75f)},
        {{-2.0f, -4.0f, 0.0f}, {0.75f, 0.75f, 1.0f}},
        {{0.3f, 3.0f, 0.0f}, glm::vec3(1.0f)},
    };
    std::vector<Transform*> pieces;
    for (const Piece& p : poses) pieces.push_back(&Make("piece", p.position, p.scale));
    pieces.insert(pieces.begin() + 1, nullptr);  // a gap in the list is skipped

    const std::vector<Engine::SequenceRef> seqs = LevelAnimation::TweenLevelGenerateLevelAnimation(pieces);
    // The result keeps one slot per input entry, the null included, so seqs[i] belongs to
    // pieces[i] and the null's slot holds an empty reference.
    ASSERT_EQ(seqs.size(), pieces.size());
    EXPECT_FALSE(seqs[1]);
    // Leaves out the null at index 1 so that live[i] lines up with poses[i]: pieces[2] was made
    // from poses[1] and pieces[3] from poses[2].
    std::vector<Transform*> live = {pieces[0], pieces[2], pieces[3]};
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        // At once: pushed back half a unit and shrunk to nothing, so nothing shows before it moves.
        ExpectVec(live[i]->LocalPosition(), poses[i].position + glm::vec3(0, 0, 0.5f));
        ExpectVec(live[i]->LocalScale(), glm::vec3(0.0f));
    }
    const Engine::SequenceRef s0 = seqs[0], s2 = seqs[2], s3 = seqs[3];
    for (const Engine::SequenceRef& s : {s0, s2, s3}) {
        EXPECT_GE(s.Duration(), 0.3f - 1e-5f);
        EXPECT_LE(s.Duration(), 0.6f + 1e-5f);
    }

    // Each grows to full size in 0.3 s, and is still on its way in (eased in: slow first).
    Run(0.15f);
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectVec(live[i]->LocalScale(), 0.5f * poses[i].scale, 1e-3f);
        // A steady move over the shortest duration, 0.3 s, would have 0.25 of the 0.5 offset left
        // by now, so more than 0.3 shows the slow start.
        EXPECT_GT(live[i]->LocalPosition().z, 0.3f);
    }
    // All are in place by 0.6 s; after the last landing wobble every one rests at its pose.
    Run(0.5f);
    // 0.65 s have passed, more than the longest grow-in of 0.6 s, yet the wobble of the last
    // landing must still be running.
    for (const Engine::SequenceRef& s : {s0, s2, s3}) EXPECT_FALSE(s.IsActive());
    EXPECT_TRUE(JellyAnimation::Sequence().IsActive());
    Run(0.6f);
    EXPECT_FALSE(JellyAnimation::Sequence().IsActive());
    for (std::size_t i = 0; i < live.size(); ++i) {
        SCOPED_TRACE(i);
        ExpectVec(live[i]->LocalPosition(), poses[i].position);
        ExpectVec(live[i]->LocalScale(), poses[i].scale);
    }
}

TEST_F(LevelAnimationTest, APieceUnderATurnedOverTableGrowsInFromBehindItsPlaceToo) {
    // The turntable starts turned half round, so its local depth points at the camera.
    Transform& table = Make("Rotate Object", glm::vec3(0.0f), glm::vec3(1.0f));
    table.SetLocalEulerAngles({0.0f, 180.0f, 0.0f});
    const glm::vec3 place{1.5f, -2.0f, 0.0f};
    Transform& piece = Make("piece", place, glm::vec3(0.75f));
    // Passing false keeps the local pose, so under the half-turned table the piece's world place
    // becomes about (-1.5, -2, 0).
    piece.SetParent(&table, false);
    const glm::vec3 world = piece.Position();

    std::vector<Transform*> pieces{&piece};
    LevelAnimation::TweenLevelGenerateLevelAnimation(pieces);
    // The push back is measured in world depth. Adding 0.5 to the local z instead would bring the
    // piece forward here, as the table's z axis is reversed.
    ExpectVec(piece.Position(), world + glm::vec3(0, 0, 0.5f), 1e-5f);
    Run(1.5f);
    ExpectVec(piece.LocalPosition(), place, 1e-5f);
}

TEST_F(LevelAnimationTest, ALandingWobbleStoppedByTheNextGestureLeavesThePieceAtItsScale) {
    struct Case {
        const char* name;
        void (*interrupt)(Transform& other);
    };
    const Case cases[] = {
        {"a grab of another piece", [](Transform& other) { JellyAnimation::TweenJellyTakeAnimation(other); }},
        {"a fly-back start", [](Transform&) { JellyAnimation::Kill(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const glm::vec3 scale(0.75f);
        Transform& piece = Make("piece", {1.5f, -2.0f, 0.0f}, scale);
        Transform& other = Make("other", {-1.5f, -2.0f, 0.0f}, scale);
        std::vector<Transform*> pieces{&piece};
        const Engine::SequenceRef grow = LevelAnimation::TweenLevelGenerateLevelAnimation(pieces)[0];
        while (grow.IsActive()) Run(kDt);
        Run(0.05f);
        ASSERT_TRUE(JellyAnimation::Sequence().IsActive());
        // Proves that the wobble has really bent the scale; otherwise the check after the
        // interruption would pass without anything having been restored.
        ASSERT_GT(glm::distance(piece.LocalScale(), scale), 1e-3f);

        c.interrupt(other);
        Run(1.0f);
        ExpectVec(piece.LocalScale(), scale, 1e-6f);
        // The wobble sequence and the runtime outlive this round, so both are cleared, with a step
        // after the Destroy calls, before the next case makes its own pieces.
        JellyAnimation::Kill();
        rt.Destroy(piece.GetGameObject());
        rt.Destroy(other.GetGameObject());
        rt.Step(kDt);
    }
}

TEST_F(LevelAnimationTest, APieceDestroyedWhileGrowingInDoesNotStopTheOthers) {
    Transform& gone = Make("gone", {1, 1, 0}, glm::vec3(0.75f));
    Transform& kept = Make("kept", {-1, 1, 0}, glm::vec3(0.75f));
    const std::vector<Transform*> pieces = {&gone, &kept};
    LevelAnimation::TweenLevelGenerateLevelAnimation(pieces);
    // At 0.1 s the piece is surely still growing, since the shortest grow-in lasts 0.3 s.
    Run(0.1f);
    rt.Destroy(gone.GetGameObject());
    Run(1.5f);
    ExpectVec(kept.LocalPosition(), {-1, 1, 0});
    ExpectVec(kept.LocalScale(), glm::vec3(0.75f));
}

TEST_F(LevelAnimationTest, TheFinishedToySwellsDipsSettlesAndReturnsToItsScale) {
    const glm::vec3 rest{0.9f, 0.9f, 0.9f};
    Transform& toy = Make("toy", {0, 2.1f, 0}, rest);
    std::string heard;
    const Engine::SequenceRef seq = LevelAnimation::TweenLevelCollectAnimation(
        toy, [&](bool completed) { heard += completed ? "T," : "F,"; });
    EXPECT_FLOAT_EQ(seq.Duration(), 0.5f);

    struct Check {
        float at;
        float scale;
    };
    // 0.9 -> 1.05 over 0.1 s, -> 0.975 over 0.1 s, -> 1 over 0.3 s, Linear.
    const Check checks[] = {
        {0.05f, 0.975f}, {0.1f, 1.05f}, {0.15f, 1.0125f}, {0.2f, 0.975f}, {0.35f, 0.9875f}};
    float now = 0.0f;
    for (const Check& c : checks) {
        SCOPED_TRACE(c.at);
        // The table holds absolute times, so only the difference is run: from 0.05 to 0.1 it is
        // 0.05 s.
        Run(c.at - now);
        now = c.at;
        ExpectVec(toy.LocalScale(), glm::vec3(c.scale), 1e-4f);
    }
    // Brings the clock to 0.49 s, just short of the 0.5 s duration; the next 0.02 s carry it past
    // the end.
    Run(0.14f);
    EXPECT_TRUE(seq.IsActive());
    EXPECT_EQ(heard, "");
    Run(0.02f);
    EXPECT_FALSE(seq.IsActive());
    // A full run reports twice, first true and then false, so a callback must not take the false
    // alone for a failure.
    EXPECT_EQ(heard, "T,F,");
    // The last stage heads for 1, but the toy ends at its own 0.9, exactly.
    ExpectVec(toy.LocalScale(), rest);
}

TEST_F(LevelAnimationTest, LevelAnimationsAndJellyAnimationsRunSideBySide) {
    // The squash is not one of the shared wobbles: a grab or another squash leaves it running.
    Transform& toy = Make("toy", {0, 2.1f, 0}, glm::vec3(1.0f));
    Transform& other = Make("other", {0, 0, 0}, glm::vec3(1.0f));
    Transform& piece = Make("piece", {1, -3, 0}, glm::vec3(0.75f));
    std::string heard;
    const Engine::SequenceRef squash = LevelAnimation::TweenLevelCollectAnimation(
        toy, [&](bool completed) { heard += completed ? "T," : "F,"; });
    Run(0.1f);
    JellyAnimation::TweenJellyTakeAnimation(piece);
    const Engine::SequenceRef second = LevelAnimation::TweenLevelCollectAnimation(other);
    EXPECT_TRUE(squash.IsActive());
    // The clock reaches 0.65 s: the first squash ended at 0.5 s and the second, started at 0.1 s,
    // at 0.6 s.
    Run(0.55f);
    EXPECT_EQ(heard, "T,F,");
    EXPECT_FALSE(second.IsActive());
}

TEST_F(LevelAnimationTest, AStoppedOrOrphanedSquashReportsOnlyFalse) {
    for (bool destroy : {false, true}) {
        SCOPED_TRACE(destroy ? "target destroyed" : "stopped");
        Transform& toy = Make("toy", {0, 2.1f, 0}, glm::vec3(1.0f));
        std::string heard;
        const Engine::SequenceRef seq = LevelAnimation::TweenLevelCollectAnimation(
            toy, [&](bool completed) { heard += completed ? "T," : "F,"; });
        Run(0.15f);
        const glm::vec3 cut = toy.LocalScale();
        if (destroy) {
            rt.Destroy(toy.GetGameObject());
        } else {
            seq.Kill();
        }
        Run(0.6f);
        EXPECT_FALSE(seq.IsActive());
        // Without completion the true is never sent, unlike the pair that a full run reports.
        EXPECT_EQ(heard, "F,");
        // Only the stopped toy may still be read, since the reference to a destroyed one is dead.
        // Its scale stays where the kill cut it and is not put back.
        if (!destroy) {
            ExpectVec(toy.LocalScale(), cut);
            rt.Destroy(toy.GetGameObject());
            rt.Step(kDt);
        }
    }
}

}  // namespace
