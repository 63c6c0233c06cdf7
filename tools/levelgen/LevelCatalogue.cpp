#include "LevelCatalogue.h"

#include <array>

namespace LevelGen {

namespace {

struct Toy {
    const char* shape;
    const char* group;  // the variant group's file name
    const char* title;
    glm::vec2 size;
    const char* sound = "";  // the toy's own sound set; empty plays the default sounds
};

// Each toy at the size that suits its proportions within the 4.6 x 4.4 the layout allows.
constexpr std::array<Toy, 14> kToys{{
    {"circle", "Circle", "Round", {4.2f, 4.2f}},
    {"square", "Square", "Square", {4.0f, 4.0f}},
    {"heart", "Heart", "Heart", {4.4f, 4.1f}},
    {"star", "Star", "Star", {4.4f, 4.2f}},
    {"hexagon", "Hexagon", "Honeycomb", {4.4f, 3.81f}},
    {"cat", "Cat", "Kitty", {4.4f, 3.9f}},
    {"bear", "Bear", "Teddy", {4.2f, 4.0f}, "Sound Sets/Deep"},
    {"fish", "Fish", "Fish", {4.6f, 3.2f}, "Sound Sets/Bubbly"},
    {"butterfly", "Butterfly", "Butterfly", {4.6f, 3.9f}, "Sound Sets/Bubbly"},
    {"apple", "Apple", "Apple", {3.9f, 4.3f}},
    {"house", "House", "House", {4.0f, 4.3f}, "Sound Sets/Deep"},
    {"cloud", "Cloud", "Cloud", {4.6f, 3.0f}, "Sound Sets/Bubbly"},
    {"car", "Car", "Car", {4.6f, 2.9f}, "Sound Sets/Deep"},
    {"flower", "Flower", "Flower", {4.3f, 4.3f}, "Sound Sets/Bubbly"},
}};

// Toys smaller than this (width times height) are short of cells for six pieces or more.
constexpr float kSmallToyArea = 15.0f;

const Toy& ToyOf(const std::string& shape) {
    for (const Toy& toy : kToys) {
        if (shape == toy.shape) return toy;
    }
    return kToys[0];
}

std::string GroupPath(const Toy& toy) {
    return std::string("levels/groups/") + toy.group;
}

// Bubble sizes: big domes for the first levels, the usual square rows, a honeycomb, and smaller
// domes in both, so toys cut into many pieces still give every piece a few.
enum class Bubbles { Big, Grid, Hex, SmallGrid, SmallHex };

LevelPlan Plan(std::string path, const std::string& shape, int pieces, Bubbles bubbles, SkinStyle skin,
               std::uint32_t seed) {
    const Toy& toy = ToyOf(shape);
    LevelPlan s;
    s.path = std::move(path);
    s.shape = shape;
    s.name = toy.title;
    s.size = toy.size;
    s.sound = toy.sound;
    s.pieces = pieces;
    s.skin = skin;
    s.seed = seed;
    switch (bubbles) {
        case Bubbles::Big:
            s.layout = BubbleLayout::Grid, s.pitch = 0.76f, s.radius = 0.25f;
            break;
        case Bubbles::Grid:
            s.layout = BubbleLayout::Grid, s.pitch = 0.64f, s.radius = 0.2f;
            break;
        case Bubbles::Hex:
            s.layout = BubbleLayout::Hex, s.pitch = 0.72f, s.radius = 0.19f;
            break;
        case Bubbles::SmallGrid:
            s.layout = BubbleLayout::Grid, s.pitch = 0.56f, s.radius = 0.15f;
            break;
        case Bubbles::SmallHex:
            s.layout = BubbleLayout::Hex, s.pitch = 0.62f, s.radius = 0.15f;
            break;
    }
    return s;
}

}  // namespace

Catalogue MakeCatalogue() {
    Catalogue c;
    c.levelDataPath = "levels/Level Data";

    // The fixed run: two pieces for the tutorial, then one more piece every few levels up to seven.
    struct Fixed {
        const char* shape;
        int pieces;
        Bubbles bubbles;
        SkinStyle skin;
    };
    const Fixed fixed[] = {
        {"circle", 2, Bubbles::Big, SkinStyle::Rainbow},
        {"heart", 2, Bubbles::Big, SkinStyle::Pieces},
        {"square", 3, Bubbles::Big, SkinStyle::Rainbow},
        {"cat", 3, Bubbles::Grid, SkinStyle::Pieces},
        {"star", 3, Bubbles::Grid, SkinStyle::Middle},
        {"fish", 4, Bubbles::Grid, SkinStyle::Pieces},
        {"apple", 4, Bubbles::Grid, SkinStyle::Rainbow},
        {"hexagon", 4, Bubbles::Hex, SkinStyle::Pieces},
        {"bear", 4, Bubbles::Grid, SkinStyle::Reversed},
        {"house", 5, Bubbles::Grid, SkinStyle::Pieces},
        {"butterfly", 5, Bubbles::Grid, SkinStyle::Rainbow},
        {"cloud", 5, Bubbles::SmallGrid, SkinStyle::Pieces},
        {"car", 5, Bubbles::Grid, SkinStyle::Middle},
        {"flower", 6, Bubbles::Grid, SkinStyle::Pieces},
        {"heart", 6, Bubbles::SmallGrid, SkinStyle::Rainbow},
        {"cat", 6, Bubbles::Grid, SkinStyle::Pieces},
        {"circle", 6, Bubbles::SmallGrid, SkinStyle::Reversed},
        {"bear", 7, Bubbles::SmallGrid, SkinStyle::Pieces},
        {"butterfly", 7, Bubbles::Grid, SkinStyle::Middle},
        {"fish", 7, Bubbles::SmallGrid, SkinStyle::Pieces},
    };
    std::uint32_t seed = 100;
    for (std::size_t i = 0; i < std::size(fixed); ++i) {
        const Fixed& f = fixed[i];
        c.fixed.push_back(
            Plan("levels/level" + std::to_string(i + 1), f.shape, f.pieces, f.bubbles, f.skin, seed += 37));
        c.fixedGroups.push_back(GroupPath(ToyOf(f.shape)));
    }

    // One group per toy, three layouts each, four to seven pieces.
    const SkinStyle skins[] = {SkinStyle::Pieces, SkinStyle::Rainbow, SkinStyle::Pieces,
                               SkinStyle::Middle, SkinStyle::Pieces,  SkinStyle::Reversed};
    for (std::size_t t = 0; t < kToys.size(); ++t) {
        const Toy& toy = kToys[t];
        GroupPlan group;
        group.path = GroupPath(toy);
        group.shape = toy.shape;
        std::string folder = toy.shape;
        for (int v = 0; v < 3; ++v) {
            const int pieces = 4 + static_cast<int>((t + static_cast<std::size_t>(v) * 3) % 4);
            // A small toy cut into many pieces needs smaller domes to give each piece a few.
            const bool crowded = pieces >= 6 && toy.size.x * toy.size.y < kSmallToyArea;
            const Bubbles bubbles = crowded                                      ? Bubbles::SmallGrid
                                    : (t + static_cast<std::size_t>(v)) % 3 == 2 ? Bubbles::SmallHex
                                                                                 : Bubbles::Grid;
            const SkinStyle skin = skins[(t + static_cast<std::size_t>(v)) % std::size(skins)];
            group.levels.push_back(Plan("levels/variants/" + folder + "/" + folder + std::to_string(v + 1),
                                        toy.shape, pieces, bubbles, skin, seed += 37));
        }
        c.groups.push_back(std::move(group));
    }

    // Bonus levels: a toy on a turntable, with crystals on every side.
    struct Bonus {
        const char* shape;
        int pieces;
        Bubbles bubbles;
        SkinStyle skin;
    };
    const Bonus bonus[] = {
        {"circle", 5, Bubbles::Grid, SkinStyle::Rainbow}, {"heart", 5, Bubbles::Grid, SkinStyle::Pieces},
        {"star", 4, Bubbles::Grid, SkinStyle::Pieces},    {"flower", 6, Bubbles::Grid, SkinStyle::Rainbow},
        {"hexagon", 5, Bubbles::Hex, SkinStyle::Pieces},
    };
    for (std::size_t i = 0; i < std::size(bonus); ++i) {
        const Bonus& b = bonus[i];
        LevelPlan s = Plan("levels/bonus/BonusLevel" + std::to_string(i + 1), b.shape, b.pieces, b.bubbles,
                           b.skin, seed += 37);
        s.name = "Spinning " + s.name;
        s.turntable = true;
        c.bonus.push_back(std::move(s));
    }
    return c;
}

}  // namespace LevelGen
