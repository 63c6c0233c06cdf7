/*
 * Turns level descriptions, variant groups and the catalogue into JSON text, built by hand because
 * the line layout matters. Strings go through the JSON library for escaping, while numbers and
 * pairs have their own short form. Nothing here touches the disk: the caller writes the returned
 * text, or in check mode compares it byte for byte with the existing file. So any change of
 * spacing, field order or rounding makes existing files count as different.
 */
#include "LevelWriter.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <string_view>

#include "LevelCatalogue.h"
#include "gameplay/LevelDescription.h"

namespace LevelGen {

namespace {

// The result already includes the surrounding quotes, so callers add none. dump() throws on text
// that is not valid UTF-8.
std::string Quoted(const std::string& text) {
    return nlohmann::json(text).dump();
}

// Up to three decimals, without trailing zeros: 4.4, 0.2, 0.133.
std::string Number(float value) {
    char text[32];
    std::snprintf(text, sizeof text, "%.3f", static_cast<double>(value));
    // The decimal point stops the stripping, so whole numbers keep their zeros: 10 goes "10.000",
    // "10.", "10". A tiny negative such as -0.0004 goes "-0.000", "-0.", "-0" and ends as "0".
    std::string s = text;
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
    if (s == "-0") s = "0";
    return s;
}

// Appends piece by piece; chains of + on string literals trip a false warning of GCC 12.
void Append(std::string& out, std::initializer_list<std::string_view> parts) {
    // The views may point into temporary strings made in the call, which live until the call's
    // statement ends; copy them here, never keep them.
    for (std::string_view part : parts) out.append(part);
}

std::string Pair(glm::vec2 v) {
    std::string out;
    Append(out, {"[", Number(v.x), ", ", Number(v.y), "]"});
    return out;
}

}  // namespace

std::string DescriptionJson(const LevelDescription& d) {
    std::string out = "{\n";
    Append(out, {"  \"type\": ", Quoted(LevelDescription::kTypeName), ",\n"});
    Append(out, {"  \"name\": ", Quoted(d.Name()), ",\n"});
    if (d.Points().empty()) {
        Append(out,
               {"  \"outline\": {\"shape\": ", Quoted(d.Shape()), ", \"size\": ", Pair(d.Size()), "},\n"});
    } else {
        out += "  \"outline\": {\"points\": [";
        for (std::size_t i = 0; i < d.Points().size(); ++i) {
            if (i) out += ", ";
            out += Pair(d.Points()[i]);
        }
        out += "]},\n";
    }
    out += "  \"bubbles\": {\"layout\": ";
    out += d.Layout() == BubbleLayout::Hex ? "\"hex\"" : "\"grid\"";
    Append(out, {", \"pitch\": ", Number(d.Pitch()), ", \"radius\": ", Number(d.BubbleRadius())});
    // Carries its own leading comma, so leaving it out for a zero offset keeps the object valid.
    if (d.GridOffset() != glm::vec2(0.0f)) Append(out, {", \"offset\": ", Pair(d.GridOffset())});
    out += "},\n";
    out += "  \"pieces\": [\n";
    for (std::size_t r = 0; r < d.Rows().size(); ++r) {
        // Comparing r + 1 with the size, rather than r with size - 1, avoids unsigned wraparound.
        Append(out, {"    ", Quoted(d.Rows()[r]), (r + 1 < d.Rows().size() ? ",\n" : "\n")});
    }
    out += "  ],\n";
    // A toy mapping has one range for the whole toy, and its order counts: a reversed skin is
    // written [1, 0].
    if (d.Mapping() == LevelDescription::SkinMapping::Toy) {
        Append(out, {"  \"skin\": {\"mapping\": \"toy\", \"v\": ", Pair(d.SkinRange()), "},\n"});
    } else {
        out += "  \"skin\": {\"mapping\": \"piece\", \"bands\": [";
        for (std::size_t i = 0; i < d.SkinBands().size(); ++i) {
            if (i) out += ", ";
            out += Pair(d.SkinBands()[i]);
        }
        out += "]},\n";
    }
    Append(out, {"  \"crystals\": ", std::to_string(d.Crystals()), ",\n"});
    Append(out, {"  \"sound\": ", Quoted(d.Sound()), ",\n"});
    Append(out, {"  \"turntable\": ", (d.Turntable() ? "true" : "false"), ",\n"});
    Append(out, {"  \"seed\": ", std::to_string(d.Seed()), "\n"});
    out += "}\n";
    return out;
}

std::string GroupJson(const std::vector<std::string>& levelPaths) {
    std::string out = "{\n  \"type\": \"LevelVariantsData\",\n  \"m_levels\": [\n";
    for (std::size_t i = 0; i < levelPaths.size(); ++i) {
        Append(out, {"    ", Quoted(levelPaths[i]), (i + 1 < levelPaths.size() ? ",\n" : "\n")});
    }
    out += "  ]\n}\n";
    return out;
}

std::string LevelDataJson(const Catalogue& c) {
    std::string out = "{\n  \"type\": \"LevelData\",\n  \"m_levels\": [\n";
    // fixedGroups is read with the index of fixed, so it needs an entry for each fixed level, in
    // the same order.
    for (std::size_t i = 0; i < c.fixed.size(); ++i) {
        Append(out, {"    {\"m_levelVariant\": ", Quoted(c.fixedGroups[i]), ", \"m_selectLevel\": ",
                     Quoted(c.fixed[i].path), "}", (i + 1 < c.fixed.size() ? ",\n" : "\n")});
    }
    out += "  ],\n  \"m_levelVariants\": [\n";
    for (std::size_t i = 0; i < c.groups.size(); ++i) {
        Append(out, {"    ", Quoted(c.groups[i].path), (i + 1 < c.groups.size() ? ",\n" : "\n")});
    }
    out += "  ]\n}\n";
    return out;
}

}  // namespace LevelGen
