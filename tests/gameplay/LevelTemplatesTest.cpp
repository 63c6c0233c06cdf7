/*
 * Turns JSON level descriptions into object trees and checks the result against the geometry
 * computed from the same description, so expected positions need not be written out by hand. The
 * usual path is to write the text into the fixture's content folder, register it under its path,
 * load the template and instantiate it in the fixture's runtime. The content root has to be set
 * before that path starts. Plain and turntable levels share one JSON text that differs in a single
 * flag, and faulty ones are made by swapping one fragment of it, which registration must refuse
 * with a logged message.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <string>

#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/MeshCollider.h"
#include "engine/physics/Physics.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/ContainerPopIt.h"
#include "gameplay/ContainerZone.h"
#include "gameplay/LevelBonusController.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelDescription.h"
#include "gameplay/LevelGeometry.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelMaterials.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/LevelZone.h"
#include "gameplay/PopItController.h"
#include "gameplay/PopItItem.h"
#include "gameplay/ZoneItem.h"

namespace {

using Engine::GameObject;
using Engine::Transform;

// The letter grid has six rows of six cells and three different letters, which is why the tests
// expect three pieces. The faulty-file test searches this text for exact fragments, spaces
// included, so a change in wording or layout here has to be carried over to its table of cases.
std::string SquareLevel(bool turntable) {
    return std::string(R"({
        "type": "LevelDescription",
        "name": "Test Square",
        "outline": {"shape": "square", "size": [3.2, 3.2]},
        "bubbles": {"layout": "grid", "pitch": 0.64, "radius": 0.2},
        "pieces": ["AAABBB", "AAABBB", "AAABBB", "CCCCCC", "CCCCCC", "CCCCCC"],
        "skin": {"mapping": "piece", "bands": [[0, 0.1], [0.5, 0.6], [0.8, 0.9]]},
        "crystals": 3,
        "sound": "sounds/Candy",
        "turntable": )") +
           (turntable ? "true" : "false") + R"(,
        "seed": 7
    })";
}

// Compares component by component, not by distance: a difference of eps or more on one axis is
// enough to fail.
bool Near(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
    return glm::all(glm::epsilonEqual(a, b, eps));
}

class LevelTemplatesTest : public ::testing::Test {
protected:
    // The members are constructed before this body runs, so the folder already exists when its
    // root is handed to the asset system.
    LevelTemplatesTest() { Engine::Assets::SetContentRoot(m_content.Root()); }

    // Writes the level, registers it and builds an instance the way the level manager does.
    LevelController& Build(const std::string& path, const std::string& text) {
        // The file gets the .json ending, while Register and LoadTemplate take the path without
        // it. The checks in this method are EXPECT rather than ASSERT because googletest's fatal
        // assertions return without a value and do not compile in a function that returns a
        // reference.
        m_content.Write(path + ".json", text);
        EXPECT_TRUE(LevelTemplates::Register(path));
        auto level = Engine::Assets::LoadTemplate(path);
        EXPECT_NE(level, nullptr);
        GameObject& root = rt.Instantiate(*level);
        LevelController* controller = root.GetComponent<LevelController>();
        EXPECT_NE(controller, nullptr);
        return *controller;
    }
    // Supplies the expected values for a level. The description is loaded by path, so its file
    // must have been written first, which Build does.
    const LevelGeometry& Geometry(const std::string& path) {
        return *Engine::Assets::Load<LevelDescription>(path)->Geometry();
    }

    Engine::Runtime rt;
    Engine::Testing::ContentFolder m_content;
};

TEST_F(LevelTemplatesTest, DescriptionBuildsTheLevelWithEveryPieceRecordedAndScattered) {
    LevelController& level = Build("tests/levels/square", SquareLevel(false));
    const LevelGeometry& g = Geometry("tests/levels/square");
    const LevelMaterials& materials = LevelMaterials::Get();
    Transform& root = level.GetTransform();

    EXPECT_EQ(level.GetGameObject().Name(), "Test Square");
    EXPECT_TRUE(Near(root.Position(), LevelLayout::ToyCenter3()));
    EXPECT_EQ(level.CountCrystal(), 3);
    EXPECT_EQ(level.SoundDataLevel(), "sounds/Candy");
    EXPECT_EQ(level.GetComponent<LevelBonusController>(), nullptr);
    ASSERT_NE(level.CompleteDummy(), nullptr);
    EXPECT_EQ(level.CompleteDummy()->Parent(), &root);
    EXPECT_TRUE(Near(level.CompleteDummy()->Position(), LevelLayout::ToyCenter3()));

    LevelZone* zones = level.GetComponentInChildren<LevelZone>();
    ASSERT_NE(zones, nullptr);
    EXPECT_EQ(zones->MatSelectZone(), materials.ZoneOn());
    EXPECT_EQ(zones->MatDeSelectZone(), materials.ZoneOff());
    ASSERT_EQ(level.ContainerPopIts().size(), 3u);
    int bubbles = 0;
    // The index k ties four lists together: the level's pieces, the geometry's pieces, its start
    // poses and the zones. The checks below hold only while the builder keeps them in the same
    // order.
    for (std::size_t k = 0; k < 3; ++k) {
        SCOPED_TRACE(k);
        ContainerPopIt& piece = *level.ContainerPopIts()[k];
        const LevelPiece& source = g.pieces[k];
        Transform& t = piece.GetTransform();
        EXPECT_EQ(t.Parent(), &root);
        EXPECT_EQ(piece.GetContainerZone(), zones->GetZoneItemToIndex(static_cast<int>(k)));
        // The finish position is the toy's centre moved by the piece's pivot in x and y. With a z
        // offset of 0, the solved pieces share one plane.
        EXPECT_TRUE(Near(piece.FinishPosition(), LevelLayout::ToyCenter3() + glm::vec3(source.pivot, 0.0f)));
        // Lying loose: the start pose is where it lies.
        EXPECT_TRUE(Near(t.Position(), {g.starts[k].position, LevelLayout::kPieceZ}));
        EXPECT_TRUE(Near(piece.StartPosition(), t.Position()));
        EXPECT_TRUE(Near(piece.StartRotation(), t.LocalEulerAngles()));
        EXPECT_TRUE(Near(piece.StartScale(), glm::vec3(LevelLayout::kLooseScale)));
        EXPECT_TRUE(Near(t.LocalScale(), glm::vec3(LevelLayout::kLooseScale)));

        // Translates the recorded neighbours back into piece indices so they can be compared with
        // the geometry. The vectors are compared element by element, so the order of the
        // neighbours counts as well as the set.
        std::vector<int> neighbours;
        for (const auto& n : piece.NearestPopIts()) {
            for (std::size_t o = 0; o < 3; ++o) {
                if (level.ContainerPopIts()[o] == n) neighbours.push_back(static_cast<int>(o));
            }
        }
        EXPECT_EQ(neighbours, source.neighbours);

        ASSERT_EQ(piece.PopItControllers().size(), source.parts.size());
        for (std::size_t p = 0; p < source.parts.size(); ++p) {
            PopItController& part = *piece.PopItControllers()[p];
            EXPECT_EQ(part.GetTransform().Parent(), &t);
            EXPECT_NE(part.GetComponent<Engine::MeshCollider>(), nullptr);
            // Full and small bubbles end up in one list on the part, so its length is the sum of
            // both. The ASSERT stops the test before the loop below counts from a wrong list.
            ASSERT_EQ(part.ListPopItItems().size(),
                      source.parts[p].bubbles.size() + source.parts[p].smallBubbles.size());
            for (const auto& item : part.ListPopItItems()) {
                ++bubbles;
                EXPECT_EQ(item->GetTransform().Parent(), &part.GetTransform());
                EXPECT_NE(item->GetComponent<Engine::BoxCollider>(), nullptr);
                EXPECT_EQ(item->GetTransform().LocalScale(), glm::vec3(1.0f));
                EXPECT_EQ(item->GetComponent<Engine::MeshRenderer>()->SharedMaterial(), materials.PopIt());
            }
        }
        ContainerZone& zone = *piece.GetContainerZone();
        ASSERT_EQ(zone.ZoneItems().size(), source.parts.size());
        for (const auto& cell : zone.ZoneItems()) {
            EXPECT_FALSE(cell->BoxCollider()->Enabled());
            EXPECT_EQ(cell->MatOff(), materials.ZoneOff());
            for (const auto& r : cell->MeshRenderers()) EXPECT_EQ(r->SharedMaterial(), materials.ZoneOff());
        }
        // Looping over the renderers of a cell passes without checking anything if there are none,
        // so the first cell is required to have at least one.
        EXPECT_FALSE(zone.ZoneItems()[0]->MeshRenderers().empty());
    }
    EXPECT_EQ(bubbles, g.BubbleCount());
    // Sweeps the whole tree, hidden corners included, for a renderer that kept another material.
    // Zone cells are left out because they carry the zone material checked above.
    for (auto* renderer : level.GetComponentsInChildren<Engine::MeshRenderer>()) {
        if (!renderer->GetComponentInParent<ZoneItem>()) {
            EXPECT_EQ(renderer->SharedMaterial(), materials.PopIt());
        }
    }
}

// Covers what the flag changes in the tree. Pieces and the complete dummy hang under the rotating
// object, the zones stay under the root, and yet the world positions are computed by the same
// formulas as for a plain level.
TEST_F(LevelTemplatesTest, TurntableLevelHoldsItsPiecesOnTheRotateObjectFacingThePlayer) {
    LevelController& level = Build("tests/levels/spin", SquareLevel(true));
    const LevelGeometry& g = Geometry("tests/levels/spin");
    auto* bonus = level.GetComponent<LevelBonusController>();
    ASSERT_NE(bonus, nullptr);
    Transform* turntable = bonus->RotateObject();
    ASSERT_NE(turntable, nullptr);
    EXPECT_EQ(turntable->Parent(), &level.GetTransform());
    EXPECT_NEAR(turntable->LocalEulerAngles().y, 180.0f, 1e-3f);
    EXPECT_EQ(bonus->NumberRotate(), 4);
    EXPECT_EQ(level.CompleteDummy()->Parent(), turntable);
    EXPECT_EQ(level.GetComponentInChildren<LevelZone>()->GetTransform().Parent(), &level.GetTransform());

    for (std::size_t k = 0; k < level.ContainerPopIts().size(); ++k) {
        SCOPED_TRACE(k);
        ContainerPopIt& piece = *level.ContainerPopIts()[k];
        Transform& t = piece.GetTransform();
        EXPECT_EQ(t.Parent(), turntable);
        EXPECT_TRUE(
            Near(piece.FinishPosition(), LevelLayout::ToyCenter3() + glm::vec3(g.pieces[k].pivot, 0.0f)));
        EXPECT_TRUE(Near(t.Position(), {g.starts[k].position, LevelLayout::kPieceZ}));
        // Solved, the piece has no turn of its own; its silicone and grab surfaces still face the
        // camera, and so do its domes.
        t.SetLocalEulerAngles(glm::vec3(0.0f));
        // The turntable stands at 180 degrees about y, so plate and part need a half turn of their
        // own to end up unrotated in the world. A quaternion and its negative are the same
        // rotation, hence the absolute value of the dot product with the identity, which must come
        // to 1.
        for (Transform* inside : {t.Find("Plate"), &piece.PopItControllers()[0]->GetTransform()}) {
            ASSERT_NE(inside, nullptr);
            EXPECT_NEAR(std::abs(glm::dot(inside->Rotation(), glm::quat(1, 0, 0, 0))), 1.0f, 1e-5f);
        }
        for (auto* item : t.GetGameObject().GetComponentsInChildren<PopItItem>()) {
            EXPECT_TRUE(Near(item->GetTransform().Forward(), {0, 0, 1}));
        }
    }
}

TEST_F(LevelTemplatesTest, TurntableBubblesStandOutOfWhicheverFaceTheyWerePushedThrough) {
    // A turntable toy is popped from the front, turned over and popped from the back, so it is the
    // same either way up: its bubbles pivot on the plate's middle plane and a popped dome stands out
    // of the back face as far as an unpopped one does out of the front. A plain toy keeps its pivots
    // at the bore's top edge, its popped domes inside the plate.
    using namespace LevelLayout;
    const float half = 0.5f * kPlateThickness;
    // Full and small domes alike, each by its own radius (its hit box is as wide as the dome).
    auto seatOf = [](const PopItItem& item) {
        // Half the width of the hit box is the dome's radius, and the seat depth follows from it,
        // so small domes get their own seat.
        const float radius = 0.5f * item.GetComponent<Engine::BoxCollider>()->Size().x;
        return Engine::MeshFactory::HoleSeatDepth(kPlateThickness, kPlateBevel, kPlateBevelSegments, radius);
    };
    // How far an unpopped dome stands over the front face.
    auto standOutOf = [&](const PopItItem& item) {
        const float seat = seatOf(item);
        // The dome's height is measured from its seat, which lies below the front face, so the
        // seat depth is taken off. The height is first capped by what the plate's thickness allows
        // for a popped dome.
        return std::min(kDomeHeight, Engine::MeshFactory::MaxPoppedDomeHeight(kPlateThickness, seat)) - seat;
    };
    struct Case {
        const char* path;
        bool turntable;
    };
    const Case cases[] = {{"tests/levels/plain", false}, {"tests/levels/spin", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        LevelController& level = Build(c.path, SquareLevel(c.turntable));
        std::vector<std::pair<PopItItem*, Transform*>> bubbles;  // with their plates
        for (const auto& piece : level.ContainerPopIts()) {
            piece->SetFinishPosition();  // solved, colliders as in the pop phase
            Transform* plate = piece->GetTransform().Find("Plate");
            ASSERT_NE(plate, nullptr);
            for (auto* item : piece->GetGameObject().GetComponentsInChildren<PopItItem>())
                bubbles.emplace_back(item, plate);
        }
        ASSERT_FALSE(bubbles.empty());

        // Where a ray from the camera meets the toy, in the plate's space; none if not this bubble.
        auto hitOn = [](PopItItem& item, Transform& plate) -> float {
            const glm::vec3 from = CameraPosition();
            Engine::RaycastHit hit;
            // A miss, or a hit on some other object, gives NaN. No comparison with NaN holds, so
            // the EXPECT_NEAR at the caller fails without a separate check.
            if (!Engine::Physics::Raycast(from, glm::normalize(item.GetTransform().Position() - from), hit) ||
                hit.gameObject != &item.GetGameObject())
                return std::nanf("");
            return plate.InverseTransformPoint(hit.point).z;
        };
        for (auto [item, plate] : bubbles) {
            Transform& t = item->GetTransform();
            const float seat = seatOf(*item), standOut = standOutOf(*item);
            const float radius = 0.5f * item->GetComponent<Engine::BoxCollider>()->Size().x;
            ASSERT_GT(standOut, 0.05f);
            // The unpopped dome points towards negative z, so the lowest z of its mesh bounds is
            // the apex, given in the bubble's own space.
            const glm::vec3 apex(0.0f, 0.0f,
                                 item->GetComponent<Engine::MeshRenderer>()->GetMesh()->GetBounds().Min().z);
            const glm::vec3 pivot = plate->InverseTransformPoint(t.Position());
            // In the plate's space, +z towards its back.
            EXPECT_NEAR(pivot.z, c.turntable ? 0.0f : -half + seat, 1e-4f);
            // The back rim of its hole is rounded on a turntable toy only: the back face opens at
            // the mouth, wider than the bore.
            int backMouth = 0;
            // Counts the mesh vertices that lie on the back face, at z = half, and on a circle of
            // radius plus seat around the bubble's pivot. That circle is the mouth of a rounded
            // rim; a straight bore opens at the radius itself and gives a count of zero.
            for (glm::vec3 p :
                 plate->GetGameObject().GetComponent<Engine::MeshRenderer>()->GetMesh()->positions)
                backMouth += std::abs(p.z - half) < 1e-5f &&
                             std::abs(glm::distance(glm::vec2(p), glm::vec2(pivot)) - radius - seat) < 1e-4f;
            EXPECT_EQ(backMouth > 0, c.turntable);
            EXPECT_NEAR(plate->InverseTransformPoint(t.TransformPoint(apex)).z, -half - standOut, 1e-4f);
            // The hit box spans the dome: a touch lands on it at the apex (give or take the physics margin).
            EXPECT_NEAR(hitOn(*item, *plate), -half - standOut, 0.01f);
            // Mirroring z about the pivot puts the dome in its popped state. On a turntable the
            // pivot is at 0, so an apex at -(half + standOut) moves to half + standOut. On a plain
            // toy the pivot is at -half + seat, so the apex ends at -half + 2 * seat + standOut,
            // which must stay below half.
            t.SetLocalScale({1.0f, 1.0f, -1.0f});
            const float popped = plate->InverseTransformPoint(t.TransformPoint(apex)).z;
            if (c.turntable) {
                EXPECT_NEAR(popped, half + standOut, 1e-4f);
            } else {
                EXPECT_LT(popped, half);
            }
        }
        // A plain level has no LevelBonusController, so there is no rotating object to fetch
        // below.
        if (!c.turntable) continue;

        // Turned over, the popped domes face the player and are what a touch meets, out of the face.
        Transform* turntable = level.GetComponent<LevelBonusController>()->RotateObject();
        // The level is built with the turntable at 180 degrees, so setting 0 is the half turn that
        // brings the back round to the camera. The domes are still mirrored from the loop above.
        turntable->SetLocalEulerAngles(glm::vec3(0.0f));
        for (auto [item, plate] : bubbles) {
            EXPECT_LT(glm::dot(plate->Forward(), glm::vec3(0, 0, 1)), -0.99f) << "the back faces the camera";
            EXPECT_NEAR(hitOn(*item, *plate), half + standOutOf(*item), 0.01f);
        }
    }
}

// Two instances come from one template, and the first is destroyed. A zone or neighbour reference
// that had been shared instead of remapped would then be dead or lie outside the second tree.
TEST_F(LevelTemplatesTest, EveryInstanceIsATreeOfItsOwn) {
    LevelController& first = Build("tests/levels/twice", SquareLevel(false));
    GameObject& second = rt.Instantiate(*Engine::Assets::LoadTemplate("tests/levels/twice"));
    LevelController& other = *second.GetComponent<LevelController>();
    // Destroying is completed by the flush, so both calls are needed before the second instance is
    // inspected.
    rt.Destroy(first.GetGameObject());
    rt.FlushDestroyed();
    ASSERT_EQ(other.ContainerPopIts().size(), 3u);
    for (const auto& piece : other.ContainerPopIts()) {
        ASSERT_TRUE(piece);
        EXPECT_TRUE(piece->GetContainerZone()->GetTransform().IsChildOf(second.GetTransform()));
        for (const auto& n : piece->NearestPopIts())
            EXPECT_TRUE(n->GetTransform().IsChildOf(second.GetTransform()));
    }
}

TEST_F(LevelTemplatesTest, FaultyFilesAreNotRegisteredAndTheLogNamesFileAndField) {
    // One fault per case: change is a fragment that must occur word for word in the plain level
    // text, replacement is what takes its place, and message is the part of the log line to look
    // for. The radius fragment includes the closing brace so that the added offset still falls
    // inside the bubbles object.
    struct Case {
        const char* change;
        const char* replacement;
        const char* message;
    };
    const Case cases[] = {
        {R"("layout": "grid")", R"("layout": "triangle")",
         R"(content/tests/levels/bad.json: bubbles.layout: expected one of "grid", "hex")"},
        {R"("shape": "square")", R"("shape": "dragon")",
         "content/tests/levels/bad.json: outline.shape: expected one of"},
        {R"("seed": 7)", R"("seed": -1)", "content/tests/levels/bad.json: seed: must be 0 or more"},
        {R"("radius": 0.2})", R"("radius": 0.2, "offset": [0, 2]})",
         "content/tests/levels/bad.json: bubbles.offset: must be at most a pitch either way"},
        {R"("sound": "sounds/Candy")", R"("sound": "../x")",
         "content/tests/levels/bad.json: sound: \"../x\" is not"},
        {R"("AAABBB", "AAABBB", "AAABBB")", R"("AAABBB", "AAA.BB", "AAABBB")",
         "content/tests/levels/bad.json: pieces[1]: the cell in column 3 lies on the toy"},
        {R"("outline": {"shape": "square", "size": [3.2, 3.2]})",
         R"("outline": {"points": [[0, 0], [1, 1]]})",
         "content/tests/levels/bad.json: outline.points: an outline needs at least 3 points"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.replacement);
        std::string text = SquareLevel(false);
        const std::size_t at = text.find(c.change);
        // Without this check, a fragment that no longer matches the level text would leave nothing
        // to replace.
        ASSERT_NE(at, std::string::npos);
        text.replace(at, std::string(c.change).size(), c.replacement);
        // The same path is used for each case, so folder and runtime are made anew and nothing
        // registered or written by the previous case carries over.
        Engine::Testing::ContentFolder content;
        Engine::Runtime runtime;
        Engine::Assets::SetContentRoot(content.Root());
        content.Write("tests/levels/bad.json", text);
        Engine::LogCapture cap;
        EXPECT_FALSE(LevelTemplates::Register("tests/levels/bad"));
        EXPECT_TRUE(cap.Contains(Engine::LogLevel::Error, c.message));
    }
}

// The folder holds two descriptions, one of them in a subfolder, and a JSON file of another type.
// The count of 2 therefore shows both that subfolders are searched and that the type field
// decides. A path without a file must answer false as well.
TEST_F(LevelTemplatesTest, RegisterAllTakesEveryDescriptionOfAFolderAndNothingElse) {
    m_content.Write("tests/all/one.json", SquareLevel(false));
    m_content.Write("tests/all/nested/two.json", SquareLevel(true));
    m_content.Write("tests/all/notes.json", R"({"type": "LevelVariantsData", "m_levels": []})");
    EXPECT_EQ(LevelTemplates::RegisterAll("tests/all"), 2);
    EXPECT_TRUE(LevelTemplates::IsDescription("tests/all/nested/two"));
    EXPECT_FALSE(LevelTemplates::IsDescription("tests/all/notes"));
    EXPECT_FALSE(LevelTemplates::IsDescription("tests/all/none"));
    // Only the nested file sets the turntable flag, so finding the bonus controller shows that the
    // template was built from that file and not from its neighbour.
    GameObject& two = rt.Instantiate(*Engine::Assets::LoadTemplate("tests/all/nested/two"));
    EXPECT_NE(two.GetComponent<LevelBonusController>(), nullptr);
}

}  // namespace
