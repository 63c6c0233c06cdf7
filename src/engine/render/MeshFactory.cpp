#include "engine/render/MeshFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <glm/gtc/constants.hpp>
#include <limits>
#include <string>

#include "engine/log/Log.h"

namespace Engine {

namespace {

constexpr float kPi = glm::pi<float>();
// Rim corners sharper than this get a crease (split normals); gentler ones shade smoothly.
const float kCreaseCos = std::cos(glm::radians(40.0f));

std::uint32_t AddVertex(Mesh& mesh, glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    mesh.positions.push_back(position);
    mesh.normals.push_back(normal);
    mesh.uvs.push_back(uv);
    return static_cast<std::uint32_t>(mesh.positions.size() - 1);
}

void AddTriangle(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    mesh.indices.insert(mesh.indices.end(), {a, b, c});
}

// For strips between offset outlines, where collapsed points give triangles with no area.
void AddTriangleWithArea(Mesh& mesh, std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& p = mesh.positions;
    if (glm::cross(p[b] - p[a], p[c] - p[a]) != glm::vec3(0.0f)) AddTriangle(mesh, a, b, c);
}

std::shared_ptr<Mesh> Finish(std::shared_ptr<Mesh> mesh) {
    mesh->RecalculateBounds();
    return mesh;
}

std::shared_ptr<Mesh> Empty(const char* name, const char* why) {
    Log::Warning(std::string("MeshFactory: ") + name + ": " + why);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = name;
    return Finish(std::move(mesh));
}

// Counter-clockwise, without repeats and without points on straight runs: those add triangles
// and nothing else, and a face that skipped them would not meet the rim edge for edge.
Outline2D Cleaned(const Outline2D& outline) {
    Outline2D o = outline.Normalized();
    if (o.Size() < 3) return o;
    const float tol = std::max(o.Bounds().Size().x, o.Bounds().Size().y) * 1e-5f;
    std::vector<glm::vec2> pts = o.Points();
    bool removed = true;
    while (removed && pts.size() > 3) {
        removed = false;
        for (std::size_t i = 0; i < pts.size(); ++i) {
            glm::vec2 a = pts[(i + pts.size() - 1) % pts.size()], b = pts[i], c = pts[(i + 1) % pts.size()];
            glm::vec2 u = b - a, v = c - a;
            // Distance from b to the line a-c, against the outline's size.
            float len = glm::length(c - a);
            if (len > 0 && std::abs(u.x * v.y - u.y * v.x) / len < tol) {
                pts.erase(pts.begin() + static_cast<std::ptrdiff_t>(i));
                removed = true;
                break;
            }
        }
    }
    return Outline2D(std::move(pts));
}

// An inset that keeps every edge pointing the way it did and crosses nowhere has not folded over.
bool SoundInset(const Outline2D& outline, const Outline2D& inset) {
    if (!(inset.SignedArea() > 0)) return false;
    const std::size_t n = outline.Size();
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 e = outline[(i + 1) % n] - outline[i], f = inset[(i + 1) % n] - inset[i];
        if (glm::dot(e, f) < 0) return false;  // collapsed edges (no length) are fine
    }
    return inset.IsSimple();
}

float DistanceToSegment(glm::vec2 p, glm::vec2 a, glm::vec2 b) {
    glm::vec2 ab = b - a;
    float len2 = glm::dot(ab, ab);
    float t = len2 > 0 ? std::clamp(glm::dot(p - a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::distance(p, a + t * ab);
}

std::string Describe(std::size_t index, const PlateHole& hole) {
    char text[96];
    std::snprintf(text, sizeof text, "hole %zu at (%g, %g) of radius %g", index,
                  static_cast<double>(hole.center.x), static_cast<double>(hole.center.y),
                  static_cast<double>(hole.radius));
    return text;
}

// A hole as built: its bore and the lip that rounds its front rim (and its back one, if asked).
struct BuiltHole {
    glm::vec2 center;
    float radius, lip;
    int segments;
    bool backLip;
    float Mouth() const { return radius + lip; }
    std::vector<glm::vec2> Ring(float r) const {
        std::vector<glm::vec2> pts;
        pts.reserve(static_cast<std::size_t>(segments));
        for (int s = 0; s < segments; ++s) {
            float around = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            pts.push_back(center + r * glm::vec2(std::cos(around), std::sin(around)));
        }
        return pts;
    }
};

// The lip takes half the bevel asked for, not what a narrow outline leaves of it, so that where a
// bubble sits follows from the plate's settings alone.
float LipDepth(float thickness, float bevel, int bevelSegments, float radius) {
    if (bevelSegments < 1 || !(thickness > 0) || !(radius > 0)) return 0.0f;
    return std::min(0.5f * std::clamp(bevel, 0.0f, 0.5f * thickness), 0.5f * radius);
}

// The holes that fit: inside the face, clear of its edge and of each other by a thin web at
// least. Each one that does not is skipped with a warning naming it.
std::vector<BuiltHole> FittingHoles(const std::vector<PlateHole>& holes, const Outline2D& face,
                                    float thickness, float bevel, int bevelSegments) {
    std::vector<BuiltHole> built;
    const std::size_t n = face.Size();
    for (std::size_t i = 0; i < holes.size(); ++i) {
        const PlateHole& h = holes[i];
        auto skip = [&](const std::string& why) {
            Log::Warning("MeshFactory: Plate: " + Describe(i, h) + " " + why + "; skipped");
        };
        if (!(h.radius > 0) || !std::isfinite(h.radius) || !std::isfinite(h.center.x) ||
            !std::isfinite(h.center.y)) {
            skip("has no size");
            continue;
        }
        BuiltHole hole{h.center, h.radius, LipDepth(thickness, bevel, bevelSegments, h.radius),
                       std::max(h.segments, 3), h.backLip};
        const float web = 0.05f * hole.Mouth();
        float edge = std::numeric_limits<float>::infinity();
        for (std::size_t k = 0; k < n; ++k)
            edge = std::min(edge, DistanceToSegment(h.center, face[k], face[(k + 1) % n]));
        if (!face.Contains(h.center) || edge < hole.Mouth() + web) {
            skip("reaches the plate's edge");
            continue;
        }
        auto other = std::find_if(built.begin(), built.end(), [&](const BuiltHole& o) {
            return glm::distance(o.center, hole.center) < o.Mouth() + hole.Mouth() + web;
        });
        if (other != built.end()) {
            skip("overlaps another hole");
            continue;
        }
        built.push_back(hole);
    }
    return built;
}

}  // namespace

UvMapping UvMapping::Resolved(const Bounds2D& outlineBounds) const {
    if (HasWorldRect()) return *this;
    UvMapping out = *this;
    out.worldMin = outlineBounds.min;
    out.worldMax = glm::max(outlineBounds.max, outlineBounds.min + glm::vec2(1e-6f));
    out.worldOffset = glm::vec2(0.0f);
    return out;
}

std::shared_ptr<Mesh> MeshFactory::ExtrudedPlate(const Outline2D& source, float thickness, float bevel,
                                                 int bevelSegments, UvMapping uvMapping,
                                                 const std::vector<PlateHole>& holeRequests) {
    const Outline2D outline = Cleaned(source);
    if (outline.Size() < 3 || !(outline.Area() > 0)) return Empty("Plate", "the outline encloses no area");
    if (!(thickness > 0)) return Empty("Plate", "the thickness must be positive");
    const UvMapping uv = uvMapping.Resolved(outline.Bounds());
    const float half = 0.5f * thickness;

    // The faces are the outline inset by the bevel; a bevel the outline cannot take is halved
    // until it fits (a narrow arm of a shape would otherwise fold over).
    float b = bevelSegments >= 1 ? std::clamp(bevel, 0.0f, half) : 0.0f;
    Outline2D face = outline;
    for (int attempt = 0; b > 0; ++attempt) {
        face = outline.Offset(-b);
        if (SoundInset(outline, face)) break;
        b = attempt < 8 ? 0.5f * b : 0.0f;
    }
    if (b <= 0) face = outline;

    // The front face opens at each hole's mouth, the back at its bore (or its mouth, past a back lip).
    const std::vector<BuiltHole> holes = FittingHoles(holeRequests, face, thickness, bevel, bevelSegments);
    std::vector<Outline2D> mouths, bores, backOpenings;
    for (const auto& h : holes) {
        mouths.emplace_back(h.Ring(h.Mouth()));
        bores.emplace_back(h.Ring(h.radius));
        backOpenings.push_back(h.backLip && h.lip > 0 ? mouths.back() : bores.back());
    }
    auto facePoints = [&](const std::vector<Outline2D>& openings) {
        std::vector<glm::vec2> pts = face.Points();
        for (const auto& o : openings) pts.insert(pts.end(), o.Points().begin(), o.Points().end());
        return pts;
    };
    const std::vector<glm::vec2> frontPoints = facePoints(mouths), backPoints = facePoints(backOpenings);
    const std::vector<std::uint32_t> frontTris = face.Triangulate(mouths),
                                     backTris = face.Triangulate(backOpenings);

    // The rim's cross-section, front to back: inset from the outline, z, and the section's normal
    // as (outward, z).
    struct Section {
        float inset, z, out, nz;
    };
    std::vector<Section> sections;
    if (b > 0) {
        const bool wall = thickness - 2 * b > 1e-6f * thickness;
        for (int k = 0; k <= bevelSegments; ++k) {
            float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(bevelSegments);
            sections.push_back(
                {-b * (1 - std::sin(a)), -half + b * (1 - std::cos(a)), std::sin(a), -std::cos(a)});
        }
        for (int k = wall ? bevelSegments : bevelSegments - 1; k >= 0; --k) {
            float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(bevelSegments);
            sections.push_back(
                {-b * (1 - std::sin(a)), half - b * (1 - std::cos(a)), std::sin(a), std::cos(a)});
        }
    } else {
        sections = {{0, -half, 1, 0}, {0, half, 1, 0}};
    }

    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plate";
    const std::size_t n = outline.Size();

    // Faces. The triangulations are counter-clockwise seen down -z onto x-y, i.e. facing +z.
    const auto frontBase = static_cast<std::uint32_t>(mesh->positions.size());
    for (auto p : frontPoints) AddVertex(*mesh, {p, -half}, {0, 0, -1}, uv.Map(p));
    for (std::size_t t = 0; t + 2 < frontTris.size(); t += 3)
        AddTriangle(*mesh, frontBase + frontTris[t], frontBase + frontTris[t + 2],
                    frontBase + frontTris[t + 1]);
    const auto backBase = static_cast<std::uint32_t>(mesh->positions.size());
    for (auto p : backPoints) AddVertex(*mesh, {p, half}, {0, 0, 1}, uv.Map(p));
    for (std::size_t t = 0; t + 2 < backTris.size(); t += 3)
        AddTriangle(*mesh, backBase + backTris[t], backBase + backTris[t + 1], backBase + backTris[t + 2]);

    // Hole walls: a column per hole point, from the mouth round the lip into the bore and
    // straight down to the back, facing the hole's axis. The lip meets the front face smoothly;
    // the back edge is square, as it lies on the table, unless the plate is seen from both sides.
    for (std::size_t hi = 0; hi < holes.size(); ++hi) {
        const BuiltHole& h = holes[hi];
        const int lipSteps = h.lip > 0 ? std::max(1, bevelSegments / 2) : 0;
        struct Ring {
            std::vector<glm::vec2> pts;
            float z, radial, nz;  // the normal is radial * (outward from the axis) + nz * z
        };
        std::vector<Ring> rings{{mouths[hi].Points(), -half, 0, -1}};
        for (int k = 1; k <= lipSteps; ++k) {
            float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(lipSteps);
            float sa = k == lipSteps ? 1.0f : std::sin(a), ca = k == lipSteps ? 0.0f : std::cos(a);
            rings.push_back({k == lipSteps ? bores[hi].Points() : h.Ring(h.radius + h.lip * (1 - sa)),
                             -half + h.lip * (1 - ca), -sa, -ca});
        }
        if (lipSteps == 0) rings.front() = {bores[hi].Points(), -half, -1, 0};
        if (h.backLip && lipSteps > 0) {
            // The front lip mirrored, from the bore's foot out to the back face's mouth.
            for (int k = lipSteps; k >= 0; --k) {
                float a = 0.5f * kPi * static_cast<float>(k) / static_cast<float>(lipSteps);
                float sa = k == lipSteps ? 1.0f : std::sin(a), ca = k == lipSteps ? 0.0f : std::cos(a);
                const std::vector<glm::vec2>& pts = k == lipSteps ? bores[hi].Points()
                                                    : k == 0      ? mouths[hi].Points()
                                                                  : h.Ring(h.radius + h.lip * (1 - sa));
                rings.push_back({pts, half - h.lip * (1 - ca), -sa, ca});
            }
        } else {
            rings.push_back({bores[hi].Points(), half, -1, 0});
        }

        const auto base = static_cast<std::uint32_t>(mesh->positions.size());
        const auto seg = static_cast<std::uint32_t>(h.segments),
                   ringCount = static_cast<std::uint32_t>(rings.size());
        for (const auto& ring : rings) {
            for (auto p : ring.pts) {
                glm::vec2 out = glm::normalize(p - h.center);
                AddVertex(*mesh, {p, ring.z}, glm::normalize(glm::vec3(out * ring.radial, ring.nz)),
                          uv.Map(p));
            }
        }
        for (std::uint32_t r = 0; r + 1 < ringCount; ++r) {
            for (std::uint32_t s = 0; s < seg; ++s) {
                std::uint32_t a = base + r * seg + s, bb = base + r * seg + (s + 1) % seg;
                std::uint32_t c = bb + seg, d = a + seg;
                AddTriangleWithArea(*mesh, a, c, bb);
                AddTriangleWithArea(*mesh, a, d, c);
            }
        }
    }

    // Rim: columns of vertices down the cross-section, one per outline point, two where the
    // outline turns sharply so the crease stays crisp.
    std::vector<glm::vec2> edgeNormal(n);
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 e = glm::normalize(outline[(i + 1) % n] - outline[i]);
        edgeNormal[i] = {e.y, -e.x};
    }
    std::vector<Outline2D> rings;
    rings.reserve(sections.size());
    for (const auto& s : sections) rings.push_back(outline.Offset(s.inset));

    const auto sectionCount = static_cast<std::uint32_t>(sections.size());
    auto addColumn = [&](std::size_t i, glm::vec2 normal2d) {
        auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (std::size_t s = 0; s < sections.size(); ++s) {
            glm::vec3 nrm = glm::normalize(glm::vec3(normal2d * sections[s].out, sections[s].nz));
            AddVertex(*mesh, {rings[s][i], sections[s].z}, nrm, uv.Map(rings[s][i]));
        }
        return first;
    };
    std::vector<std::uint32_t> startsEdge(n), endsEdge(n);  // column starting edge i / ending edge i-1
    for (std::size_t i = 0; i < n; ++i) {
        glm::vec2 in = edgeNormal[(i + n - 1) % n], out = edgeNormal[i];
        if (glm::dot(in, out) >= kCreaseCos) {
            endsEdge[i] = startsEdge[i] = addColumn(i, glm::normalize(in + out));
        } else {
            endsEdge[i] = addColumn(i, in);
            startsEdge[i] = addColumn(i, out);
        }
    }
    for (std::size_t i = 0; i < n; ++i) {
        std::uint32_t a = startsEdge[i], c = endsEdge[(i + 1) % n];
        for (std::uint32_t s = 0; s + 1 < sectionCount; ++s) {
            AddTriangleWithArea(*mesh, a + s, c + s, c + s + 1);
            AddTriangleWithArea(*mesh, a + s, c + s + 1, a + s + 1);
        }
    }
    return Finish(std::move(mesh));
}

float MeshFactory::HoleSeatDepth(float thickness, float bevel, int bevelSegments, float holeRadius) {
    return LipDepth(thickness, bevel, bevelSegments, holeRadius);
}

std::shared_ptr<Mesh> MeshFactory::Dome(float radius, float height, int segments, int rings,
                                        float skirtFraction, float stemHeight) {
    if (!(radius > 0) || !(height > 0)) return Empty("Dome", "the radius and height must be positive");
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Dome";
    auto footprintUv = [&](glm::vec2 xy) { return glm::vec2(0.5f) + 0.5f * xy / radius; };

    const float stem = stemHeight > 0 ? stemHeight : 0.0f;
    // Where the cap's foot sits: on the pivot, or lifted off it by the stem.
    auto capZ = [&](float z) { return stem > 0 ? z - stem : z; };
    const std::uint32_t apex = AddVertex(*mesh, {0, 0, capZ(-height)}, {0, 0, -1}, {0.5f, 0.5f});
    auto addRing = [&](float polar, float z, bool skirt) {
        auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (int s = 0; s < segments; ++s) {
            float around = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            glm::vec2 dir(std::cos(around), std::sin(around));
            glm::vec2 xy = dir * radius * std::sin(polar);
            // Ellipsoid normal: the position divided by the squared semi-axes.
            glm::vec3 nrm =
                skirt ? glm::vec3(dir, 0)
                      : glm::normalize(glm::vec3(dir * std::sin(polar) / radius, -std::cos(polar) / height));
            AddVertex(*mesh, {xy, z}, nrm, footprintUv(xy));
        }
        return first;
    };
    // Walking around counter-clockwise while moving towards +z keeps the outside in front.
    auto band = [&](std::uint32_t near, std::uint32_t far) {
        for (int s = 0; s < segments; ++s) {
            auto a = static_cast<std::uint32_t>(s), b = static_cast<std::uint32_t>((s + 1) % segments);
            AddTriangle(*mesh, near + a, near + b, far + b);
            AddTriangle(*mesh, near + a, far + b, far + a);
        }
    };

    std::uint32_t previous = 0;
    for (int r = 1; r <= rings; ++r) {
        float polar = 0.5f * kPi * static_cast<float>(r) / static_cast<float>(rings);
        float z = r == rings ? 0.0f : -height * std::cos(polar);
        std::uint32_t ring = addRing(polar, capZ(z), false);
        if (r == 1) {
            for (int s = 0; s < segments; ++s) {
                auto a = static_cast<std::uint32_t>(s), b = static_cast<std::uint32_t>((s + 1) % segments);
                AddTriangle(*mesh, apex, ring + b, ring + a);
            }
        } else {
            band(previous, ring);
        }
        previous = ring;
    }
    if (stem > 0) {
        // The cap's foot already shades as a vertical wall, so the stem shares its normals.
        std::uint32_t base = addRing(0.5f * kPi, 0.0f, true);
        band(previous, base);
        previous = base;
    }
    if (skirtFraction > 0) {
        // The base ring's normals are already horizontal, so the skirt shares them.
        band(previous, addRing(0.5f * kPi, skirtFraction * height, true));
    }
    return Finish(std::move(mesh));
}

std::shared_ptr<Mesh> MeshFactory::ZoneCell(const Outline2D& source, float lineWidth, float glowWidth) {
    const Outline2D outline = Cleaned(source);
    if (outline.Size() < 3 || !(outline.Area() > 0)) return Empty("ZoneCell", "the outline encloses no area");
    if (!(lineWidth > 0)) return Empty("ZoneCell", "the line width must be positive");
    if (!(glowWidth >= 0)) return Empty("ZoneCell", "the glow width must not be negative");
    const Outline2D inner = outline.Offset(-0.5f * lineWidth),
                    outer = outline.Offset(0.5f * lineWidth + glowWidth);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "ZoneCell";
    const std::size_t n = outline.Size();
    const float perimeter = outline.Perimeter();
    float along = 0;
    // One column more than points: the last repeats the first with u = 1.
    for (std::size_t i = 0; i <= n; ++i) {
        if (i > 0) along += glm::distance(outline[i - 1], outline[i % n]);
        float u = along / perimeter;
        AddVertex(*mesh, {inner[i % n], 0}, {0, 0, -1}, {u, 0});
        AddVertex(*mesh, {outer[i % n], 0}, {0, 0, -1}, {u, 1});
    }
    for (std::uint32_t i = 0; i < n; ++i) {
        std::uint32_t in0 = 2 * i, out0 = in0 + 1, in1 = in0 + 2, out1 = in0 + 3;
        AddTriangleWithArea(*mesh, in0, out1, out0);
        AddTriangleWithArea(*mesh, in0, in1, out1);
    }
    return Finish(std::move(mesh));
}

std::shared_ptr<Mesh> MeshFactory::ZoneFill(const Outline2D& source, UvMapping uvMapping) {
    const Outline2D outline = Cleaned(source);
    if (outline.Size() < 3 || !(outline.Area() > 0)) return Empty("ZoneFill", "the outline encloses no area");
    const UvMapping uv = uvMapping.Resolved(outline.Bounds());
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "ZoneFill";
    for (std::size_t i = 0; i < outline.Size(); ++i)
        AddVertex(*mesh, {outline[i], 0}, {0, 0, -1}, uv.Map(outline[i]));
    auto tris = outline.Triangulate();
    for (std::size_t t = 0; t + 2 < tris.size(); t += 3)
        AddTriangle(*mesh, tris[t], tris[t + 2], tris[t + 1]);
    return Finish(std::move(mesh));
}

std::shared_ptr<Mesh> MeshFactory::Plane(glm::vec2 size, glm::ivec2 subdivisions) {
    if (!(size.x > 0) || !(size.y > 0)) return Empty("Plane", "the size must be positive");
    const glm::ivec2 cells = glm::max(subdivisions, glm::ivec2(1));
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Plane";
    for (int j = 0; j <= cells.y; ++j) {
        for (int i = 0; i <= cells.x; ++i) {
            glm::vec2 t(static_cast<float>(i) / static_cast<float>(cells.x),
                        static_cast<float>(j) / static_cast<float>(cells.y));
            AddVertex(*mesh, {(t - 0.5f) * size, 0}, {0, 0, -1}, t);
        }
    }
    const auto row = static_cast<std::uint32_t>(cells.x + 1);
    for (int j = 0; j < cells.y; ++j) {
        for (int i = 0; i < cells.x; ++i) {
            std::uint32_t v00 = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(i);
            std::uint32_t v10 = v00 + 1, v01 = v00 + row, v11 = v01 + 1;
            AddTriangle(*mesh, v00, v11, v10);
            AddTriangle(*mesh, v00, v01, v11);
        }
    }
    return Finish(std::move(mesh));
}

std::shared_ptr<Mesh> MeshFactory::Box(glm::vec3 size) {
    const glm::vec3 h = glm::abs(size) * 0.5f;
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Box";
    // Each face: its normal and one in-face axis; the other axis is normal x axis, which makes
    // the corners below run counter-clockwise seen from outside.
    const glm::vec3 faces[6][2] = {{{1, 0, 0}, {0, 1, 0}},  {{-1, 0, 0}, {0, 1, 0}}, {{0, 1, 0}, {0, 0, 1}},
                                   {{0, -1, 0}, {0, 0, 1}}, {{0, 0, 1}, {1, 0, 0}},  {{0, 0, -1}, {1, 0, 0}}};
    const glm::vec2 corners[4] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& f : faces) {
        glm::vec3 nrm = f[0], u = f[1], v = glm::cross(nrm, u);
        auto first = static_cast<std::uint32_t>(mesh->positions.size());
        for (auto c : corners) AddVertex(*mesh, (nrm + c.x * u + c.y * v) * h, nrm, (c + 1.0f) * 0.5f);
        AddTriangle(*mesh, first, first + 1, first + 2);
        AddTriangle(*mesh, first, first + 2, first + 3);
    }
    return Finish(std::move(mesh));
}

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int segments) {
    if (!(radius > 0)) return Empty("Sphere", "the radius must be positive");
    segments = std::max(segments, 3);
    const int rings = std::max(segments / 2, 2);
    auto mesh = std::make_shared<Mesh>();
    mesh->name = "Sphere";
    // A seam column repeats the first with u = 1; the poles repeat per column so each keeps its u.
    for (int j = 0; j <= rings; ++j) {
        float polar = kPi * static_cast<float>(j) / static_cast<float>(rings);
        for (int s = 0; s <= segments; ++s) {
            float around = 2.0f * kPi * static_cast<float>(s) / static_cast<float>(segments);
            // Going round this way while climbing +y keeps the outside in front.
            glm::vec3 dir(std::sin(polar) * std::cos(around), -std::cos(polar),
                          -std::sin(polar) * std::sin(around));
            AddVertex(*mesh, dir * radius, dir,
                      {static_cast<float>(s) / static_cast<float>(segments),
                       static_cast<float>(j) / static_cast<float>(rings)});
        }
    }
    const auto row = static_cast<std::uint32_t>(segments + 1);
    for (int j = 0; j < rings; ++j) {
        for (int s = 0; s < segments; ++s) {
            std::uint32_t a0 = static_cast<std::uint32_t>(j) * row + static_cast<std::uint32_t>(s);
            std::uint32_t b0 = a0 + 1, a1 = a0 + row, b1 = a1 + 1;
            if (j > 0) AddTriangle(*mesh, a0, b0, b1);
            if (j + 1 < rings) AddTriangle(*mesh, a0, b1, a1);
        }
    }
    return Finish(std::move(mesh));
}

}  // namespace Engine
