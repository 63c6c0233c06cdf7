/*
 * Turns a level's JSON into checked fields and then into geometry. Read validates each value next
 * to its field, so an error points at the right place, and OnLoaded builds m_geometry from the
 * finished fields. The setters fill the same fields from code; they keep the alternatives (shape
 * or points, toy or piece skin) apart but do not rebuild the geometry.
 */
#include "gameplay/LevelDescription.h"

#include <cmath>

#include "engine/assets/AssetPath.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "gameplay/LevelGeometry.h"
#include "gameplay/ToyShapes.h"

POPFOLD_DATA_ASSET(LevelDescription, LevelDescription::kTypeName)

namespace {

float Positive(const Engine::JsonReader& field) {
    const float v = field.Float();
    // Written as a negated "above" so that NaN is rejected too; "v <= 0" would let it through.
    if (!(v > 0)) field.Error("must be above 0");
    return v;
}

}  // namespace

void LevelDescription::Read(Engine::JsonReader& reader) {
    m_name = reader.Get("name", "");

    const Engine::JsonReader outline = reader.Field("outline");
    outline.Keys();  // an object, or a located error
    // "points" takes precedence: when it is present, "shape" and "size" are not read at all.
    if (outline.Has("points")) {
        m_points = outline.Get<std::vector<glm::vec2>>("points");
        if (m_points.size() < 3) outline.Field("points").Error("an outline needs at least 3 points");
    } else {
        const Engine::JsonReader shape = outline.Field("shape");
        m_shape = shape.String();
        if (!ToyShapes::Has(m_shape)) {
            std::string names;
            // Lists the known shapes in the message, quoted and separated by commas, so the author
            // of the level sees the valid choices.
            for (const std::string& name : ToyShapes::Names())
                names += (names.empty() ? "\"" : ", \"") + name + "\"";
            shape.Fail("one of " + names + " (or \"points\" instead of \"shape\")");
        }
        const Engine::JsonReader size = outline.Field("size");
        m_size = size.Vec2();
        if (!(m_size.x > 0) || !(m_size.y > 0)) size.Error("both sides must be above 0");
    }

    const Engine::JsonReader bubbles = reader.Field("bubbles");
    m_layout = bubbles.Field("layout").Enum<BubbleLayout>(
        {{"grid", BubbleLayout::Grid}, {"hex", BubbleLayout::Hex}});
    m_pitch = Positive(bubbles.Field("pitch"));
    m_radius = Positive(bubbles.Field("radius"));
    if (const auto offset = bubbles.Optional("offset")) {
        m_offset = offset->Vec2();
        // Checked after the pitch because the pitch is the limit: at a pitch of 0.5 each axis may
        // run from -0.5 to 0.5, both ends included.
        if (std::abs(m_offset.x) > m_pitch || std::abs(m_offset.y) > m_pitch)
            offset->Error("must be at most a pitch either way");
    }

    m_rows = reader.Get<std::vector<std::string>>("pieces");

    if (const auto skin = reader.Optional("skin")) {
        m_mapping = skin->Field("mapping").Enum<SkinMapping>(
            {{"toy", SkinMapping::Toy}, {"piece", SkinMapping::Piece}});
        // The mapping decides which skin field counts: one range for the whole toy, the full 0 to
        // 1 by default, or a list of bands for pieces.
        if (m_mapping == SkinMapping::Toy) {
            m_skinRange = skin->Get<glm::vec2>("v", glm::vec2(0.0f, 1.0f));
        } else {
            m_skinBands = skin->Get<std::vector<glm::vec2>>("bands");
        }
    }

    if (const auto crystals = reader.Optional("crystals")) {
        m_crystals = crystals->Int();
        if (m_crystals < 0) crystals->Error("must be 0 or more");
    }
    if (const auto sound = reader.Optional("sound")) {
        m_sound = sound->String();
        if (!m_sound.empty() && !Engine::NormalizeAssetPath(m_sound))
            sound->Error("\"" + m_sound + "\" is not an asset path");
    }
    m_turntable = reader.Get<bool>("turntable", false);
    const Engine::JsonReader seed = reader.Field("seed");
    // Read as a signed int first so that a negative seed can be reported; converted straight to 32
    // unsigned bits, -1 would become 4294967295.
    const int seedValue = seed.Int();
    if (seedValue < 0) seed.Error("must be 0 or more");
    m_seed = static_cast<std::uint32_t>(seedValue);
}

// A description without a name takes the last part of its path: "levels/toys/bear" gives "bear",
// and a path without a slash is used whole. The geometry comes last because Build receives the
// whole description, name included.
void LevelDescription::OnLoaded() {
    if (m_name.empty()) {
        const std::size_t slash = Path().find_last_of('/');
        m_name = slash == std::string::npos ? Path() : Path().substr(slash + 1);
    }
    m_geometry = std::make_shared<const LevelGeometry>(LevelGeometry::Build(*this));
}

// Clears the points, as SetPoints clears the shape and size, so one form of outline is set at a
// time.
void LevelDescription::SetShape(std::string shape, glm::vec2 size) {
    m_shape = std::move(shape);
    m_size = size;
    m_points.clear();
}

void LevelDescription::SetPoints(std::vector<glm::vec2> points) {
    m_points = std::move(points);
    m_shape.clear();
    m_size = glm::vec2(0.0f);
}

// Stores the values as given. The limits on pitch, radius and offset are checked in Read, so
// callers have to keep to them here.
void LevelDescription::SetBubbles(BubbleLayout layout, float pitch, float radius, glm::vec2 offset) {
    m_layout = layout;
    m_pitch = pitch;
    m_radius = radius;
    m_offset = offset;
}

void LevelDescription::SetSkinToy(glm::vec2 range) {
    m_mapping = SkinMapping::Toy;
    m_skinRange = range;
    m_skinBands.clear();
}

// Leaves m_skinRange at its earlier value; m_mapping tells which of the two fields applies.
void LevelDescription::SetSkinPieces(std::vector<glm::vec2> bands) {
    m_mapping = SkinMapping::Piece;
    m_skinBands = std::move(bands);
}
