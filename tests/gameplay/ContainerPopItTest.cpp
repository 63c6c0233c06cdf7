#include "gameplay/ContainerPopIt.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/epsilon.hpp>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "PopItTestLevel.h"
#include "engine/assets/Assets.h"
#include "engine/assets/ContentFolder.h"
#include "engine/render/MeshRenderer.h"
#include "gameplay/LevelController.h"
#include "gameplay/LevelLayout.h"
#include "gameplay/LevelTemplates.h"
#include "gameplay/PopItSweep.h"

namespace {

using GameplayTesting::PopItTestLevel;

// Compares each component on its own with an absolute tolerance, so one axis that is off fails the
// whole check.
bool Near(const glm::vec3& a, const glm::vec3& b) {
    return glm::all(glm::epsilonEqual(a, b, 1e-4f));
}

// Pieces named by letter, neighbours by string ("AB" = A touches B).
class MergeSearchTest : public ::testing::Test {
protected:
    // Creates all the pieces before linking any, because the neighbour lists hold pointers to
    // them. Each pair is entered in both directions, and the order of the pairs sets the order of
    // each list, which the expected search strings depend on. A letter used in a pair must also
    // appear in the pieces, or the map lookup would add a null pointer to a list.
    void Build(const std::string& pieces, const std::vector<std::string>& touching) {
        for (char name : pieces) {
            Engine::GameObject& object = rt.CreateGameObject(std::string(1, name));
            m_pieces[name] = &object.AddComponent<ContainerPopIt>();
        }
        std::map<char, std::vector<ContainerPopIt*>> neighbours;
        for (const std::string& pair : touching) {
            neighbours[pair[0]].push_back(m_pieces[pair[1]]);
            neighbours[pair[1]].push_back(m_pieces[pair[0]]);
        }
        // Each list is handed over once, when it is complete. A piece that touches nothing has no
        // entry here and gets no Init call.
        for (auto& [name, list] : neighbours) m_pieces[name]->Init(list);
    }
    void Place(const std::string& names) {
        for (char name : names) m_pieces[name]->SetUsePopIt();
    }
    // Joins the names in the order the search returns them. The search leaves marks on the pieces
    // it finds, so a second one on the same pieces needs ClearMarks first.
    std::string Search(char from) {
        std::string found;
        for (ContainerPopIt* piece : m_pieces[from]->GetIdUseNearestPartsPopIt()) {
            found += piece->GetGameObject().Name();
        }
        return found;
    }
    void ClearMarks() {
        for (auto& [name, piece] : m_pieces) piece->NullNearest();
    }

    Engine::Runtime rt;
    std::map<char, ContainerPopIt*> m_pieces;
};

TEST_F(MergeSearchTest, FindsTheConnectedPlacedPiecesNearestFirst) {
    struct Case {
        const char* name;
        std::string pieces;
        std::vector<std::string> touching;
        std::string placed;
        char landing;
        std::string expected;
    };
    // Worked through for the chain of four: D lists C, C lists B and then D itself, and B adds A,
    // which gives "CBDA". In the ring, A lists B and C first, and B then lists A back, which gives
    // "BCA". With C loose in "ABCD", the search from A stops at B, so the placed D is never
    // reached and the result is "BA".
    const Case cases[] = {
        // The landed piece counts as placed when the search runs, so a neighbour lists it back.
        {"every neighbour still loose", "ABC", {"AB", "BC"}, "B", 'B', ""},
        {"chain with the middle landing last", "ABC", {"AB", "BC"}, "ABC", 'B', "ACB"},
        {"chain searched before the middle counts as placed", "ABC", {"AB", "BC"}, "AC", 'B', "AC"},
        {"loose piece breaks the chain", "ABCD", {"AB", "BC", "CD"}, "ABD", 'A', "BA"},
        {"chain of four from its end", "ABCD", {"AB", "BC", "CD"}, "ABCD", 'D', "CBDA"},
        {"ring", "ABC", {"AB", "BC", "CA"}, "ABC", 'A', "BCA"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Build(c.pieces, c.touching);
        Place(c.placed);
        EXPECT_EQ(Search(c.landing), c.expected);
        for (auto& [name, piece] : m_pieces) rt.Destroy(piece->GetGameObject());
        // Destruction is finished here, before the map lets go of its pointers and the next case
        // reuses the same letters.
        rt.FlushDestroyed();
        m_pieces.clear();
    }
}

TEST_F(MergeSearchTest, MarksStayUntilClearedSoASecondSearchFindsNothing) {
    Build("ABC", {"AB", "BC"});
    Place("ABC");
    ASSERT_EQ(Search('A'), "BAC");
    for (char name : std::string("ABC")) EXPECT_TRUE(m_pieces[name]->IsNearest()) << name;

    // C touches only B, and B still carries its mark from the first search, so there is nowhere to
    // go.
    EXPECT_EQ(Search('C'), "");
    ClearMarks();
    // The same string as from A, because B's list is A then C whichever end the search starts
    // from.
    EXPECT_EQ(Search('C'), "BAC");
}

TEST_F(MergeSearchTest, DestroyedNeighboursAreSkipped) {
    Build("ABC", {"AB", "AC"});
    Place("ABC");
    rt.Destroy(m_pieces['B']->GetGameObject());
    rt.FlushDestroyed();

    // A's list was B then C. With B gone the search goes to C, which lists A back.
    EXPECT_EQ(Search('A'), "CA");
    ASSERT_EQ(m_pieces['A']->GetIdNearestPartsPopIt().size(), 1u);
    EXPECT_EQ(m_pieces['A']->GetIdNearestPartsPopIt()[0], m_pieces['C']);
}

class PieceStatesTest : public ::testing::Test {
protected:
    PopItTestLevel level;
    // Must stay below level, because members are initialised in declaration order and this one
    // calls into it. The first point is where the piece belongs, the second where it lies loose,
    // and the 3 is its number of bubbles.
    PopItTestLevel::Piece& p = level.AddPiece({1.0f, 2.0f}, {-1.0f, -3.0f}, 3);

    glm::vec3 PieceAt() const { return p.piece->GetTransform().Position(); }
    // Compares the material itself, so the cell counts as lit only while it shares the level's
    // "on" material.
    bool CellLit() const { return p.outline->SharedMaterial() == level.on; }
};

TEST_F(PieceStatesTest, CreatedLooseGrabbableWithNothingPoppableAndNoZoneToHit) {
    EXPECT_TRUE(Near(p.piece->StartPosition(), {-1.0f, -3.0f, 0.0f}));
    // The loose pose is turned by 20 degrees and shrunk to 0.75. Landing has to undo both as well
    // as move the piece.
    EXPECT_TRUE(Near(p.piece->StartRotation(), {0.0f, 0.0f, 20.0f}));
    EXPECT_TRUE(Near(p.piece->StartScale(), glm::vec3(0.75f)));
    EXPECT_TRUE(Near(p.piece->FinishPosition(), {1.0f, 2.0f, 0.0f}));
    EXPECT_FALSE(p.piece->IsUse());

    // A touch on a dome still takes the piece: the bubbles' own boxes are off.
    EXPECT_EQ(level.UnderFinger(p.bubbles[1]->GetTransform().Position()), &p.part->GetGameObject());
    for (PopItItem* bubble : p.bubbles) EXPECT_FALSE(bubble->BoxCollider()->Enabled());
    // The zone takes no hits yet.
    EXPECT_FALSE(p.cell->BoxCollider()->InWorld());
    EXPECT_EQ(PopItTestLevel::Behind({1.0f, 2.0f, 0.1f}), nullptr);
}

TEST_F(PieceStatesTest, HeldPieceLetsRaysThroughToItsOwnZoneOnly) {
    PopItTestLevel::Piece& other = level.AddPiece({-1.0f, 2.0f}, {1.0f, -3.0f}, 2);
    p.piece->ShowZoneCollider();

    // While held, the piece's own collider no longer takes the ray. Otherwise it would hide
    // whatever it is carried over.
    EXPECT_EQ(level.UnderFinger(PieceAt()), nullptr);
    // Carried over its own zone the cell is found, anywhere inside it; over the other zone nothing.
    for (glm::vec2 at : {glm::vec2(1.0f, 2.0f), glm::vec2(1.6f, 2.4f)}) {
        // The z of -1.2 lifts the piece off the table towards the camera, so a cast from it meets
        // what lies underneath. The second point is off centre, to show that the whole cell
        // answers and not just its middle.
        p.piece->GetTransform().SetPosition({at, -1.2f});
        EXPECT_EQ(PopItTestLevel::Behind(PieceAt()), &p.cell->GetGameObject());
    }
    p.piece->GetTransform().SetPosition({-1.0f, 2.0f, -1.2f});
    // The other piece's zone was never switched on, so it cannot be taken for a place to land.
    EXPECT_EQ(PopItTestLevel::Behind(PieceAt()), nullptr);
    // Over a loose piece, that piece is what lies under it.
    p.piece->GetTransform().SetPosition({1.0f, -3.0f, -1.2f});
    EXPECT_EQ(PopItTestLevel::Behind(PieceAt()), &other.part->GetGameObject());

    p.piece->Select();
    EXPECT_TRUE(CellLit());
    p.piece->DeSelect();
    EXPECT_FALSE(CellLit());

    // Released elsewhere: loose again.
    p.piece->HideZoneCollider();
    p.piece->GetTransform().SetPosition(p.piece->StartPosition());
    // Hiding the zone also gives the piece its own collider back, so it can be grabbed again.
    EXPECT_EQ(level.UnderFinger(PieceAt()), &p.part->GetGameObject());
    EXPECT_FALSE(p.cell->BoxCollider()->Enabled());
}

TEST_F(PieceStatesTest, PlacedPieceTakesNoRaysUntilThePopPhaseShowsItsBubbles) {
    p.piece->ShowZoneCollider();
    // The landing as the drag performs it.
    p.piece->SetUsePopIt();
    // These steps spell out a landing one at a time. Unlike SetFinishPosition, they leave the
    // bubbles' boxes off until ShowPop is called.
    p.zone->HideCollider();
    p.piece->EnableMeshCollider(false);
    p.piece->GetTransform().SetPosition(p.piece->FinishPosition());
    p.piece->GetTransform().SetLocalEulerAngles(glm::vec3(0.0f));
    p.piece->GetTransform().SetLocalScale(glm::vec3(1.0f));
    p.zone->HideItem();

    EXPECT_TRUE(p.piece->IsUse());
    EXPECT_FALSE(p.outline->Enabled());
    // With the mesh collider off and the bubbles not yet on, a touch on the placed piece meets
    // nothing. It can neither be dragged away nor popped early.
    EXPECT_EQ(level.UnderFinger(PieceAt()), nullptr);
    // Cast from one unit in front of the piece, to show that its own zone no longer answers
    // either.
    EXPECT_EQ(PopItTestLevel::Behind(PieceAt() - glm::vec3(0, 0, 1)), nullptr);

    p.piece->ShowPop();
    for (PopItItem* bubble : p.bubbles) {
        // ShowPop turns on the bubbles' boxes, so a touch now finds the bubble and not the part
        // that carries it.
        EXPECT_EQ(level.UnderFinger(bubble->GetTransform().Position()), &bubble->GetGameObject());
    }
    // Between the domes there is nothing to grab any more.
    EXPECT_EQ(level.UnderFinger(PieceAt() + glm::vec3(0.25f, 0.0f, 0.0f)), nullptr);
}

TEST_F(PieceStatesTest, SetFinishPositionSolvesThePieceOnTheSpot) {
    p.piece->SetFinishPosition();

    EXPECT_TRUE(Near(PieceAt(), {1.0f, 2.0f, 0.0f}));
    EXPECT_TRUE(Near(p.piece->GetTransform().LocalEulerAngles(), glm::vec3(0.0f)));
    EXPECT_TRUE(Near(p.piece->GetTransform().LocalScale(), glm::vec3(1.0f)));
    EXPECT_TRUE(p.piece->IsUse());
    EXPECT_FALSE(p.outline->Enabled());
    EXPECT_FALSE(p.part->MeshCollider()->Enabled());
    // Solving on the spot goes straight to the poppable state, with no separate ShowPop call.
    for (PopItItem* bubble : p.bubbles) EXPECT_TRUE(bubble->BoxCollider()->Enabled());
    EXPECT_EQ(level.UnderFinger(p.bubbles[0]->GetTransform().Position()), &p.bubbles[0]->GetGameObject());
}

TEST_F(PieceStatesTest, CountsBubblesOverPartsAndAnEmptyPartCountsAsPopped) {
    // Made a child of the piece and put first in the list below, so a part without bubbles is met
    // before the real one. It must add nothing to the count and must not hold back the finished
    // state.
    Engine::GameObject& emptyPart = level.rt.CreateGameObject("Empty Part", &p.piece->GetTransform());
    PopItController& empty = emptyPart.AddComponent<PopItController>();
    EXPECT_TRUE(empty.IsAllPopItItems());
    p.piece->Init(std::vector<PopItController*>{&empty, p.part});

    EXPECT_EQ(p.piece->GetPopItItems(), p.bubbles);
    // Counts the bubbles still to be popped: 3 at the start and 0 once the last one is in.
    EXPECT_EQ(p.piece->UseCount(), 3);
    EXPECT_FALSE(p.piece->IsAllPopItItems());
    p.piece->ShowPop();
    for (PopItItem* bubble : p.bubbles) {
        bubble->Pop();
        // True only for the last bubble. After the first and second pop the piece must still
        // report that it is unfinished.
        EXPECT_EQ(p.piece->IsAllPopItItems(), bubble == p.bubbles.back());
    }
    EXPECT_EQ(p.piece->UseCount(), 0);
}

TEST_F(PieceStatesTest, PopItemsPopsEveryBubbleAgainOneEveryTwentiethOfASecond) {
    p.piece->SetFinishPosition();
    p.bubbles[1]->Pop();
    // Half a second of frames lets the bubble finish turning. A local z scale of -1 is the
    // pushed-in side, 1 the untouched one.
    for (int i = 0; i < 30; ++i) level.rt.Step(1 / 60.0f);
    ASSERT_NEAR(p.bubbles[1]->GetTransform().LocalScale().z, -1.0f, 1e-5f);

    std::vector<PopItItem*> popped;
    // Subscribed after the single pop above, so the list holds only what PopItems triggers.
    Engine::Subscription sub = PopItItem::OnPopItem.Subscribe(
        [&](Engine::Transform& t) { popped.push_back(t.GetGameObject().GetComponent<PopItItem>()); });
    p.piece->PopItems();
    // The first bubble pops inside the call itself, before any frame has run. The other two follow
    // at 0.05 s and 0.1 s.
    EXPECT_EQ(popped, std::vector<PopItItem*>{p.bubbles[0]});
    level.rt.Step(0.05f);
    EXPECT_EQ(popped.size(), 2u);
    level.rt.Step(0.05f);
    EXPECT_EQ(popped, p.bubbles);
    for (int i = 0; i < 30; ++i) level.rt.Step(1 / 60.0f);
    // The one popped before turns back out.
    EXPECT_NEAR(p.bubbles[0]->GetTransform().LocalScale().z, -1.0f, 1e-5f);
    EXPECT_NEAR(p.bubbles[1]->GetTransform().LocalScale().z, 1.0f, 1e-5f);
    EXPECT_NEAR(p.bubbles[2]->GetTransform().LocalScale().z, -1.0f, 1e-5f);
}

TEST_F(PieceStatesTest, InitSoundReachesEveryBubbleOfEveryPart) {
    auto clip = Engine::AudioClip::FromSamples(std::vector<std::int16_t>(10, 0), 8000, "candy");
    // The samples are silent, as the test only compares which clip each bubble ends up holding.
    p.piece->InitSound(clip);
    for (PopItItem* bubble : p.bubbles) EXPECT_EQ(bubble->SoundPop(), clip);
}

}  // namespace

namespace {

// A real level, built from its description as the level manager builds it.
class BuiltLevelTest : public ::testing::TestWithParam<bool> {
protected:
    // The content root is set before Build() writes and loads its file, as the level path is
    // relative to it. The camera stands where the game places it, so the screen positions used
    // below match that view.
    BuiltLevelTest() {
        Engine::Assets::SetContentRoot(m_content.Root());
        Engine::GameObject& camera = rt.CreateGameObject("Main Camera");
        camera.GetTransform().SetPosition(LevelLayout::CameraPosition());
        m_camera = &camera.AddComponent<Engine::Camera>();
    }

    // The parameter chooses between a turntable level and a flat one, each registered under its
    // own path. In the piece map, A and B share the top three rows side by side while C fills the
    // bottom three, so a row through A and B crosses a seam.
    LevelController& Build() {
        const std::string path = GetParam() ? "tests/levels/spin" : "tests/levels/square";
        m_content.Write(path + ".json", std::string(R"({
            "type": "LevelDescription",
            "name": "Test Square",
            "outline": {"shape": "square", "size": [3.2, 3.2]},
            "bubbles": {"layout": "grid", "pitch": 0.64, "radius": 0.2},
            "pieces": ["AAABBB", "AAABBB", "AAABBB", "CCCCCC", "CCCCCC", "CCCCCC"],
            "skin": {"mapping": "piece", "bands": [[0, 0.1], [0.5, 0.6], [0.8, 0.9]]},
            "turntable": )") + (GetParam() ? "true" : "false") +
                                            R"(, "seed": 7})");
        EXPECT_TRUE(LevelTemplates::Register(path));
        return *rt.Instantiate(*Engine::Assets::LoadTemplate(path)).GetComponent<LevelController>();
    }
    // Projects the point to the screen and back into a ray, so the cast takes the same way as a
    // real touch, perspective included. Gives null when the ray meets nothing.
    Engine::GameObject* UnderFinger(const glm::vec3& world) const {
        Engine::RaycastHit hit;
        const Engine::Ray ray = m_camera->ScreenPointToRay(glm::vec2(m_camera->WorldToScreenPoint(world)));
        return Engine::Physics::Raycast(ray, hit) ? hit.gameObject : nullptr;
    }
    glm::vec2 Screen(const PopItItem& bubble) const {
        return glm::vec2(m_camera->WorldToScreenPoint(bubble.GetTransform().Position()));
    }

    Engine::Runtime rt;
    Engine::Testing::ContentFolder m_content;
    Engine::Camera* m_camera = nullptr;
};

TEST_P(BuiltLevelTest, StartsWithEveryPieceLooseAndEndsPoppableOnceSolved) {
    LevelController& level = Build();
    std::vector<PopItItem*> bubbles;
    for (const auto& piece : level.ContainerPopIts()) {
        EXPECT_FALSE(piece->IsUse());
        for (const auto& cell : piece->GetContainerZone()->ZoneItems())
            EXPECT_FALSE(cell->BoxCollider()->InWorld());
        for (PopItItem* bubble : piece->GetPopItItems()) {
            // A touch on any dome grabs the piece it belongs to.
            Engine::GameObject* hit = UnderFinger(bubble->GetTransform().Position());
            ASSERT_NE(hit, nullptr);
            EXPECT_EQ(hit->GetComponentInParent<ContainerPopIt>(), piece.Get());
            EXPECT_NE(hit->GetComponent<PopItController>(), nullptr);
            bubbles.push_back(bubble);
        }
    }

    for (const auto& piece : level.ContainerPopIts()) piece->SetFinishPosition();
    for (PopItItem* bubble : bubbles) {
        EXPECT_EQ(UnderFinger(bubble->GetTransform().Position()), &bubble->GetGameObject());
    }
    // One quick slide along the toy's middle row, across the seam between two pieces, finds the
    // whole row in order.
    // The fullest row: the rim's domes sit off the rows where they fit.
    auto onRow = [](float y) {
        return [y](PopItItem* b) { return std::abs(b->GetTransform().Position().y - y) < 1e-3f; };
    };
    float y = bubbles.front()->GetTransform().Position().y;
    for (PopItItem* b : bubbles) {
        const float at = b->GetTransform().Position().y;
        if (std::count_if(bubbles.begin(), bubbles.end(), onRow(at)) >
            std::count_if(bubbles.begin(), bubbles.end(), onRow(y)))
            y = at;
    }
    std::vector<PopItItem*> row;
    std::copy_if(bubbles.begin(), bubbles.end(), std::back_inserter(row), onRow(y));
    std::sort(row.begin(), row.end(), [](PopItItem* a, PopItItem* b) {
        return a->GetTransform().Position().x < b->GetTransform().Position().x;
    });
    ASSERT_GE(row.size(), 3u);
    ASSERT_NE(row.front()->GetComponentInParent<ContainerPopIt>(),
              row.back()->GetComponentInParent<ContainerPopIt>());
    const glm::vec2 margin(40.0f, 0.0f);
    EXPECT_EQ(
        PopItSweep::BubblesAlong(*m_camera, Screen(*row.front()) - margin, Screen(*row.back()) + margin),
        row);
}

// Bool() supplies false and true, so the whole test runs once on a flat level and once on a
// turntable.
INSTANTIATE_TEST_SUITE_P(FlatAndTurntable, BuiltLevelTest, ::testing::Bool());

}  // namespace
