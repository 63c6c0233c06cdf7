#include <gtest/gtest.h>

#include <algorithm>
#include <glm/gtc/epsilon.hpp>
#include <nlohmann/json.hpp>
#include <set>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/GameTable.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelData.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelGeometry.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelMaterials.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/LevelVariantsData.h"
#include "gameplay/LevelZone.h"
#include "gameplay/PolygonOps.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/ZoneItem.h"
#include "platform/SoundData.h"
#include "progression/LevelBonusItemInfo.h"

// Checks the shipped level content (content/levels) the way the game will use it: every level
// loads, builds, lands, lies in view and is what the catalogue promises.
namespace {

using Engine::GameObject;
using Engine::Transform;

// Corners on the table plane, with depth dropped, in world x and y.
struct Triangle {
    glm::vec2 a, b, c;
};
// Its sides run along the world axes, which lets Overlaps test just x and y for it.
struct Rect {
    glm::vec2 min, max;
};

// Separating axes: the rectangle's two and the triangle's three edge normals.
bool Overlaps(const Triangle& t, const Rect& r) {
    // Returns the shadow of the points on the axis as an interval, low end in x and high end in y.
    // The axis need not have unit length, as both shapes are scaled by it alike.
    auto project = [](glm::vec2 axis, std::initializer_list<glm::vec2> pts) {
        float lo = 1e30f, hi = -1e30f;
        for (glm::vec2 p : pts) lo = std::min(lo, glm::dot(p, axis)), hi = std::max(hi, glm::dot(p, axis));
        return glm::vec2(lo, hi);
    };
    const glm::vec2 corners[] = {r.min, {r.max.x, r.min.y}, r.max, {r.min.x, r.max.y}};
    const glm::vec2 edges[] = {t.b - t.a, t.c - t.b, t.a - t.c};
    std::vector<glm::vec2> axes{{1, 0}, {0, 1}};
    for (glm::vec2 e : edges) axes.push_back({-e.y, e.x});
    for (glm::vec2 axis : axes) {
        // An edge without length gives a zero axis, on which both shapes shrink to the point 0.
        // That would read as a gap, so the axis is skipped.
        if (glm::dot(axis, axis) < 1e-12f) continue;
        const glm::vec2 a = project(axis, {t.a, t.b, t.c});
        const glm::vec2 b = project(axis, {corners[0], corners[1], corners[2], corners[3]});
        // One axis with a gap proves the shapes apart. Equality counts as a gap, so shapes that
        // only touch do not overlap: 0 to 1 beside 1 to 2 is clear.
        if (a.y <= b.x || b.y <= a.x) return false;
    }
    return true;
}

// The triangles of every grab surface of a piece, on the table plane, where it lies now.
std::vector<Triangle> Footprint(const ContainerPopIt& piece) {
    std::vector<Triangle> out;
    for (const auto& part : piece.PopItControllers()) {
        // Uses the collider's mesh, the surface by which a piece is grabbed, and not the drawn
        // one.
        const auto* collider = part->GetComponent<Engine::MeshCollider>();
        const Engine::Mesh& mesh = *collider->GetMesh();
        const glm::mat4& m = part->GetTransform().LocalToWorldMatrix();
        // The w of 1 makes the matrix apply its translation; the conversion to vec2 then drops the
        // depth.
        auto world = [&](std::uint32_t i) { return glm::vec2(m * glm::vec4(mesh.positions[i], 1.0f)); };
        // Indices come in threes, and the bound leaves out an incomplete group at the end.
        for (std::size_t i = 0; i + 2 < mesh.indices.size(); i += 3) {
            out.push_back({world(mesh.indices[i]), world(mesh.indices[i + 1]), world(mesh.indices[i + 2])});
        }
    }
    return out;
}

Rect CellRect(const ZoneItem& cell) {
    const auto* box = cell.BoxCollider();
    const glm::vec3 centre = cell.GetTransform().TransformPoint(box->Center());
    // Takes half the box size times the world scale, so a box of 1 at scale 0.8 reaches 0.4 each
    // way. This holds only for a cell that is not turned about z, as no rotation is applied.
    const glm::vec3 half = 0.5f * box->Size() * cell.GetTransform().LossyScale();
    return {glm::vec2(centre) - glm::vec2(half), glm::vec2(centre) + glm::vec2(half)};
}

// Every vertex of the piece's grab surfaces, seen by the game's camera, inside the screen.
bool InView(const ContainerPopIt& piece, const Engine::Camera& camera, std::string& where) {
    for (const auto& part : piece.PopItControllers()) {
        const Engine::Mesh& mesh = *part->GetComponent<Engine::MeshCollider>()->GetMesh();
        // Testing the vertices is enough: a triangle wholly in front of the camera projects inside
        // its own three corners, and the screen is convex.
        for (const glm::vec3& p : mesh.positions) {
            const glm::vec3 v = camera.WorldToViewportPoint(part->GetTransform().TransformPoint(p));
            // A depth of 0 or less lies at or behind the camera, where x and y would mean nothing.
            // The screen runs from 0 to 1 both ways, and where is written only on failure.
            if (v.z <= 0 || v.x < 0 || v.x > 1 || v.y < 0 || v.y > 1) {
                where = "viewport (" + std::to_string(v.x) + ", " + std::to_string(v.y) + ")";
                return false;
            }
        }
    }
    return true;
}

// Whether every world point lies clear of what the in-level panel shows while the pieces are loose
// and of the screen's deepest safe-area insets, by `margin` canvas pixels, on a checked screen
// whose panel canvas scales as the panel's does (half by width, half by height).
bool ClearOfPanel(const std::vector<glm::vec3>& points, const Engine::Camera& camera,
                  const LevelLayout::CheckedScreen& screen, float margin, std::string& where) {
    const glm::vec2 canvas = screen.size / LevelLayout::CanvasScale(screen.size);
    for (const glm::vec3& p : points) {
        const glm::vec3 v = camera.WorldToViewportPoint(p);
        // In canvas pixels from the top-left.
        const glm::vec2 px{v.x * canvas.x, (1.0f - v.y) * canvas.y};
        if (px.y < screen.topInset + margin || px.y > canvas.y - screen.bottomInset - margin) {
            where = "under an inset at canvas (" + std::to_string(px.x) + ", " + std::to_string(px.y) + ")";
            return false;
        }
        for (const LevelLayout::ScreenBox& box : LevelLayout::kHudBoxes) {
            const Engine::Bounds2D r =
                LevelLayout::CanvasRect(box, canvas, screen.topInset, screen.bottomInset);
            if (px.x >= r.min.x - margin && px.x <= r.max.x + margin && px.y >= r.min.y - margin &&
                px.y <= r.max.y + margin) {
                where =
                    "under the panel at canvas (" + std::to_string(px.x) + ", " + std::to_string(px.y) + ")";
                return false;
            }
        }
    }
    return true;
}

// Every vertex of the piece's grab surfaces where it lies now.
std::vector<glm::vec3> PiecePoints(const ContainerPopIt& piece) {
    std::vector<glm::vec3> out;
    for (const auto& part : piece.PopItControllers()) {
        const Engine::Mesh& mesh = *part->GetComponent<Engine::MeshCollider>()->GetMesh();
        for (const glm::vec3& p : mesh.positions) out.push_back(part->GetTransform().TransformPoint(p));
    }
    return out;
}

// How far outside a zone its "off" outline's soft lip reaches, in canvas pixels of a phone.
constexpr float kZoneLip = 20.0f;

class LevelContentTest : public ::testing::Test {
protected:
    // Made in the constructor body, when rt already exists, and shared by all levels that the test
    // checks.
    LevelContentTest() { camera = &GameTable::CreateCamera(rt); }

    // Everything one level must hold; failures name the level.
    void CheckLevel(const std::string& path, bool bonus) {
        SCOPED_TRACE(path);
        const LevelDescription* description = Engine::Assets::Load<LevelDescription>(path);
        ASSERT_NE(description, nullptr);
        EXPECT_EQ(description->Turntable(), bonus);
        shapes.insert(description->Shape());
        if (!description->Sound().empty()) {
            soundSets.insert(description->Sound());
            EXPECT_NE(Engine::Assets::Load<SoundData>(description->Sound()), nullptr) << description->Sound();
        }
        CheckPieceShapes(*description);
        CheckZonesClearOfPanel(*description);
        auto level = Engine::Assets::LoadTemplate(path);
        ASSERT_NE(level, nullptr);
        GameObject& root = rt.Instantiate(*level);
        LevelController* controller = root.GetComponent<LevelController>();
        ASSERT_NE(controller, nullptr);
        CheckStructure(*controller, bonus);
        CheckStartPoses(*controller);
        CheckLandings(*controller);
        rt.Destroy(root);
        rt.FlushDestroyed();
    }

    // Pieces are chunky: nowhere thinner than about a cell for longer than a sharp corner
    // reaches, unless the toy itself is that thin there; each has a few bubbles, clear of its edge.
    // Nor does any end in a spike: a horn or flange where a cut runs by a dip in the toy's edge
    // or along it, thinner than 0.4 of a cell for longer than a rounded corner is.
    void CheckPieceShapes(const LevelDescription& description) {
        const LevelGeometry& g = *description.Geometry();
        const float pitch = description.Pitch();
        const auto narrow = g.NarrowParts(0.9f * pitch);
        const auto spikes = g.NarrowParts(0.4f * pitch);
        for (std::size_t k = 0; k < narrow.size(); ++k) {
            EXPECT_LE(narrow[k].length, 1.3f * pitch)
                << "piece " << static_cast<char>('A' + k) << " has a sliver or tail thinner than a cell";
            EXPECT_LE(spikes[k].length, 0.3f * pitch)
                << "piece " << static_cast<char>('A' + k) << " ends in a spike";
            EXPECT_GE(g.pieces[k].BubbleCount(), 2) << "piece " << static_cast<char>('A' + k);
            // No dome crosses a cut or crowds the rim.
            // No dome crowds another, small ones included.
            const float full = description.BubbleRadius(), small = LevelGeometry::SmallRadius(full);
            std::vector<std::pair<glm::vec2, float>> domes;
            for (const LevelPart& part : g.pieces[k].parts) {
                for (glm::vec2 b : part.bubbles) domes.emplace_back(b, full);
                for (glm::vec2 b : part.smallBubbles) domes.emplace_back(b, small);
            }
            for (std::size_t i = 0; i < domes.size(); ++i) {
                const auto [b, r] = domes[i];
                EXPECT_GE(PolygonOps::DistanceToBoundary(g.pieces[k].plate, b),
                          LevelGeometry::BubbleClearance(r) - 1e-4f)
                    << "piece " << static_cast<char>('A' + k);
                for (std::size_t j = 0; j < i; ++j) {
                    EXPECT_GE(glm::distance(b, domes[j].first),
                              LevelGeometry::MinPitch(r, domes[j].second) - 1e-4f)
                        << "piece " << static_cast<char>('A' + k);
                }
            }
        }
    }

    // The zone outlines, their soft lip included, lie clear of the panel and the insets on every
    // checked screen: a notch must not push the counters or the buttons over them.
    void CheckZonesClearOfPanel(const LevelDescription& description) {
        std::vector<glm::vec3> outline;
        for (const LevelPiece& piece : description.Geometry()->pieces) {
            for (glm::vec2 p : piece.plate.Points())
                outline.push_back(glm::vec3(p + LevelLayout::ToyCenter(), LevelLayout::kZoneZ));
        }
        for (const LevelLayout::CheckedScreen& screen : LevelLayout::kCheckedScreens) {
            rt.Module<Engine::Screen>().SetSize(static_cast<int>(screen.size.x),
                                                static_cast<int>(screen.size.y));
            std::string where;
            EXPECT_TRUE(ClearOfPanel(outline, *camera, screen, kZoneLip, where))
                << "a zone outline " << where << " on " << screen.size.x << "x" << screen.size.y;
        }
        rt.Module<Engine::Screen>().SetSize(1080, 1920);
    }

    void CheckStructure(const LevelController& level, bool bonus) {
        const LevelMaterials& materials = LevelMaterials::Get();
        const auto& pieces = level.ContainerPopIts();
        // Fatal because the walk at the end starts from pieces[0], which needs a list that is not
        // empty.
        ASSERT_GE(pieces.size(), 2u);
        const int bubbles = static_cast<int>(level.GetComponentsInChildren<PopItItem>().size());
        EXPECT_GE(bubbles, level.CountCrystal());
        // The expected parent of the pieces and the dummy: the level root, or the turntable's
        // rotating object in a bonus level, so that they turn with it.
        Transform* holder = &level.GetTransform();
        auto* turntable = level.GetComponent<LevelBonusController>();
        // Works in both directions: a plain level with a turntable controller fails just like a
        // bonus level without one.
        EXPECT_EQ(turntable != nullptr, bonus);
        if (turntable) {
            ASSERT_NE(turntable->RotateObject(), nullptr);
            // The table starts half round, and the controller's turns take it on from there in
            // steps of 180 degrees.
            EXPECT_NEAR(turntable->RotateObject()->LocalEulerAngles().y, 180.0f, 1e-3f);
            EXPECT_GE(level.CountCrystal(), 1);
            holder = turntable->RotateObject();
        }
        ASSERT_NE(level.CompleteDummy(), nullptr);
        EXPECT_EQ(level.CompleteDummy()->Parent(), holder);
        // Compared in the world: whatever its parent, the dummy must lie at the level's own
        // origin.
        EXPECT_TRUE(glm::all(
            glm::epsilonEqual(level.CompleteDummy()->Position(), level.GetTransform().Position(), 1e-4f)));
        for (const auto& piece : pieces) {
            ASSERT_TRUE(piece);
            EXPECT_EQ(piece->GetTransform().Parent(), holder);
            ASSERT_NE(piece->GetContainerZone(), nullptr);
            // Neighbours know each other.
            for (const auto& n : piece->NearestPopIts()) {
                ASSERT_TRUE(n);
                EXPECT_NE(n.Get(), piece.Get());
                // Looks the piece up in its neighbour's list, so a link recorded on one side only
                // fails here.
                const auto& back = n->NearestPopIts();
                EXPECT_NE(std::find(back.begin(), back.end(), piece), back.end()) << "one-sided neighbours";
            }
            for (const auto& part : piece->PopItControllers()) {
                EXPECT_EQ(part->GetTransform().Parent(), &piece->GetTransform());
                EXPECT_NE(part->GetComponent<Engine::MeshCollider>(), nullptr);
                for (const auto& item : part->ListPopItItems()) {
                    EXPECT_NE(item->GetComponent<Engine::BoxCollider>(), nullptr);
                    // The z scale is compared exactly, so a bubble's depth must not have been
                    // scaled at all.
                    EXPECT_EQ(item->GetTransform().LocalScale().z, 1.0f);
                }
            }
            for (auto* renderer : piece->GetComponentsInChildren<Engine::MeshRenderer>()) {
                // Compares the shared material by pointer, so a copy that merely looks the same
                // would fail.
                EXPECT_EQ(renderer->SharedMaterial(), materials.PopIt());
            }
        }
        // Every piece reaches every other through its neighbours: the toy is one whole.
        std::set<const ContainerPopIt*> reached{pieces[0].Get()};
        std::vector<const ContainerPopIt*> open{pieces[0].Get()};
        while (!open.empty()) {
            const ContainerPopIt* at = open.back();
            open.pop_back();
            for (const auto& n : at->NearestPopIts()) {
                if (reached.insert(n.Get()).second) open.push_back(n.Get());
            }
        }
        EXPECT_EQ(reached.size(), pieces.size());
    }

    // Loose pieces lie in view, at the loose scale, turned only about z, off every zone.
    void CheckStartPoses(const LevelController& level) {
        std::vector<Rect> cells;
        for (const auto& zone : level.GetComponentInChildren<LevelZone>()->ContainerZones()) {
            for (const auto& cell : zone->ZoneItems()) cells.push_back(CellRect(*cell));
        }
        for (std::size_t k = 0; k < level.ContainerPopIts().size(); ++k) {
            SCOPED_TRACE("piece " + std::to_string(k + 1));
            const ContainerPopIt& piece = *level.ContainerPopIts()[k];
            const Transform& t = piece.GetTransform();
            EXPECT_TRUE(glm::all(glm::epsilonEqual(piece.StartPosition(), t.Position(), 1e-4f)));
            EXPECT_TRUE(
                glm::all(glm::epsilonEqual(piece.StartScale(), glm::vec3(LevelLayout::kLooseScale), 1e-5f)));
            EXPECT_TRUE(
                glm::all(glm::epsilonEqual(t.LocalScale(), glm::vec3(LevelLayout::kLooseScale), 1e-5f)));
            EXPECT_NEAR(glm::length(glm::vec2(piece.StartRotation())), 0.0f, 1e-3f);
            EXPECT_TRUE(glm::all(
                glm::epsilonEqual(t.LocalRotation() * glm::vec3(0, 0, 1), glm::vec3(0, 0, 1), 1e-4f)))
                << "turned out of the table's plane";
            // On the phone shape the layout is made for, a taller one and a tablet.
            for (const LevelLayout::CheckedScreen& screen : LevelLayout::kCheckedScreens) {
                rt.Module<Engine::Screen>().SetSize(static_cast<int>(screen.size.x),
                                                    static_cast<int>(screen.size.y));
                std::string where;
                EXPECT_TRUE(InView(piece, *camera, where))
                    << where << " on " << screen.size.x << "x" << screen.size.y;
                EXPECT_TRUE(ClearOfPanel(PiecePoints(piece), *camera, screen, 0.0f, where))
                    << where << " on " << screen.size.x << "x" << screen.size.y;
            }
            rt.Module<Engine::Screen>().SetSize(1080, 1920);
            for (const Triangle& tri : Footprint(piece)) {
                for (const Rect& cell : cells)
                    ASSERT_FALSE(Overlaps(tri, cell)) << "the start pose covers a zone";
            }
        }
    }

    // Held over its zone in the solved place, the ray down from the pivot meets its own cells and
    // nothing else, while every other piece lies loose.
    void CheckLandings(const LevelController& level) {
        LevelZone* zones = level.GetComponentInChildren<LevelZone>();
        // LevelZone's Init leaves the cell boxes disabled, and a ray would pass through them, so
        // they are switched on first.
        for (const auto& zone : zones->ContainerZones()) {
            for (const auto& cell : zone->ZoneItems()) cell->BoxCollider()->SetEnabled(true);
        }
        for (std::size_t k = 0; k < level.ContainerPopIts().size(); ++k) {
            SCOPED_TRACE("piece " + std::to_string(k + 1));
            ContainerPopIt& piece = *level.ContainerPopIts()[k];
            Transform& t = piece.GetTransform();
            // Takes the piece's own grab surfaces out of the way, since the ray starts at its
            // pivot. The other pieces keep theirs, so one lying in the path is found.
            for (const auto& part : piece.PopItControllers())
                part->GetComponent<Engine::MeshCollider>()->SetEnabled(false);
            // Gives the solved pose: the recorded world position, no turn relative to the parent
            // and full size in place of the loose scale.
            t.SetPosition(piece.FinishPosition());
            t.SetLocalEulerAngles(glm::vec3(0.0f));
            t.SetLocalScale(glm::vec3(1.0f));
            std::string where;
            EXPECT_TRUE(InView(piece, *camera, where)) << "solved: " << where;

            Engine::RaycastHit hit;
            // Positive z leads away from the camera into the table. A pivot above a hole between
            // cells hits nothing, and the assertion ends this level's landing check.
            ASSERT_TRUE(Engine::Physics::Raycast(t.Position(), {0, 0, 1}, hit)) << "nothing under the pivot";
            const ZoneItem* first = hit.gameObject->GetComponent<ZoneItem>();
            ASSERT_NE(first, nullptr) << "first hit " << hit.gameObject->Name();
            EXPECT_EQ(first->GetComponentInParent<ContainerZone>(), piece.GetContainerZone());
            // The nearest hit alone could hide a second object further down, so each hit along the
            // ray must be a cell of the same zone.
            for (const Engine::RaycastHit& any : Engine::Physics::RaycastAll({t.Position(), {0, 0, 1}})) {
                const ZoneItem* cell = any.gameObject->GetComponent<ZoneItem>();
                ASSERT_NE(cell, nullptr) << "the ray meets " << any.gameObject->Name();
                EXPECT_EQ(cell->GetComponentInParent<ContainerZone>(), piece.GetContainerZone())
                    << "another zone";
            }

            // Puts the piece back loose, with its colliders on again below, so that the next piece
            // is tested against the full set of others.
            t.SetPosition(piece.StartPosition());
            t.SetLocalEulerAngles(piece.StartRotation());
            t.SetLocalScale(piece.StartScale());
            for (const auto& part : piece.PopItControllers())
                part->GetComponent<Engine::MeshCollider>()->SetEnabled(true);
        }
    }

    Engine::Runtime rt;
    // Not owned: the camera belongs to the runtime declared above.
    Engine::Camera* camera = nullptr;
    // Sets, so a shape or sound used by several levels counts once towards the variety checked at
    // the end.
    std::set<std::string> shapes;
    std::set<std::string> soundSets;
};

TEST_F(LevelContentTest, EveryLevelLoadsBuildsAndLands) {
    // Declared before the first load, so that warnings and errors from loading are counted as well
    // as those from building.
    Engine::LogCapture log;
    LevelData* data = Engine::Assets::Load<LevelData>(LevelData::kAssetPath);
    ASSERT_NE(data, nullptr);

    // The fixed run: at least twenty levels, from two pieces up to seven, never fewer than before.
    ASSERT_GE(data->Levels().size(), 20u);
    std::size_t previous = 0;
    for (std::size_t i = 0; i < data->Levels().size(); ++i) {
        // The list counts from 0 and the paths from 1, so entry 0 is levels/level1.
        const std::string path = "levels/level" + std::to_string(i + 1);
        SCOPED_TRACE(path);
        const LevelDescription* description = Engine::Assets::Load<LevelDescription>(path);
        ASSERT_NE(description, nullptr);
        ASSERT_NE(data->Levels()[i].LevelVariant(), nullptr);
        const std::size_t pieces = description->Geometry()->pieces.size();
        // Equal counts are allowed, only a drop fails. After the loop previous holds the last
        // level's count, which must be 7.
        EXPECT_GE(pieces, previous);
        previous = pieces;
        CheckLevel(path, false);
    }
    EXPECT_EQ(Engine::Assets::Load<LevelDescription>("levels/level1")->Geometry()->pieces.size(), 2u);
    EXPECT_EQ(previous, 7u);

    // The groups later levels come from.
    EXPECT_GE(data->LevelVariants().size(), 14u);
    for (const LevelVariantsData* group : data->LevelVariants()) {
        SCOPED_TRACE(group->Path());
        EXPECT_GE(group->Levels().size(), 2u);
        // Reads the group's own file to get the level paths, which CheckLevel needs as strings.
        const auto* file = Engine::Assets::LoadJson(group->Path()).get();
        ASSERT_NE(file, nullptr);
        for (const auto& level : file->at("m_levels")) CheckLevel(level.get<std::string>(), false);
    }

    // Bonus levels, on their turntables.
    const auto bonus = Engine::Assets::Store().ListPaths("levels/bonus");
    EXPECT_GE(bonus.size(), 5u);
    for (const std::string& path : bonus) {
        // CheckLevel loads the template by path and does not register it, so this has to come
        // first.
        ASSERT_TRUE(LevelTemplates::EnsureRegistered(path));
        CheckLevel(path, true);
    }

    EXPECT_GE(shapes.size(), 12u);
    EXPECT_GE(soundSets.size(), 2u) << "levels with a sound set of their own";
    EXPECT_EQ(log.Count(Engine::LogLevel::Error), 0);
    EXPECT_EQ(log.Count(Engine::LogLevel::Warning), 0);
}

TEST_F(LevelContentTest, TheShippedBonusOfferBuildsItsTurntableLevel) {
    LevelData* data = Engine::Assets::Load<LevelData>(LevelData::kAssetPath);
    ASSERT_NE(data, nullptr);
    const auto* offer = Engine::Assets::Load<LevelBonusItemInfo>("bonus/BonusLevel1");
    ASSERT_NE(offer, nullptr);
    // Goes from the offer to its template through LevelData, with no call to EnsureRegistered
    // here, so the lookup itself must return a level that can be built.
    auto level = data->GetBonusLevelToIndex(*offer);
    ASSERT_NE(level, nullptr);
    EXPECT_NE(rt.Instantiate(*level).GetComponent<LevelBonusController>(), nullptr);
}

}  // namespace
