/*
 * Tests the simulation side of particle systems: emission, ageing, motion, playback control,
 * limits, and the size and colour that are drawn. Each test starts from quiet settings, changes
 * the few that matter, adds the system to a fresh runtime and steps it by hand. Most use steps of
 * 1/8 s, so expected counts and positions can be worked out on paper. A particle is neither aged
 * nor moved in the step that emits it, which is why ages below are one step shorter than the time
 * played.
 */
#include "engine/particles/ParticleSystem.h"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/random/Random.h"

namespace {

using namespace Engine;
using Settings = ParticleSystem::Settings;

// 1/8 s is exact in binary, so cycle times land exactly on burst times.
constexpr float kDt = 0.125f;

// A still, long-lived, emission-free setup that each test changes only where it matters.
Settings Quiet() {
    // With no rate, burst or speed set here, whatever a test sees comes from its own changes. The
    // 10 s lifetime keeps particles from dying during the burst and rate tests, so there the count
    // equals the number emitted.
    Settings s;
    s.duration = 5.0f;
    s.looping = false;
    s.emissionRate = 0.0f;
    s.startLifetime = 10.0f;
    s.startSpeed = 0.0f;
    s.shape = EmitterShape::Point();
    return s;
}

class ParticleSystemTest : public ::testing::Test {
protected:
    // Seeds the shared generator before a system draws from it, so range and shape samples repeat
    // on each run.
    ParticleSystemTest() { Random::InitState(1234); }

    ParticleSystem& Make(const Settings& s) {
        auto& go = rt.CreateGameObject("fx");
        return go.AddComponent<ParticleSystem>(s);
    }
    // Advances n * dt seconds of frame time; four default steps make exactly 0.5 s.
    void Steps(int n, float dt = kDt) {
        for (int i = 0; i < n; ++i) rt.Step(dt);
    }

    Runtime rt;
};

// One row of the burst table: the settings to apply, the steps of 1/8 s to run, and the number of
// particles then alive.
struct BurstCase {
    const char* name;
    std::vector<ParticleBurst> bursts;
    bool looping;
    float duration;
    int steps;
    int expected;
};

// A step fires the bursts from its start time up to, but not including, its end time. A burst at
// 0.5 s is therefore still waiting after four steps, which end exactly there, and fires in the
// fifth. The step that ends a one-shot cycle includes the end, so a burst at 1.0 s in a 1 s cycle
// fires in step eight. In the looped case 16 steps cover two cycles, with bursts at 0.25 s and
// 1.25 s: 2 * 3 = 6.
TEST_F(ParticleSystemTest, BurstsFireWhenTheCyclePassesTheirTime) {
    const BurstCase cases[] = {
        {"at the start", {{0.0f, 20}}, false, 5.0f, 1, 20},
        {"later, not reached", {{0.5f, 20}}, false, 5.0f, 4, 0},
        {"later, reached", {{0.5f, 20}}, false, 5.0f, 5, 20},
        {"two bursts add up", {{0.0f, 2}, {0.25f, 3}}, false, 5.0f, 3, 5},
        {"at the end of a one-shot cycle", {{1.0f, 4}}, false, 1.0f, 8, 4},
        {"again every looped cycle", {{0.25f, 3}}, true, 1.0f, 16, 6},
    };
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        Settings s = Quiet();
        s.bursts = c.bursts;
        s.looping = c.looping;
        s.duration = c.duration;
        auto& ps = Make(s);
        Steps(c.steps);
        EXPECT_EQ(ps.ParticleCount(), c.expected);
        // Removes this case's system so that it does not run on beside the next one.
        rt.Destroy(ps.GetGameObject());
    }
}

TEST_F(ParticleSystemTest, EmissionRateOverOneSecond) {
    struct Case {
        const char* name;
        float timeScale;
        bool unscaled;
        int expected;
    };
    const Case cases[] = {
        {"scaled time", 1.0f, false, 30},
        {"paused time", 0.0f, false, 0},
        {"unscaled time ignores the pause", 0.0f, true, 30},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Time::SetTimeScale(c.timeScale);
        Settings s = Quiet();
        s.emissionRate = 30.0f;
        s.useUnscaledTime = c.unscaled;
        auto& ps = Make(s);
        Steps(60, 1.0f / 60.0f);
        // A rate of 30 over 60 steps of 1/60 s gives 30. That step is not exact in binary, so the
        // running sum may land one particle to either side.
        EXPECT_NEAR(ps.ParticleCount(), c.expected, 1);
        rt.Destroy(ps.GetGameObject());
    }
    // The time scale is set through a static call and not on the system, so the test puts it back
    // itself.
    Time::SetTimeScale(1.0f);
}

TEST_F(ParticleSystemTest, ParticlesDieAtTheEndOfTheirLifetime) {
    Settings s = Quiet();
    s.startLifetime = FloatRange(0.3f, 0.6f);
    // The cycle is over before the first particle can die, so at the end it is the last death that
    // turns IsPlaying off.
    s.duration = 0.25f;
    s.bursts = {{0.0f, 50}};
    auto& ps = Make(s);
    Steps(1);
    ASSERT_EQ(ps.ParticleCount(), 50);
    // Both start outside the 0.3 to 0.6 range on the far side, so the first particle replaces
    // them.
    float shortest = 1, longest = 0;
    for (const Particle& p : ps.Particles()) {
        EXPECT_GE(p.startLifetime, 0.3f);
        EXPECT_LE(p.startLifetime, 0.6f);
        // A newborn particle has lost none of its life by the end of its birth step.
        EXPECT_EQ(p.remainingLifetime, p.startLifetime);
        shortest = std::min(shortest, p.startLifetime);
        longest = std::max(longest, p.startLifetime);
    }
    EXPECT_LT(shortest + 0.1f, longest) << "lifetimes are picked across the range";

    Steps(2);  // 0.25 s old: all alive, all aged
    EXPECT_EQ(ps.ParticleCount(), 50);
    for (const Particle& p : ps.Particles()) EXPECT_FLOAT_EQ(p.remainingLifetime, p.startLifetime - 0.25f);
    Steps(2);  // 0.5 s old: only the longer-lived ones remain
    EXPECT_GT(ps.ParticleCount(), 0);
    EXPECT_LT(ps.ParticleCount(), 50);
    for (const Particle& p : ps.Particles()) EXPECT_GT(p.startLifetime, 0.5f);
    // Now 0.625 s old, past the longest possible life of 0.6 s.
    Steps(1);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
}

// The effective pull is 10 * 0.5 = 5 units/s². The emitter is rolled by 90 degrees so that gravity
// applied along its local axes would show up as movement in world x.
TEST_F(ParticleSystemTest, GravityPullsDownInWorldSpaceHoweverTheEmitterTurns) {
    for (auto space : {ParticleSimulationSpace::World, ParticleSimulationSpace::Local}) {
        SCOPED_TRACE(space == ParticleSimulationSpace::World ? "world" : "local");
        Settings s = Quiet();
        s.gravity = 10.0f;
        s.gravityModifier = 0.5f;
        s.simulationSpace = space;
        s.bursts = {{0.0f, 1}};
        auto& ps = Make(s);
        ps.GetTransform().SetLocalEulerAngles({0, 0, 90});  // local -y is world +x
        Steps(1);
        const glm::vec3 born = ps.WorldPosition(ps.Particles()[0]);
        Steps(4);  // 0.5 s of 5 units/s²
        const Particle& p = ps.Particles()[0];
        const glm::vec3 fall = ps.WorldPosition(p) - born;
        EXPECT_NEAR(fall.x, 0.0f, 1e-4f);
        // Semi-implicit Euler: velocity first, then position: 0.125² * 5 * (1 + 2 + 3 + 4).
        EXPECT_NEAR(fall.y, -0.78125f, 1e-4f);
        // Four steps add 4 * 0.125 * 5 = 2.5. The length is compared because in local space the
        // velocity is stored along the turned axes, so its y component differs between the two
        // cases.
        EXPECT_NEAR(glm::length(p.velocity), 2.5f, 1e-4f);
        rt.Destroy(ps.GetGameObject());
    }
}

// The stop action waits for two things: the 0.5 s cycle must end and the last particle must die.
// The burst is born in step 1 and lives 1 s, so it is 7/8 s old after step 8 and dies in step 9.
TEST_F(ParticleSystemTest, OneShotRunsItsStopActionOnceTheLastParticleDies) {
    for (auto action :
         {ParticleStopAction::Disable, ParticleStopAction::Destroy, ParticleStopAction::Callback}) {
        SCOPED_TRACE(static_cast<int>(action));
        Settings s = Quiet();
        s.duration = 0.5f;
        s.startLifetime = 1.0f;
        s.bursts = {{0.0f, 3}};
        s.stopAction = action;
        auto& ps = Make(s);
        int called = 0;
        ps.OnStopped([&] { ++called; });
        // The handle tests false once the object is destroyed, so the Destroy case can be checked
        // without touching the ps reference, which is no longer valid by then.
        Handle<GameObject> go(ps.GetGameObject());

        Steps(4);  // the cycle is over
        EXPECT_FALSE(ps.IsEmitting());
        EXPECT_TRUE(ps.IsPlaying()) << "particles still alive";
        Steps(4);  // the burst is 7/8 s old
        ASSERT_TRUE(go);
        EXPECT_TRUE(go->ActiveSelf());
        EXPECT_EQ(called, 0);
        EXPECT_EQ(ps.ParticleCount(), 3);

        Steps(1);
        switch (action) {
            case ParticleStopAction::Disable:
                ASSERT_TRUE(go);
                EXPECT_FALSE(go->ActiveSelf());
                break;
            case ParticleStopAction::Destroy:
                EXPECT_FALSE(go);
                break;
            default:
                EXPECT_EQ(called, 1);
                // Another second is two cycle lengths, enough to reveal a second call or a
                // restarted burst.
                Steps(8);
                EXPECT_EQ(called, 1) << "once per play";
                EXPECT_EQ(ps.ParticleCount(), 0) << "no new cycle";
                ASSERT_TRUE(go);
                EXPECT_TRUE(go->ActiveSelf());
                rt.Destroy(*go);
                break;
        }
        // The callback belongs to the Callback action alone; disabling or destroying does not call
        // it.
        EXPECT_EQ(called, action == ParticleStopAction::Callback ? 1 : 0);
    }
}

// Plain Stop ends emission but leaves live particles to age, and the system counts as playing
// until they are gone. Stop(true) removes them at once, after which one step is enough for the
// callback to have run. At 40 per second, 8 steps give about 40 particles, so 30 leaves a wide
// margin.
TEST_F(ParticleSystemTest, StopWithClearEndsALoopingSystemAtOnce) {
    Settings s = Quiet();
    s.looping = true;
    s.emissionRate = 40.0f;
    s.stopAction = ParticleStopAction::Callback;
    auto& ps = Make(s);
    int called = 0;
    ps.OnStopped([&] { ++called; });
    Steps(8);
    ASSERT_GT(ps.ParticleCount(), 30);

    ps.Stop();  // keeps what is alive
    const int alive = ps.ParticleCount();
    Steps(2);
    EXPECT_EQ(ps.ParticleCount(), alive) << "no new particles, none old enough to die";
    EXPECT_TRUE(ps.IsPlaying());
    EXPECT_EQ(called, 0);

    ps.Stop(true);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    Steps(1);
    EXPECT_EQ(called, 1);

    // The count was 0 after the clear, so more than 30 particles again means that emission really
    // restarted.
    ps.Play();  // a fresh cycle
    Steps(8);
    EXPECT_GT(ps.ParticleCount(), 30);
}

TEST_F(ParticleSystemTest, PauseFreezesAndPlayResumes) {
    Settings s = Quiet();
    s.startSpeed = 1.0f;
    s.bursts = {{0.0f, 4}};
    auto& ps = Make(s);
    Steps(1);
    const glm::vec3 at = ps.Particles()[0].position;
    ps.Pause();
    EXPECT_FALSE(ps.IsPlaying());
    Steps(4);
    EXPECT_EQ(ps.Particles()[0].position, at);
    // Playback time stays at the single step taken before the pause, although four more frames
    // have run.
    EXPECT_EQ(ps.PlaybackTime(), kDt);
    ps.Play();
    Steps(1);
    // A restart would fire the burst at time 0 again, and the count would no longer be 4.
    EXPECT_EQ(ps.ParticleCount(), 4) << "resuming does not restart the cycle";
    EXPECT_NE(ps.Particles()[0].position, at);
}

TEST_F(ParticleSystemTest, WrittenParticlesCarryOnFromWhereTheyWerePut) {
    Settings s = Quiet();
    s.bursts = {{0.0f, 2}};
    auto& ps = Make(s);
    Steps(1);
    ps.Particles()[0].position = {3, 0, 0};
    ps.Particles()[0].velocity = {8, 0, 0};
    // Less than one 0.125 s step of life is left, so the next step removes this particle while the
    // other stays at index 0.
    ps.Particles()[1].remainingLifetime = 0.1f;
    Steps(1);
    ASSERT_EQ(ps.ParticleCount(), 1) << "a shortened life ends";
    // Moved by 8 * 0.125 = 1 from x = 3, and by the same again after the next step.
    EXPECT_EQ(ps.Particles()[0].position, glm::vec3(4, 0, 0));

    Particle extra;
    extra.position = {0, 2, 0};
    extra.remainingLifetime = extra.startLifetime = 1.0f;
    // SetParticles replaces the whole set, so the survivor is copied in beside the new particle.
    // Their order is kept, which the indices below rely on.
    std::vector<Particle> all(ps.Particles().begin(), ps.Particles().end());
    all.push_back(extra);
    ps.SetParticles(all);
    Steps(1);
    ASSERT_EQ(ps.ParticleCount(), 2);
    EXPECT_EQ(ps.Particles()[0].position, glm::vec3(5, 0, 0));
    EXPECT_EQ(ps.Particles()[1].position, glm::vec3(0, 2, 0));
}

TEST_F(ParticleSystemTest, ScaleWithTransformGrowsSizesAndTheShape) {
    for (bool follow : {true, false}) {
        SCOPED_TRACE(follow ? "follows the scale" : "ignores the scale");
        Settings s = Quiet();
        s.startSize = 0.5f;
        s.shape = EmitterShape::Sphere(1.0f);
        s.simulationSpace = ParticleSimulationSpace::World;
        s.scaleWithTransform = follow;
        s.bursts = {{0.0f, 200}};
        auto& ps = Make(s);
        // Placed and scaled after the system is added but before the first step, which is when the
        // burst samples the shape.
        ps.GetTransform().SetLocalPosition({1, 2, 3});
        ps.GetTransform().SetLocalScale(glm::vec3(2));
        Steps(1);
        float farthest = 0;
        for (const Particle& p : ps.Particles()) {
            EXPECT_FLOAT_EQ(ps.DrawnSize(p), follow ? 1.0f : 0.5f);
            farthest = std::max(farthest, glm::distance(ps.WorldPosition(p), glm::vec3(1, 2, 3)));
        }
        // The sphere of radius 1 grows to 2 when it follows the scale, with a little slack for
        // rounding. The lower bound shows that 200 samples really spread out: the farthest passes
        // three quarters of the radius.
        EXPECT_LE(farthest, follow ? 2.0001f : 1.0001f);
        EXPECT_GT(farthest, follow ? 1.5f : 0.75f);
        rt.Destroy(ps.GetGameObject());
    }
}

// The limit of 50 holds for the burst of 1000, the steady rate, a direct Emit, and a written list
// of 80, which is cut to 50. Lowering it to 20 on a running system trims the live particles by the
// end of the next step.
TEST_F(ParticleSystemTest, MaxParticlesCapsEveryWayOfEmitting) {
    Settings s = Quiet();
    s.maxParticles = 50;
    s.bursts = {{0.0f, 1000}};
    s.emissionRate = 100.0f;
    auto& ps = Make(s);
    Steps(4);
    EXPECT_EQ(ps.ParticleCount(), 50);
    ps.Emit(10);
    EXPECT_EQ(ps.ParticleCount(), 50);
    std::vector<Particle> many(80, ps.Particles()[0]);
    ps.SetParticles(many);
    EXPECT_EQ(ps.ParticleCount(), 50);
    ps.MutableSettings().maxParticles = 20;
    Steps(1);
    EXPECT_EQ(ps.ParticleCount(), 20);
}

TEST_F(ParticleSystemTest, LocalParticlesFollowTheEmitterAndWorldOnesStay) {
    for (auto space : {ParticleSimulationSpace::Local, ParticleSimulationSpace::World}) {
        const bool local = space == ParticleSimulationSpace::Local;
        SCOPED_TRACE(local ? "local" : "world");
        Settings s = Quiet();
        s.simulationSpace = space;
        s.startSpeed = 2.0f;
        s.shape = EmitterShape::Cone(0.0f, 0.0f);  // straight along forward
        s.bursts = {{0.0f, 1}};
        auto& ps = Make(s);
        Transform& t = ps.GetTransform();
        t.SetLocalEulerAngles({0, 90, 0});  // forward is world +x
        Steps(1);
        EXPECT_NEAR(glm::distance(ps.WorldPosition(ps.Particles()[0]), glm::vec3(0)), 0.0f, 1e-5f);
        t.SetLocalPosition({0, 5, 0});
        t.SetLocalEulerAngles({0, 0, 0});  // forward is world +z now
        Steps(1);
        const glm::vec3 at = ps.WorldPosition(ps.Particles()[0]);
        // The second step moves the particle 2 * 0.125 = 0.25. In local space it takes on the
        // emitter's new place and its new forward, giving (0, 5, 0.25). In world space it keeps
        // the origin and the +x direction it had at birth.
        const glm::vec3 expected = local ? glm::vec3(0, 5, 0.25f) : glm::vec3(0.25f, 0, 0);
        EXPECT_NEAR(glm::distance(at, expected), 0.0f, 1e-5f) << at.x << "," << at.y << "," << at.z;
        rt.Destroy(ps.GetGameObject());
    }
}

TEST_F(ParticleSystemTest, ConeEmitsAlongForwardWithinItsAngle) {
    Settings s = Quiet();
    s.shape = EmitterShape::Cone(30.0f, 0.5f);
    s.startSpeed = 1.0f;
    s.bursts = {{0.0f, 200}};
    auto& ps = Make(s);
    ps.GetTransform().SetLocalEulerAngles({-90, 0, 0});  // aimed up
    // In world space the stored position and velocity can be compared with world up directly. It
    // is set before the first step, so the burst is already born that way.
    ps.MutableSettings().simulationSpace = ParticleSimulationSpace::World;
    Steps(1);
    float widest = 0;
    for (const Particle& p : ps.Particles()) {
        EXPECT_NEAR(p.position.y, 0.0f, 1e-5f) << "born on the disc";
        EXPECT_LE(glm::length(glm::vec2(p.position.x, p.position.z)), 0.5001f);
        // At speed 1 the velocity's y is the cosine of the angle from straight up. Rounding could
        // push it just past 1, where acos gives NaN, so it is clamped first.
        const float angle = glm::degrees(std::acos(glm::clamp(p.velocity.y, -1.0f, 1.0f)));
        EXPECT_LE(angle, 30.01f);
        widest = std::max(widest, angle);
    }
    EXPECT_GT(widest, 20.0f);
}

// The over-life curves multiply the start values and are read at the fraction of life used up. At
// a quarter, the size is 2 * (1 - 0.25) = 1.5, and the alpha is halfway between the keys 1 and
// 0.5, so 0.75.
TEST_F(ParticleSystemTest, OverLifeCurvesShapeWhatIsDrawn) {
    Settings s = Quiet();
    s.startLifetime = 1.0f;
    s.startSize = 2.0f;
    s.startColor = glm::vec4(1, 0.5f, 0, 1);
    s.sizeOverLife = AnimationCurve::Linear(0, 1, 1, 0);
    s.colorOverLife = {{0.0f, glm::vec4(1)}, {0.5f, glm::vec4(1, 1, 1, 0.5f)}, {1.0f, glm::vec4(0)}};
    s.bursts = {{0.0f, 1}};
    auto& ps = Make(s);
    Steps(1);
    const Particle& p = ps.Particles()[0];
    EXPECT_FLOAT_EQ(ps.DrawnSize(p), 2.0f);
    EXPECT_EQ(ps.DrawnColor(p), glm::vec4(1, 0.5f, 0, 1));
    Steps(2);  // a quarter of its life
    EXPECT_FLOAT_EQ(ps.DrawnSize(ps.Particles()[0]), 1.5f);
    EXPECT_EQ(ps.DrawnColor(ps.Particles()[0]), glm::vec4(1, 0.5f, 0, 0.75f));
}

// Deactivating the object drops its particles, and activating it starts a new cycle whose burst
// fires again. A system with playOnEnable off stays idle until Emit gives it live particles; it
// then counts as playing without emitting.
TEST_F(ParticleSystemTest, DisablingClearsAndEnablingPlaysAgain) {
    Settings s = Quiet();
    s.bursts = {{0.0f, 5}};
    auto& ps = Make(s);
    Steps(2);
    ps.GetGameObject().SetActive(false);
    EXPECT_EQ(ps.ParticleCount(), 0);
    EXPECT_FALSE(ps.IsPlaying());
    ps.GetGameObject().SetActive(true);
    Steps(1);
    EXPECT_EQ(ps.ParticleCount(), 5);

    s.playOnEnable = false;
    auto& idle = Make(s);
    Steps(2);
    EXPECT_FALSE(idle.IsPlaying());
    idle.Emit(3);
    EXPECT_EQ(idle.ParticleCount(), 3);
    EXPECT_TRUE(idle.IsPlaying());
    EXPECT_FALSE(idle.IsEmitting());
}

TEST_F(ParticleSystemTest, SameSeedSameParticles) {
    Settings s = Quiet();
    s.startSize = FloatRange(0.1f, 1.0f);
    s.startColor = ColorRange(glm::vec4(1, 0, 0, 1), glm::vec4(0, 0, 1, 1));
    s.shape = EmitterShape::Sphere(1.0f);
    s.bursts = {{0.0f, 10}};
    auto run = [&] {
        // Seeding inside the lambda puts both runs at the same point of the random sequence.
        Random::InitState(99);
        auto& ps = Make(s);
        Steps(1);
        std::vector<Particle> out(ps.Particles().begin(), ps.Particles().end());
        rt.Destroy(ps.GetGameObject());
        return out;
    };
    auto a = run(), b = run();
    ASSERT_EQ(a.size(), b.size());
    for (std::size_t i = 0; i < a.size(); ++i) {
        EXPECT_EQ(a[i].position, b[i].position);
        EXPECT_EQ(a[i].size, b[i].size);
        EXPECT_EQ(a[i].color, b[i].color);
        // Red falls from 1 to 0 as blue rises from 0 to 1. One shared blend factor keeps their sum
        // at 1, as in 0.75 + 0.25, while separate picks per channel would not.
        EXPECT_NEAR(a[i].color.r + a[i].color.b, 1.0f, 1e-5f) << "picked on the line between the colours";
    }
}

}  // namespace
