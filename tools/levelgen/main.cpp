// Writes the level catalogue: every level description, the variant groups and the catalogue
// itself, under the content folder. Run it by hand and commit what it writes:
//   cmake --build build/debug --target levelgen && build/debug/tools/levelgen/levelgen content
// Options: --check (compare with the files there instead of writing; exit 1 on a difference),
// --preview DIR (also draw each level as a PNG in DIR), --only PREFIX (just the levels whose path
// starts so, e.g. levels/level for the fixed run).
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <string>

#include "CellPartition.h"
#include "LevelCatalogue.h"
#include "LevelPreview.h"
#include "LevelWriter.h"
#include "engine/assets/AssetError.h"
#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "gameplay/LevelData.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelGeometry.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/PolygonOps.h"
#include "gameplay/ToyShapes.h"

namespace fs = std::filesystem;
using namespace LevelGen;

namespace {

constexpr int kAttempts = 600;
// How many of the shortest cuts that pass are scored, and how many are built at most looking
// for them.
constexpr int kJudged = 24;
// Less toy than this left uncovered (square units) is rounding, not a notch.
constexpr float kNotchArea = 1e-3f;
// How many of the best cuts are built trimmed to look for one without a notch.
constexpr int kNotchJudged = 8;
// A built piece thinner than kSpikeWidth cells for further than kMaxSpike ends in a spike; the
// limit is the level content check's, so the generator writes again exactly what is there.
constexpr float kSpikeWidth = 0.4f;
constexpr float kMaxSpike = 0.3f;
constexpr int kMaxBuilt = 160;
constexpr int kBandCount = 6;

// What makes a piece good to play with (widths in pitches, areas in pitches squared): bubbles to
// pop, sizes near each other, no sliver or tail thinner than a cell reaching further than a sharp
// corner does, and not mostly arms a cell wide (narrower than kArmWidth). A toy no cut of which
// meets these gets the best cut meeting a looser set, and says so.
struct Rules {
    float maxAreaRatio;
    float maxSliver;  // how far a sliver may reach
    float maxArmShare;
};
constexpr Rules kStrict{2.0f, 0.8f, 0.5f};
constexpr Rules kLoose{2.5f, 1.3f, 0.75f};
constexpr Rules kLast{3.0f, 1.3f, 2.0f};  // no long slivers, whatever else
constexpr int kMinBubbles = 2;
constexpr float kSliverWidth = 0.9f;
constexpr float kArmWidth = 1.5f;
// How the cuts that pass are ranked: their length in pitches, plus these.
constexpr float kSliverWeight = 2.0f;
constexpr float kArmWeight = 0.5f;
constexpr float kUnevenWeight = 2.0f;

struct Options {
    fs::path content;
    bool check = false;
    std::optional<fs::path> preview;
    std::string only;
};

// One band per piece, no two neighbours alike, spreading over the palette.
std::vector<glm::vec2> PieceBands(const LevelGeometry& g, std::uint32_t seed) {
    std::vector<int> band(g.pieces.size(), -1);
    std::vector<int> uses(kBandCount, 0);
    for (std::size_t k = 0; k < g.pieces.size(); ++k) {
        int best = -1;
        for (int step = 0; step < kBandCount; ++step) {
            const int b = static_cast<int>(
                (seed + static_cast<std::uint32_t>(k) * 2u + static_cast<std::uint32_t>(step)) % kBandCount);
            bool clash = false;
            for (int n : g.pieces[k].neighbours) clash = clash || band[static_cast<std::size_t>(n)] == b;
            if (clash) continue;
            if (best < 0 || uses[static_cast<std::size_t>(b)] < uses[static_cast<std::size_t>(best)])
                best = b;
        }
        band[k] = best < 0 ? 0 : best;
        ++uses[static_cast<std::size_t>(band[k])];
    }
    std::vector<glm::vec2> out;
    for (int b : band) {
        out.push_back(
            {(static_cast<float>(b) + 0.2f) / kBandCount, (static_cast<float>(b) + 0.8f) / kBandCount});
    }
    return out;
}

// How good a cut's pieces are to play with: whether each has bubbles to pop, how much bigger the
// biggest is than the smallest, how far the longest sliver or tail thinner than a cell reaches and
// how much of a piece at most is arms a cell wide. The score ranks cuts (lower is better): the
// cut's length in pitches, plus what the pieces have of slivers and arms and how uneven they are.
struct Measure {
    bool bubbles = false;
    float areaRatio = 0;
    float sliver = 0;    // pitches
    float armShare = 0;  // of the piece's area
    float score = 0;
};

Measure Judge(const LevelGeometry& g, float pitch) {
    Measure m;
    float smallest = 1e9f, largest = 0;
    m.bubbles = true;
    for (const LevelPiece& piece : g.pieces) {
        m.bubbles = m.bubbles && piece.BubbleCount() >= kMinBubbles;
        smallest = std::min(smallest, piece.outline.Area());
        largest = std::max(largest, piece.outline.Area());
    }
    m.areaRatio = largest / smallest;
    if (!m.bubbles) return m;
    float sliverArea = 0;
    for (const LevelGeometry::Narrowness& sliver : g.NarrowParts(kSliverWidth * pitch)) {
        m.sliver = std::max(m.sliver, sliver.length / pitch);
        sliverArea += sliver.area / (pitch * pitch);
    }
    const std::vector<LevelGeometry::Narrowness> arms = g.NarrowParts(kArmWidth * pitch);
    float armArea = 0;
    for (std::size_t k = 0; k < arms.size(); ++k) {
        m.armShare = std::max(m.armShare, arms[k].area / g.pieces[k].outline.Area());
        armArea += arms[k].area / (pitch * pitch);
    }
    m.score = g.CutLength() / pitch + kSliverWeight * sliverArea + kArmWeight * armArea +
              kUnevenWeight * (m.areaRatio - 1.0f);
    return m;
}

// What of `rules` the measured cut breaks; empty when none.
std::string Breaks(const Measure& m, const Rules& rules) {
    if (!m.bubbles) return "a piece with fewer than " + std::to_string(kMinBubbles) + " bubbles";
    if (m.areaRatio > rules.maxAreaRatio) return "pieces of too different sizes";
    if (m.sliver > rules.maxSliver) return "a piece with a sliver thinner than a cell";
    if (m.armShare > rules.maxArmShare) return "a piece mostly made of arms a cell wide";
    return {};
}

PieceGrid GridFor(const Engine::Outline2D& toy, const LevelPlan& plan, glm::vec2 offset) {
    const glm::ivec2 cover = PieceGrid::CoverFor(plan.layout, plan.pitch, toy.Bounds().Size(), offset);
    return PieceGrid(plan.layout, plan.pitch, cover.x, cover.y, offset);
}

// Where the cells sit best: the shift (none or half a pitch across, which keeps a symmetric toy
// symmetric; up to 0.4 pitch up or down) that leaves room for the most domes.
glm::vec2 BestOffset(const Engine::Outline2D& toy, const LevelPlan& plan) {
    const float clearance = LevelGeometry::BubbleClearance(plan.radius) + 0.5f * LevelLayout::kSeam;
    glm::vec2 best{0.0f};
    int bestCount = -1;
    for (float across : {0.0f, 0.5f}) {
        for (int step : {0, 1, -1, 2, -2, 3, -3, 4, -4}) {
            const glm::vec2 offset{across * plan.pitch, 0.1f * static_cast<float>(step) * plan.pitch};
            const PieceGrid grid = GridFor(toy, plan, offset);
            int count = 0;
            for (int r = 0; r < grid.Rows(); ++r) {
                for (int c = 0; c < grid.Cols(); ++c) {
                    const glm::vec2 centre = grid.CellCenter(r, c);
                    if (toy.Contains(centre) && PolygonOps::DistanceToBoundary(toy, centre) >= clearance)
                        ++count;
                }
            }
            if (count > bestCount) {
                bestCount = count;
                best = offset;
            }
        }
    }
    return best;
}

std::optional<LevelDescription> Generate(const LevelPlan& plan) {
    const Engine::Outline2D toy = ToyShapes::Make(plan.shape, plan.size);
    const glm::vec2 offset = BestOffset(toy, plan);
    const PieceGrid grid = GridFor(toy, plan, offset);
    const CellMap cells(toy, grid);

    // Many cuts, told apart by their cells alone; the shortest go on to be built and judged.
    struct Candidate {
        std::vector<std::string> rows;
        std::uint32_t seed;
        float cut;
    };
    std::vector<Candidate> candidates;
    std::set<std::vector<std::string>> seen;
    for (int attempt = 0; attempt < kAttempts; ++attempt) {
        const std::uint32_t seed = plan.seed + static_cast<std::uint32_t>(attempt);
        auto rows = Partition(cells, plan.pieces, seed);
        if (!rows || !seen.insert(*rows).second) continue;
        candidates.push_back({*rows, seed, CutLength(cells, *rows)});
    }
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) { return a.cut < b.cut; });

    // Each cut is built and measured once, shortest first, until enough meet every rule.
    struct Built {
        LevelDescription description;
        Measure measure;
    };
    std::vector<Built> built;
    std::map<std::string, int> failures;
    int good = 0;
    for (const Candidate& candidate : candidates) {
        if (good >= kJudged || static_cast<int>(built.size()) >= kMaxBuilt) break;
        LevelDescription d;
        d.SetName(plan.name);
        d.SetShape(plan.shape, plan.size);
        d.SetBubbles(plan.layout, plan.pitch, plan.radius, offset);
        d.SetRows(candidate.rows);
        d.SetCrystals(plan.crystals);
        d.SetSound(plan.sound);
        d.SetTurntable(plan.turntable);
        d.SetSeed(candidate.seed);
        try {
            // Judged untrimmed: a cut leaving no horn or flange for the game to trim is the better.
            const LevelGeometry cut = LevelGeometry::Cut(d, false);
            const Measure measure = Judge(cut, plan.pitch);
            if (!measure.bubbles) {
                ++failures[Breaks(measure, kStrict)];
                continue;
            }
            switch (plan.skin) {
                case SkinStyle::Rainbow:
                    d.SetSkinToy({0.0f, 1.0f});
                    break;
                case SkinStyle::Middle:
                    d.SetSkinToy({1.0f / 6.0f, 5.0f / 6.0f});
                    break;
                case SkinStyle::Reversed:
                    d.SetSkinToy({1.0f, 0.0f});
                    break;
                case SkinStyle::Pieces:
                    d.SetSkinPieces(PieceBands(cut, candidate.seed));
                    break;
            }
            const std::string broken = Breaks(measure, kStrict);
            if (broken.empty()) {
                ++good;
            } else {
                ++failures[broken];
            }
            built.push_back({std::move(d), measure});
        } catch (const Engine::AssetError& e) {
            ++failures[e.what()];
        }
    }
    // The best under the strictest rules any cut meets, whose loose pieces also fit round the toy;
    // of those, first the ones whose trimmed tips the neighbours all take, so the toy's outline
    // shows no notch, and that end in no spike once built.
    auto notched = [](const LevelDescription& d) {
        try {
            const LevelGeometry g = LevelGeometry::Cut(d);
            float area = 0;
            for (const LevelPiece& piece : g.pieces) area += piece.outline.Area();
            if (area < g.toy.Area() - kNotchArea) return true;
            for (const LevelGeometry::Narrowness& spike : g.NarrowParts(kSpikeWidth * d.Pitch())) {
                if (spike.length > kMaxSpike * d.Pitch()) return true;
            }
            return false;
        } catch (const Engine::AssetError&) {
            return true;
        }
    };
    for (const Rules* rules : {&kStrict, &kLoose, &kLast}) {
        std::vector<const Built*> passing;
        for (const Built& b : built) {
            if (Breaks(b.measure, *rules).empty()) passing.push_back(&b);
        }
        std::stable_sort(passing.begin(), passing.end(),
                         [](const Built* a, const Built* b) { return a->measure.score < b->measure.score; });
        const auto judged = passing.begin() + std::min<std::ptrdiff_t>(kNotchJudged, std::ssize(passing));
        std::stable_partition(passing.begin(), judged,
                              [&](const Built* b) { return !notched(b->description); });
        for (const Built* b : passing) {
            try {
                LevelGeometry::Build(b->description);
            } catch (const Engine::AssetError& e) {
                ++failures[e.what()];
                continue;
            }
            if (rules != &kStrict)
                std::cerr << plan.path << ": no cut meets every rule; took the best of the rest\n";
            return b->description;
        }
    }
    std::cerr << plan.path << ": no good cut among " << candidates.size() << ":\n";
    for (const auto& [why, count] : failures) std::cerr << "  " << count << " x " << why << "\n";
    return std::nullopt;
}

// Writes the file, or in check mode compares it; false on a difference or a failed write.
bool Emit(const Options& o, const std::string& path, const std::string& text,
          std::set<std::string>& written) {
    const fs::path file = o.content / (path + ".json");
    written.insert(fs::path(path + ".json").lexically_normal().generic_string());
    if (o.check) {
        std::ifstream in(file, std::ios::binary);
        std::stringstream old;
        old << in.rdbuf();
        if (old.str() == text) return true;
        std::cerr << file.string() << ": differs from what the generator writes\n";
        return false;
    }
    fs::create_directories(file.parent_path());
    std::ofstream out(file, std::ios::binary);
    out << text;
    if (!out) std::cerr << file.string() << ": cannot write\n";
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--check") {
            o.check = true;
        } else if (arg == "--preview" && i + 1 < argc) {
            o.preview = fs::path(argv[++i]);
        } else if (arg == "--only" && i + 1 < argc) {
            o.only = argv[++i];
        } else if (!arg.starts_with("--") && o.content.empty()) {
            o.content = arg;
        } else {
            std::cerr << "usage: levelgen [--check] [--preview DIR] [--only PREFIX] CONTENT_DIR\n";
            return 2;
        }
    }
    if (o.content.empty()) {
        std::cerr << "usage: levelgen [--check] [--preview DIR] [--only PREFIX] CONTENT_DIR\n";
        return 2;
    }
    if (o.preview) fs::create_directories(*o.preview);

    const Catalogue catalogue = MakeCatalogue();
    bool ok = true;
    std::vector<std::pair<LevelDescription, LevelGeometry>> drawn;
    std::set<std::string> written;
    auto level = [&](const LevelPlan& plan) {
        if (!plan.path.starts_with(o.only)) return;
        auto d = Generate(plan);
        if (!d) {
            ok = false;
            return;
        }
        ok = Emit(o, plan.path, DescriptionJson(*d), written) && ok;
        if (o.preview) {
            std::string name = plan.path;
            for (char& ch : name) ch = ch == '/' ? '_' : ch;
            WritePreview(*o.preview / (name + ".png"), *d, LevelGeometry::Build(*d));
            drawn.emplace_back(*d, LevelGeometry::Build(*d));
        }
        std::cout << plan.path << ": " << plan.pieces << " pieces, " << LevelGeometry::Build(*d).BubbleCount()
                  << " bubbles, seed " << d->Seed() << "\n";
    };
    for (const LevelPlan& plan : catalogue.fixed) level(plan);
    for (const GroupPlan& group : catalogue.groups) {
        std::vector<std::string> paths;
        for (const LevelPlan& plan : group.levels) {
            level(plan);
            paths.push_back(plan.path);
        }
        ok = Emit(o, group.path, GroupJson(paths), written) && ok;
    }
    for (const LevelPlan& plan : catalogue.bonus) level(plan);
    ok = Emit(o, catalogue.levelDataPath, LevelDataJson(catalogue), written) && ok;
    if (o.preview) WriteSheet(*o.preview / "sheet.png", drawn);
    if (!ok) return 1;

    // What was written must load as the game loads it.
    Engine::Runtime runtime;
    Engine::Assets::SetContentRoot(o.content);
    Engine::LogCapture log;
    const LevelData* data = Engine::Assets::Load<LevelData>(catalogue.levelDataPath);
    for (const LevelPlan& plan : catalogue.bonus) {
        if (!Engine::Assets::Load<LevelDescription>(plan.path)) data = nullptr;
    }
    if (!data || log.Count(Engine::LogLevel::Error) > 0) {
        for (const auto& entry : log.Entries()) std::cerr << entry.text << "\n";
        std::cerr << "the written catalogue does not load\n";
        return 1;
    }
    std::cout << (o.check ? "checked " : "wrote ") << written.size() << " files\n";
    return 0;
}
