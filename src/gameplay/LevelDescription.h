#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/DataAsset.h"
#include "gameplay/PieceGrid.h"

struct LevelGeometry;

// How a level's toy looks and is cut, as the level generator writes it (content/levels/*.json,
// "type": "LevelDescription"). The level's template is built from it under the same path.
//
//   "name":      the toy's name, for people and the level's root object ("Kitty Cat")
//   "outline":   {"shape": <ToyShapes name>, "size": [w, h]}, or {"points": [[x, y], ...]}
//                (a simple polygon centred on the toy's centre); at most 4.6 x 4.4
//   "bubbles":   {"layout": "grid" | "hex", "pitch": <cell size>, "radius": <dome radius>,
//                "offset": [dx, dy]} (offset: where the cells' centre lies from the toy's, [0, 0]
//                when absent, at most a pitch either way)
//   "pieces":    the cut: one string per row of cells, top row first, one letter per cell
//                naming its piece ("A" is piece 1, "B" piece 2, ...; "." is a cell off the toy)
//   "skin":      where the pieces take their colours in the skin texture (skins are painted in
//                bands along v): {"mapping": "toy", "v": [v0, v1]} lays the whole toy over that
//                stretch of bands; {"mapping": "piece", "bands": [[v0, v1], ...]} gives each
//                piece its own stretch
//   "crystals":  bubbles holding a crystal (5 when absent)
//   "sound":     a sound set replacing the default pop, merge and win sounds ("" for none)
//   "turntable": a bonus level whose pop-it turns over on a turntable (false when absent)
//   "seed":      where the loose pieces are scattered; the same seed gives the same layout
class LevelDescription : public Engine::DataAssetOf<LevelDescription> {
public:
    static constexpr const char* kTypeName = "LevelDescription";
    static constexpr int kDefaultCrystals = 5;

    enum class SkinMapping { Toy, Piece };

    void Read(Engine::JsonReader& reader) override;
    // Cuts the toy and scatters its pieces; a cut or layout that does not work rejects the file.
    void OnLoaded() override;

    const std::string& Name() const { return m_name; }
    // Either a library shape with its size, or the outline's own points.
    const std::string& Shape() const { return m_shape; }
    glm::vec2 Size() const { return m_size; }
    const std::vector<glm::vec2>& Points() const { return m_points; }
    BubbleLayout Layout() const { return m_layout; }
    float Pitch() const { return m_pitch; }
    float BubbleRadius() const { return m_radius; }
    glm::vec2 GridOffset() const { return m_offset; }
    const std::vector<std::string>& Rows() const { return m_rows; }
    SkinMapping Mapping() const { return m_mapping; }
    glm::vec2 SkinRange() const { return m_skinRange; }
    const std::vector<glm::vec2>& SkinBands() const { return m_skinBands; }
    int Crystals() const { return m_crystals; }
    const std::string& Sound() const { return m_sound; }
    bool Turntable() const { return m_turntable; }
    std::uint32_t Seed() const { return m_seed; }

    // The cut and the scattered start, ready once the file has loaded.
    const std::shared_ptr<const LevelGeometry>& Geometry() const { return m_geometry; }

    // For the level generator, which fills a description before writing it.
    void SetName(std::string name) { m_name = std::move(name); }
    void SetShape(std::string shape, glm::vec2 size);
    void SetPoints(std::vector<glm::vec2> points);
    void SetBubbles(BubbleLayout layout, float pitch, float radius, glm::vec2 offset = glm::vec2(0.0f));
    void SetRows(std::vector<std::string> rows) { m_rows = std::move(rows); }
    void SetSkinToy(glm::vec2 range);
    void SetSkinPieces(std::vector<glm::vec2> bands);
    void SetCrystals(int crystals) { m_crystals = crystals; }
    void SetSound(std::string sound) { m_sound = std::move(sound); }
    void SetTurntable(bool turntable) { m_turntable = turntable; }
    void SetSeed(std::uint32_t seed) { m_seed = seed; }

private:
    std::string m_name;
    std::string m_shape;
    glm::vec2 m_size{0.0f};
    std::vector<glm::vec2> m_points;
    BubbleLayout m_layout = BubbleLayout::Grid;
    float m_pitch = 0.62f;
    float m_radius = 0.2f;
    glm::vec2 m_offset{0.0f};
    std::vector<std::string> m_rows;
    SkinMapping m_mapping = SkinMapping::Toy;
    glm::vec2 m_skinRange{0.0f, 1.0f};
    std::vector<glm::vec2> m_skinBands;
    int m_crystals = kDefaultCrystals;
    std::string m_sound;
    bool m_turntable = false;
    std::uint32_t m_seed = 0;
    std::shared_ptr<const LevelGeometry> m_geometry;
};
