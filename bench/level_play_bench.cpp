// Frame cost of a level of about 300 bubbles in the pop phase, headless, through the real game
// scene: the autoplayer drags the pieces home untimed, then slides across the bubbles row by row
// while every frame is timed and its heap allocations counted; a second run plays the same slide
// from a script made in advance, so that only the game allocates. Goals: under 0.1 ms per frame,
// no allocation in a frame where nothing pops, and none in a frame that pops while the level runs
// (allocs_per_running_pop_frame of the scripted slide: every pop frame but the winning one).
#include <benchmark/benchmark.h>

#include "AllocationCounter.h"
#include "BenchLevel.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <vector>

#include "engine/core/Handle.h"
#include "engine/core/Runtime.h"
#include "engine/input/ScriptedPointer.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "gameplay/AutoPlayer.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelManager.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"

namespace {

const BenchLevel::Content& SharedContent() {
    static const BenchLevel::Content content(BenchLevel::RealContentRoot());
    return content;
}

LevelController* CurrentLevel(Engine::Runtime& rt) {
    LevelManager* manager = rt.FindObjectOfType<LevelManager>();
    return manager ? manager->CurrentLevel() : nullptr;
}

std::vector<PopItItem*> Bubbles(const LevelController& level) {
    std::vector<PopItItem*> out;
    for (const auto& piece : level.ContainerPopIts()) {
        for (PopItItem* bubble : piece->GetPopItItems()) out.push_back(bubble);
    }
    return out;
}

int Unpopped(const std::vector<PopItItem*>& bubbles) {
    return static_cast<int>(
        std::count_if(bubbles.begin(), bubbles.end(), [](PopItItem* b) { return !b->IsUse(); }));
}

// Plays the big level up to the moment the pop phase opens: every piece placed, bubbles touchable.
LevelController* PlayToPopPhase(BenchLevel::Session& session) {
    for (int frame = 0; frame < 60 * 120; ++frame) {
        session.Step();
        LevelController* level = CurrentLevel(session.rt);
        if (!level) continue;
        const auto& pieces = level->ContainerPopIts();
        const bool placed =
            std::all_of(pieces.begin(), pieces.end(), [](const auto& p) { return p->IsUse(); });
        if (placed && !pieces.empty() && pieces.front()->GetPopItItems().front()->BoxCollider()->InWorld()) {
            return level;
        }
    }
    return nullptr;
}

// Boots the session, lets the autoplayer place every piece, then takes it away and lets every
// animation play out, so the pop phase is open with the finger up. None when it never opened.
LevelController* OpenPopPhaseAtRest(BenchLevel::Session& session) {
    session.Boot();
    std::optional<AutoPlayer> player(std::in_place, session.rt, AutoPlayer::Options{.levels = 1});
    LevelController* level = PlayToPopPhase(session);
    if (!level) return nullptr;
    player.reset();
    for (int i = 0; i < 180; ++i) session.Step();
    return level;
}

double Percentile(std::vector<double> values, double q) {
    if (values.empty()) return 0.0;
    std::sort(values.begin(), values.end());
    const auto index = static_cast<std::size_t>(q * static_cast<double>(values.size() - 1) + 0.5);
    return values[std::min(index, values.size() - 1)];
}

// Per-frame time and heap allocations, kept apart for frames where something popped and the
// quiet ones, whose goal is no allocation at all. Of the quiet ones, those once the level is won
// are also shown apart: the game then steps on towards the next level.
struct FrameStats {
    std::vector<double> frameUs, popFrameUs, quietFrameUs;
    long quietAllocs = 0, quietFrames = 0, maxQuietAllocs = 0, quietFramesAllocating = 0;
    long popAllocs = 0, popFrames = 0, wonQuietAllocs = 0;
    // Pop frames while the level runs: all but the one whose pop wins it (which starts the end of
    // the level: the settle stage, the analytics, the wait for the settle panel).
    long runningPopAllocs = 0, runningPopFrames = 0, maxRunningPopAllocs = 0;

    // Steps one frame of `level`, timed, and files it by whether `pops` moved.
    template <class Step>
    void Frame(const int& pops, const Engine::Handle<LevelController>& level, Step&& step) {
        const int popsBefore = pops;
        const long allocsBefore = BenchAllocations::Count();
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        const long allocs = BenchAllocations::Count() - allocsBefore;
        const double us = std::chrono::duration<double, std::micro>(end - start).count();
        frameUs.push_back(us);
        if (pops > popsBefore) {
            popFrameUs.push_back(us);
            popAllocs += allocs;
            ++popFrames;
            if (!(level && level->IsEndLevel())) {
                runningPopAllocs += allocs;
                ++runningPopFrames;
                maxRunningPopAllocs = std::max(maxRunningPopAllocs, allocs);
            }
        } else {
            quietFrameUs.push_back(us);
            quietAllocs += allocs;
            maxQuietAllocs = std::max(maxQuietAllocs, allocs);
            quietFramesAllocating += allocs > 0 ? 1 : 0;
            ++quietFrames;
            if (level && level->IsEndLevel()) wonQuietAllocs += allocs;
        }
    }

    void Report(benchmark::State& state) const {
        state.counters["frames"] = static_cast<double>(frameUs.size());
        state.counters["median_us"] = Percentile(frameUs, 0.5);
        state.counters["p99_us"] = Percentile(frameUs, 0.99);
        state.counters["pop_frames"] = static_cast<double>(popFrames);
        state.counters["pop_median_us"] = Percentile(popFrameUs, 0.5);
        state.counters["pop_p99_us"] = Percentile(popFrameUs, 0.99);
        state.counters["quiet_median_us"] = Percentile(quietFrameUs, 0.5);
        state.counters["allocs_per_pop_frame"] =
            popFrames ? static_cast<double>(popAllocs) / static_cast<double>(popFrames) : 0.0;
        state.counters["allocs_per_running_pop_frame"] =
            runningPopFrames ? static_cast<double>(runningPopAllocs) / static_cast<double>(runningPopFrames)
                             : 0.0;
        state.counters["max_allocs_running_pop_frame"] = static_cast<double>(maxRunningPopAllocs);
        state.counters["allocs_per_quiet_frame"] =
            quietFrames ? static_cast<double>(quietAllocs) / static_cast<double>(quietFrames) : 0.0;
        state.counters["max_allocs_quiet_frame"] = static_cast<double>(maxQuietAllocs);
        state.counters["quiet_frames_allocating"] = static_cast<double>(quietFramesAllocating);
        state.counters["quiet_allocs_after_win"] = static_cast<double>(wonQuietAllocs);
    }
};

// The autoplayer plans each row of the slide on the frame it starts it, and that planning (its
// own lists of targets) allocates: those frames count here as the game's. The scripted slide
// below has no such cost.
void BM_PopPhaseFrameWhileSliding(benchmark::State& state) {
    FrameStats stats;
    long bubbles = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchLevel::Session session(SharedContent());
        session.Boot();
        std::optional<AutoPlayer> player(std::in_place, session.rt, AutoPlayer::Options{.levels = 1});
        LevelController* level = PlayToPopPhase(session);
        if (!level) {
            state.SkipWithError(player->Failed() ? player->Failure().c_str() : "the pop phase never opened");
            break;
        }
        const std::vector<PopItItem*> all = Bubbles(*level);
        bubbles = static_cast<long>(all.size());
        int pops = 0;
        auto counter = PopItItem::OnPopItem.Subscribe([&pops](Engine::Transform&) { ++pops; });
        state.ResumeTiming();

        const Engine::Handle<LevelController> played(*level);
        while (Unpopped(all) > 0 && !player->Done()) stats.Frame(pops, played, [&] { session.Step(); });
        state.PauseTiming();
        player.reset();
        counter.Reset();
        state.ResumeTiming();
    }
    state.counters["bubbles"] = static_cast<double>(bubbles);
    stats.Report(state);
}
BENCHMARK(BM_PopPhaseFrameWhileSliding)->Iterations(3)->Unit(benchmark::kMillisecond);

// Where each unpopped bubble shows on the screen, in rows from the top, for a slide along each.
std::vector<std::vector<glm::vec2>> BubbleRows(const std::vector<PopItItem*>& bubbles) {
    const Engine::Camera* camera = Engine::Camera::Main();
    struct Point {
        glm::vec2 screen;
        float radius;
    };
    std::vector<Point> points;
    for (PopItItem* b : bubbles) {
        const auto* box = b->BoxCollider();
        if (b->IsUse() || !box || !box->InWorld()) continue;
        const Engine::Transform& t = b->GetTransform();
        const glm::vec3 centre = t.TransformPoint(box->Center());
        const glm::vec3 edge = t.TransformPoint(box->Center() + glm::vec3(0.5f * box->Size().x, 0.0f, 0.0f));
        const glm::vec2 screen(camera->WorldToScreenPoint(centre));
        points.push_back({screen, glm::length(glm::vec2(camera->WorldToScreenPoint(edge)) - screen)});
    }
    std::sort(points.begin(), points.end(),
              [](const Point& a, const Point& b) { return a.screen.y > b.screen.y; });
    std::vector<std::vector<glm::vec2>> rows;
    float rowY = 0.0f;
    for (const Point& p : points) {
        if (rows.empty() || std::abs(p.screen.y - rowY) > 0.8f * p.radius) {
            rows.emplace_back();
            rowY = p.screen.y;
        }
        rows.back().push_back(p.screen);
    }
    for (std::size_t r = 0; r < rows.size(); ++r) {
        std::sort(rows[r].begin(), rows[r].end(),
                  [left = r % 2 == 0](const glm::vec2& a, const glm::vec2& b) {
                      return left ? a.x < b.x : a.x > b.x;
                  });
    }
    return rows;
}

// The same slide across every row, scripted in full before the timing starts, so that every
// allocation counted is the game's own. Each frame the finger passes three bubbles, as the
// autoplayer's does; it then rests for a second while the last animations play out.
void BM_PopPhaseScriptedSlide(benchmark::State& state) {
    FrameStats stats;
    long bubbles = 0, popped = 0;
    for (auto _ : state) {
        state.PauseTiming();
        BenchLevel::Session session(SharedContent());
        LevelController* level = OpenPopPhaseAtRest(session);
        if (!level) {
            state.SkipWithError("the pop phase never opened");
            break;
        }
        const std::vector<PopItItem*> all = Bubbles(*level);
        bubbles = static_cast<long>(all.size());
        Engine::ScriptedPointer finger(session.rt);
        for (const auto& row : BubbleRows(all)) {
            finger.Press(row.front());
            for (std::size_t i = 3; i < row.size(); i += 3) finger.MoveTo(row[i]);
            finger.MoveTo(row.back()).Release().Wait(1);
        }
        finger.Wait(60);
        int pops = 0;
        auto counter = PopItItem::OnPopItem.Subscribe([&pops](Engine::Transform&) { ++pops; });
        state.ResumeTiming();

        const Engine::Handle<LevelController> played(*level);
        while (!finger.Idle()) stats.Frame(pops, played, [&] { session.Step(); });
        state.PauseTiming();
        popped = pops;
        counter.Reset();
        state.ResumeTiming();
    }
    state.counters["bubbles"] = static_cast<double>(bubbles);
    state.counters["popped"] = static_cast<double>(popped);
    stats.Report(state);
}
BENCHMARK(BM_PopPhaseScriptedSlide)->Iterations(3)->Unit(benchmark::kMillisecond);

// The steady state: the pop phase open, the finger resting on the table, nothing popping and every
// animation played out. One frame per iteration.
void BM_PopPhaseIdleFrame(benchmark::State& state) {
    BenchLevel::Session session(SharedContent());
    // A finger held down between two bubbles' rows would still cast its ray every frame; here it
    // is up, as between slides.
    LevelController* level = OpenPopPhaseAtRest(session);
    if (!level) {
        state.SkipWithError("the pop phase never opened");
        return;
    }
    const long before = BenchAllocations::Count();
    for (auto _ : state) session.Step();
    BenchAllocations::Report(state, before);
    state.counters["bubbles"] = static_cast<double>(Bubbles(*level).size());
}
BENCHMARK(BM_PopPhaseIdleFrame)->Unit(benchmark::kMicrosecond);

// A fast slide over the table beside the toy in the pop phase: the finger moves 40 pixels a frame
// and every frame's path is swept for bubbles, but there is nothing to pop. The whole slide is
// scripted before the timing starts, so the script itself allocates nothing while it plays.
void BM_PopPhaseSlideWithNothingToPop(benchmark::State& state) {
    BenchLevel::Session session(SharedContent());
    LevelController* level = OpenPopPhaseAtRest(session);
    if (!level) {
        state.SkipWithError("the pop phase never opened");
        return;
    }
    Engine::ScriptedPointer finger(session.rt);
    const float y = 0.08f * Engine::Screen::Get().Size().y;  // below the toy, clear of every piece
    const float width = Engine::Screen::Get().Size().x;
    finger.Press({40.0f, y});
    for (long i = 0; i <= static_cast<long>(state.max_iterations); ++i) {
        const long leg = i % 50;  // 25 frames right, 25 back
        const float x = 40.0f + 40.0f * static_cast<float>(leg < 25 ? leg : 50 - leg);
        finger.MoveTo({std::min(x, width - 1.0f), y});
    }
    session.Step();
    session.Step();
    int pops = 0;
    auto counter = PopItItem::OnPopItem.Subscribe([&pops](Engine::Transform&) { ++pops; });
    const long before = BenchAllocations::Count();
    for (auto _ : state) session.Step();
    BenchAllocations::Report(state, before);
    state.counters["pops"] = static_cast<double>(pops);
}
BENCHMARK(BM_PopPhaseSlideWithNothingToPop)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
