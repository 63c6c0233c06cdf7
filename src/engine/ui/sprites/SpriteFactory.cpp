/*
 * Paints UI sprites from signed distance shapes at a requested pixel size and returns each as a
 * texture with a nine-slice border. Get looks in the cache and on a miss calls Build, which picks
 * a builder by id; the builder composes shapes, draws them back to front on an SdfCanvas and names
 * the resulting texture. Stretchable frames share Frame for margins, radius and border, while most
 * glyphs share a 64-unit grid and one style. Most sprites are grey because the tint is multiplied
 * in when they are drawn. WriteContactSheet uses the same Get path and composes the results on the
 * CPU into one PNG.
 */
#include "engine/ui/sprites/SpriteFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "engine/assets/PngWriter.h"
#include "engine/log/Log.h"
#include "engine/ui/sprites/Sdf.h"
#include "engine/ui/sprites/SdfCanvas.h"

namespace Engine {

namespace {

using glm::vec2;
using glm::vec4;
using Sdf::Shape;

constexpr float kPi = std::numbers::pi_v<float>;

// The order matters only to the contact sheet, where the index gives a sprite its cell and its
// tint. A new id has to be added here as well as in Name and Build, and in IsSliced when its
// builder returns a border.
constexpr std::array kAll = {
    SpriteId::Panel,      SpriteId::Button,    SpriteId::Pill,          SpriteId::Circle,
    SpriteId::IconButton, SpriteId::Star,      SpriteId::Cross,         SpriteId::Lock,
    SpriteId::GemGold,    SpriteId::GemCyan,   SpriteId::VideoCamera,   SpriteId::Spinner,
    SpriteId::Gear,       SpriteId::SpeakerOn, SpriteId::SpeakerOff,    SpriteId::Vibration,
    SpriteId::Shield,     SpriteId::Hand,      SpriteId::Badge,         SpriteId::Check,
    SpriteId::TabFrame,   SpriteId::CellFrame, SpriteId::ProgressTrack, SpriteId::ProgressFill,
    SpriteId::Confetti,   SpriteId::Glow,
};

// A tint multiplies the colour, so grey 1.0 shows the tint itself and 0.8 shows it a fifth darker.
// Alpha is straight, so v is not scaled by a.
vec4 Grey(float v, float a = 1.0f) {
    return {v, v, v, a};
}

// Shadows lean a little blue so they read as soft light rather than dirt.
constexpr vec4 kShadow{0.08f, 0.08f, 0.22f, 0.22f};

// Icons are drawn on a 64-unit grid, y up, and scaled to the requested size.
Shape OnGrid(Shape shape, float sizePx) {
    // At 128 px the factor is 2, so the grid's middle (32, 32) lands on the canvas middle (64,
    // 64). Radii and stroke widths written in grid units grow by the same factor.
    return Sdf::Scale(std::move(shape), sizePx / 64.0f);
}

// The darker band under a pressable shape: 2-4 px, thinner on small sprites.
float EdgeDepth(float sizePx) {
    // Rounded to whole pixels so that the band's straight part ends on a pixel row: 32 px gives 2,
    // 48 gives 3, and from 64 up it stays at 4.
    return std::clamp(std::round(sizePx / 16.0f), 2.0f, 4.0f);
}

// Two means 2 x 2 samples per pixel. A 256 px sprite at 2 takes as many samples as a 512 px sprite
// at 1, so dropping to 1 above 256 keeps large sprites from costing four times as much.
int Supersample(int sizePx) {
    return sizePx <= 256 ? 2 : 1;
}

// White glyph with a grey underside and a soft shadow: tinted, it reads as a raised symbol.
ShapeStyle GlyphStyle(float s) {
    // The lower limits keep the underside and shadow visible on small icons. At 64 px the edge is
    // 2.24 px, the shadow falls 1.6 px and its fade is 3.2 px wide; at 24 px the limits take over
    // with 1.5, 1 and 1.5.
    ShapeStyle style;
    style.fill = Grey(1.0f);
    style.bottomEdge = BottomEdge{std::clamp(s * 0.035f, 1.5f, 4.0f), Grey(0.80f)};
    style.shadow = DropShadow{{0.0f, -std::max(1.0f, s * 0.025f)}, std::max(1.5f, s * 0.05f), kShadow};
    return style;
}

// Gives names such as "sprite/star/64". The size is part of the name because the same sprite can
// exist at several sizes at once.
std::string TextureName(SpriteId id, int size) {
    return std::string("sprite/") + std::string(SpriteFactory::Name(id)) + "/" + std::to_string(size);
}

// The shared path for one-shape glyphs: one canvas, one Draw, one texture. The zero border marks
// the sprite as not sliced, so it is scaled as a whole.
SpriteInfo Icon(SpriteId id, int size, const Shape& shape, const ShapeStyle& style) {
    SdfCanvas canvas(size, size, Supersample(size));
    canvas.Draw(shape, style);
    return {canvas.ToTexture(TextureName(id, size)), vec4(0.0f)};
}

// ---- Sliced frames --------------------------------------------------------------------------

// The body rectangle of a sliced sprite inside its shadow margin, and its nine-slice border.
struct Frame {
    // Lengths in this struct are canvas pixels. A frame without a shadow leaves drop and soft at
    // zero, so the border formulas below work unchanged for both kinds.
    float size = 0;
    float left = 0, bottom = 0, right = 0, top = 0;  // margins
    float radius = 0;
    float depth = 0;
    float drop = 0;  // shadow offset downwards
    float soft = 0;  // shadow softness
    bool shadow = false;

    // The middle of the body, not of the canvas: the margin below is larger than the one above
    // when there is a shadow. At 64 px with margins of 5 below and 1 above the centre is at y =
    // 34, not 32.
    vec2 Center() const { return {(left + size - right) * 0.5f, (bottom + size - top) * 0.5f}; }
    vec2 Half() const { return {(size - right - left) * 0.5f, (size - top - bottom) * 0.5f}; }

    // Left and right cover the corners; bottom covers the corners plus the raised face's curve
    // and top the shadow's corners, which start `drop` lower. Where the size leaves no straight
    // middle (a pill's round ends), one line through the body's middle is left to stretch: the
    // widest (or tallest) line of the round end, so stretching it draws the straight part.
    vec4 Border(float bottomRadius, float topRadius) const {
        // Rounded up so that no part of a curve falls into the stretched middle. A 64 px panel has
        // side margins of 3 and a radius of 17.92, so both sides get ceil(20.92) = 21 and 22
        // columns are left to stretch.
        float l = std::ceil(left + radius), r = std::ceil(right + radius);
        // At least one column must remain between the borders. A 64 px pill has margin 3 and
        // radius 29, so both sides want 32 and nothing is left; l becomes 32 and r becomes 31,
        // which leaves exactly column 32 to stretch.
        if (l + r > size - 1.0f) {
            l = std::floor(Center().x);
            r = size - l - 1.0f;
        }
        // The same rule for rows, with the two ends worked out separately because their radii and
        // extras differ. The 64 px panel gets ceil(5 + 17.92 + 4) = 27 below and ceil(1 + 17.92 +
        // 2) = 21 above.
        float b = std::ceil(bottom + bottomRadius + depth);
        float t = std::ceil(top + topRadius + drop);
        if (b + t > size - 1.0f) {
            b = std::floor(Center().y);
            t = size - b - 1.0f;
        }
        // The order is left, bottom, right, top. Sheet::Draw reads x, y, z and w in this order, so
        // both places must change together.
        return {l, b, r, t};
    }

    // alphaScale fades only the opacity; offset and softness stay, so the margins that MakeFrame
    // reserved still fit. The Button's 0.8 turns an alpha of 0.22 into 0.176.
    DropShadow Shadow(float alphaScale = 1.0f) const {
        vec4 c = kShadow;
        c.a *= alphaScale;
        return DropShadow{{0.0f, -drop}, soft, c};
    }
};

// Corner radius `radiusFraction` of the size, at most half the body (which makes a pill).
Frame MakeFrame(int sizePx, float radiusFraction, bool shadow, bool pressable = true) {
    // Order counts here: the shadow sizes come first, then the margins that hold the shadow, then
    // the radius, which is limited by the body those margins leave. At 64 px with a shadow: soft
    // 3.84, drop 2, margins of 3 at the sides, 5 below and 1 above, and a body of 58 x 58.
    Frame f;
    f.size = static_cast<float>(sizePx);
    f.shadow = shadow;
    f.depth = pressable ? EdgeDepth(f.size) : 0.0f;
    if (shadow) {
        f.soft = std::max(2.0f, f.size * 0.06f);
        f.drop = std::max(1.0f, std::round(f.size * 0.025f));
    }
    // The fade is centred on the shadow's edge, so only half of the softness reaches outside it.
    // The extra pixel leaves room for antialiasing and is all a shadowless frame needs.
    const float spill = shadow ? std::ceil(f.soft * 0.5f) + 1.0f : 1.0f;
    f.left = f.right = spill;
    // The shadow is shifted down by `drop`, so the bottom margin grows by that much and the top
    // one shrinks, though never below the one pixel the body's own edge needs.
    f.bottom = spill + f.drop;
    f.top = std::max(1.0f, spill - f.drop);
    const vec2 half = f.Half();
    // Past half of the shorter side the corners would overlap. At 64 px a fraction of 0.5 asks for
    // 32, but the body's half size is 29, so 29 is used and the ends are full half circles.
    f.radius = std::min(f.size * radiusFraction, std::min(half.x, half.y));
    return f;
}

// Tinted face: white at the top easing to light grey, a grey pressable underside.
ShapeStyle FaceStyle(const Frame& f, float bottomShade, float edgeShade) {
    // The gradient starts `depth` above the body's bottom, where the raised face begins; started
    // at the bottom itself, part of the shading would be hidden under the edge band. The gradient
    // is set in every case, and ProgressFill relies on that when it changes the top colour.
    ShapeStyle style;
    const vec2 c = f.Center(), h = f.Half();
    style.gradient = VerticalGradient{Grey(bottomShade), Grey(1.0f), c.y - h.y + f.depth, c.y + h.y};
    if (f.depth > 0.0f) style.bottomEdge = BottomEdge{f.depth, Grey(edgeShade)};
    if (f.shadow) style.shadow = f.Shadow();
    return style;
}

SpriteInfo Finish(SpriteId id, int size, const SdfCanvas& canvas, vec4 border) {
    return {canvas.ToTexture(TextureName(id, size)), border};
}

SpriteInfo Panel(int size) {
    const Frame f = MakeFrame(size, 0.28f, true);
    SdfCanvas canvas(size, size, Supersample(size));
    canvas.Draw(Sdf::RoundedBox(f.Center(), f.Half(), f.radius), FaceStyle(f, 0.95f, 0.80f));
    return Finish(SpriteId::Panel, size, canvas, f.Border(f.radius, f.radius));
}

SpriteInfo Button(int size) {
    const Frame f = MakeFrame(size, 0.34f, true);
    SdfCanvas canvas(size, size, Supersample(size));
    ShapeStyle style = FaceStyle(f, 0.90f, 0.68f);
    // Replaces the shadow FaceStyle has just set with a lighter one, so it has to come after that
    // call.
    style.shadow = f.Shadow(0.8f);
    canvas.Draw(Sdf::RoundedBox(f.Center(), f.Half(), f.radius), style);
    return Finish(SpriteId::Button, size, canvas, f.Border(f.radius, f.radius));
}

SpriteInfo Pill(int size) {
    const Frame f = MakeFrame(size, 0.5f, true);
    SdfCanvas canvas(size, size, Supersample(size));
    canvas.Draw(Sdf::RoundedBox(f.Center(), f.Half(), f.radius), FaceStyle(f, 0.92f, 0.72f));
    return Finish(SpriteId::Pill, size, canvas, f.Border(f.radius, f.radius));
}

SpriteInfo TabFrame(int size) {
    const Frame f = MakeFrame(size, 0.3f, true);
    // The lower corners get a quarter of the upper radius. Border is given the two radii
    // separately, so the bottom slice stays short: at 64 px the radius is 19.2, low is 4.8 and the
    // bottom border is ceil(5 + 4.8 + 4) = 14.
    const float low = f.radius * 0.25f;
    SdfCanvas canvas(size, size, Supersample(size));
    canvas.Draw(Sdf::RoundedBox(f.Center(), f.Half(), Sdf::CornerRadii{low, low, f.radius, f.radius}),
                FaceStyle(f, 0.93f, 0.74f));
    return Finish(SpriteId::TabFrame, size, canvas, f.Border(low, f.radius));
}

SpriteInfo CellFrame(int size) {
    const Frame f = MakeFrame(size, 0.22f, true);
    SdfCanvas canvas(size, size, Supersample(size));
    ShapeStyle style = FaceStyle(f, 0.97f, 0.76f);
    // The outline lies inside the body's edge, so neither margins nor borders have to grow for it.
    // At 64 px it is 2.56 px wide, well inside the 14.08 px corner radius that the border already
    // covers.
    style.outline = OutlineStyle{std::max(1.5f, f.size * 0.04f), Grey(0.86f)};
    canvas.Draw(Sdf::RoundedBox(f.Center(), f.Half(), f.radius), style);
    return Finish(SpriteId::CellFrame, size, canvas, f.Border(f.radius, f.radius));
}

SpriteInfo ProgressTrack(int size) {
    // Sunken: no shadow below; the top lip is darker, as if the groove shades itself.
    const Frame f = MakeFrame(size, 0.5f, false, false);
    // The same shape serves twice: painted whole in the rim colour, then covered by its overlap
    // with a copy moved down by `lip`. What stays visible of the first layer is a dark band along
    // the top, following the curve of the groove.
    const Shape groove = Sdf::RoundedBox(f.Center(), f.Half(), f.radius);
    const float lip = EdgeDepth(f.size);
    SdfCanvas canvas(size, size, Supersample(size));
    ShapeStyle rim;
    rim.fill = Grey(0.62f);
    canvas.Draw(groove, rim);
    ShapeStyle floor;
    floor.gradient =
        VerticalGradient{Grey(0.86f), Grey(0.76f), f.Center().y - f.Half().y, f.Center().y + f.Half().y};
    canvas.Draw(Sdf::Intersect(groove, Sdf::Translate(groove, {0.0f, -lip})), floor);
    // Only the copy used for the border gets a drop; the painted shapes were placed with the
    // original frame. Without it the top slice would end before the curve of the lip does and
    // stretching could bend it.
    Frame bordered = f;
    bordered.drop = lip;  // the lip is the top's own curve, `lip` lower
    return Finish(SpriteId::ProgressTrack, size, canvas, bordered.Border(f.radius, f.radius));
}

SpriteInfo ProgressFill(int size) {
    const Frame f = MakeFrame(size, 0.5f, false);
    const Shape bar = Sdf::RoundedBox(f.Center(), f.Half(), f.radius);
    SdfCanvas canvas(size, size, Supersample(size));
    ShapeStyle style = FaceStyle(f, 0.82f, 0.64f);
    // Lowers the top of the face from 1.0 to 0.94, which leaves the white shine some contrast to
    // stand out against.
    style.gradient->top = Grey(0.94f);
    canvas.Draw(bar, style);
    // A shine along the upper half: brighter than the face, so it survives tinting.
    const vec2 c = f.Center(), h = f.Half();
    // At 64 px the body's half height is 31, so the shine is 6.82 px to each side of y = 45.95 and
    // starts 17.05 px in from the body's sides. The lower limits keep it at least 2 px tall on
    // small bars.
    const float shineHalf = std::max(1.0f, h.y * 0.22f);
    const float shineY = c.y + h.y * 0.45f;
    const float inset = std::max(f.radius * 0.55f, 2.0f);
    ShapeStyle shine;
    shine.fill = Grey(1.0f, 0.75f);
    canvas.Draw(Sdf::Intersect(bar, Sdf::RoundedBox({c.x, shineY}, {h.x - inset, shineHalf}, shineHalf)),
                shine);
    Frame bordered = f;
    // The rounded ends of the shine must stay in the fixed columns too, or stretching would smear
    // them. At 64 px they end 17.05 + 6.82 = 23.87 px in, less than the radius of 31, so the
    // radius decides; the other term wins only on tiny bars.
    bordered.radius = std::max(f.radius, inset + shineHalf);
    return Finish(SpriteId::ProgressFill, size, canvas, bordered.Border(f.radius, f.radius));
}

// ---- Round bases ----------------------------------------------------------------------------

SpriteInfo Disc(int size) {
    const float s = static_cast<float>(size);
    SdfCanvas canvas(size, size, Supersample(size));
    // The one-pixel margin holds the outer half of the antialiased edge, which the canvas border
    // would otherwise cut flat at four places. The default style gives plain white with no edge or
    // shadow.
    canvas.Draw(Sdf::Circle(vec2(s * 0.5f), s * 0.5f - 1.0f));
    return Finish(SpriteId::Circle, size, canvas, vec4(0.0f));
}

SpriteInfo IconButton(int size) {
    const float s = static_cast<float>(size);
    const float drop = std::max(1.0f, std::round(s * 0.025f));
    const float soft = std::max(2.0f, s * 0.06f);
    // The radius is what remains after half the fade, the drop and one pixel for antialiasing. At
    // 64 px that is 32 - 2 - 2 - 1 = 27. The centre is raised by half the drop, to y = 33, so that
    // disc and shadow together sit in the middle.
    const float radius = s * 0.5f - std::ceil(soft * 0.5f) - drop - 1.0f;
    const vec2 c(s * 0.5f, s * 0.5f + drop * 0.5f);
    const float depth = EdgeDepth(s);
    SdfCanvas canvas(size, size, Supersample(size));
    const Shape base = Sdf::Circle(c, radius);
    ShapeStyle style;
    style.gradient = VerticalGradient{Grey(0.88f), Grey(1.0f), c.y - radius + depth, c.y + radius};
    style.bottomEdge = BottomEdge{depth, Grey(0.68f)};
    style.shadow = DropShadow{{0.0f, -drop}, soft, kShadow};
    canvas.Draw(base, style);
    // A soft sheen on the upper face, a crescent of the raised face's top.
    ShapeStyle sheen;
    // The two circles are lifted by `depth` so the crescent follows the raised face and not the
    // whole disc. The subtracted one sits lower, so only a sliver at the top survives, about 2.6
    // px thick at 64 px.
    sheen.fill = Grey(1.0f, 0.6f);
    canvas.Draw(Sdf::Subtract(Sdf::Circle(c + vec2(0.0f, depth), radius - s * 0.06f),
                              Sdf::Circle(c + vec2(0.0f, depth - radius * 0.22f), radius * 0.98f)),
                sheen);
    return Finish(SpriteId::IconButton, size, canvas, vec4(0.0f));
}

SpriteInfo Glow(int size) {
    const float s = static_cast<float>(size);
    // One sample per pixel, since DrawField reads the opacity at pixel centres and does not
    // antialias.
    SdfCanvas canvas(size, size, 1);
    const vec2 c(s * 0.5f);
    const float reach = s * 0.5f;
    canvas.DrawField(
        [c, reach](vec2 p) {
            // A small solid core, then a smooth fall to nothing at the rim.
            const float r = std::clamp((glm::length(p - c) / reach - 0.06f) / 0.94f, 0.0f, 1.0f);
            // Both ends of the curve are flat, so neither the core nor the rim shows a ring. At
            // 53% of the way out r is 0.5, t is 0.75 and the opacity is about 0.42. Corners lie
            // beyond the rim, where the clamp makes them fully transparent.
            const float t = 1.0f - r * r;
            return t * t * t;
        },
        Grey(1.0f));
    return Finish(SpriteId::Glow, size, canvas, vec4(0.0f));
}

SpriteInfo Confetti(int size) {
    const float s = static_cast<float>(size);
    const vec2 c(s * 0.5f);
    SdfCanvas canvas(size, size, Supersample(size));
    // A strip with a twist: the right half turned a little away from the light.
    ShapeStyle style;
    // c.x - p.x is negative to the right of the middle, which Coverage treats as inside, so that
    // half gets 0.84 and the left half stays at 1.0. The change runs over `fold` pixels, 3.2 at 64
    // px, with 0.92 on the centre line.
    style.paint = [c, fold = std::max(1.0f, s * 0.05f)](vec2 p) {
        return Grey(glm::mix(1.0f, 0.84f, SdfCanvas::Coverage(c.x - p.x, fold)));
    };
    canvas.Draw(Sdf::RoundedBox(c, {s * 0.42f, s * 0.24f}, s * 0.07f), style);
    return Finish(SpriteId::Confetti, size, canvas, vec4(0.0f));
}

// ---- Glyphs (64-unit grid) ------------------------------------------------------------------

Shape StarShape() {
    // The centre is below 32 because a star with one point up reaches 25 above its centre but only
    // about 20.2 below it. With 3 units of rounding added, the gaps above and below both come to
    // about 6.4.
    return Sdf::Inflate(Sdf::Star({32.0f, 29.6f}, 5, 25.0f, 11.0f), 3.0f);
}

Shape CrossShape() {
    return Sdf::Union(Sdf::Segment({18, 18}, {46, 46}, 6.0f), Sdf::Segment({18, 46}, {46, 18}, 6.0f));
}

Shape CheckShape() {
    return Sdf::Polyline({{12, 33}, {25.5f, 19.5f}, {51, 45}}, 6.0f);
}

Shape LockShape() {
    // Without the offset the lock would span y = 10 to 51, centred on 30.5; lifting every part by
    // 1.5 puts it in the middle of the grid. New parts need the same offset.
    const vec2 o(0.0f, 1.5f);
    Shape body = Sdf::RoundedBox(vec2(32, 24) + o, {17, 14}, 5.0f);
    // The legs stand at 32 - 10 and 32 + 10, under the ends of the arc, and their radius of 3 is
    // half its thickness of 6, so the joins are flush. They run down to y = 32, inside the body
    // whose top is at 38, which leaves no seam.
    Shape shackle = Sdf::Union({Sdf::Arc(vec2(32, 38) + o, 10.0f, 6.0f, 0.0f, kPi),
                                Sdf::Segment(vec2(22, 38) + o, vec2(22, 32) + o, 3.0f),
                                Sdf::Segment(vec2(42, 38) + o, vec2(42, 32) + o, 3.0f)});
    Shape keyhole = Sdf::Union(Sdf::Circle(vec2(32, 27) + o, 4.2f),
                               Sdf::Segment(vec2(32, 26) + o, vec2(32, 17.5f) + o, 2.0f));
    // The keyhole is cut last, from the finished union, so that no part added to the lock can fill
    // it again.
    return Sdf::Subtract(Sdf::Union(body, shackle), keyhole);
}

Shape GearShape() {
    const vec2 c(32.0f);
    // One tooth at twelve o'clock, repeated eight times about the centre. Its base at y = 46 is
    // sunk below the disc's top at 49.5, so no gap opens where the curved rim falls away; the
    // smooth union then rounds the inner corners.
    const Shape tooth =
        Sdf::Inflate(Sdf::Polygon({{26.5f, 46}, {37.5f, 46}, {35.8f, 56.5f}, {28.2f, 56.5f}}), 1.8f);
    const Shape gear = Sdf::SmoothUnion(Sdf::Circle(c, 17.5f), Sdf::Repeat(tooth, 8, c), 2.5f);
    return Sdf::Subtract(gear, Sdf::Circle(c, 7.5f));
}

Shape SpeakerBody(float dx) {
    // dx moves the cone sideways, because what stands to its right differs in width between the
    // two icons. Each caller picks a value that balances its whole glyph on the grid.
    std::vector<vec2> cone = {{9, 25}, {18, 25}, {30, 14}, {30, 50}, {18, 39}, {9, 39}};
    for (vec2& v : cone) v.x += dx;
    return Sdf::Inflate(Sdf::Polygon(std::move(cone)), 2.5f);
}

Shape SpeakerOnShape() {
    const float dx = 3.0f;
    // The waves share a centre that moves with the cone. Each sweep is twice its start angle with
    // the opposite sign, -0.8 then +1.6 for instance, so the arcs are even above and below the
    // axis.
    const vec2 c(31.0f + dx, 32.0f);
    return Sdf::Union(
        {SpeakerBody(dx), Sdf::Arc(c, 10.0f, 5.0f, -0.8f, 1.6f), Sdf::Arc(c, 18.5f, 5.0f, -0.85f, 1.7f)});
}

Shape SpeakerOffShape() {
    const float dx = 0.5f;
    const vec2 x(46.5f, 32.0f);
    return Sdf::Union({SpeakerBody(dx), Sdf::Segment(x + vec2(-6.5f, -6.5f), x + vec2(6.5f, 6.5f), 3.0f),
                       Sdf::Segment(x + vec2(-6.5f, 6.5f), x + vec2(6.5f, -6.5f), 3.0f)});
}

Shape VibrationShape() {
    // The screen is cut 2 units above the phone's middle, leaving 8.5 units of body below it and
    // 4.5 above.
    Shape phone = Sdf::Subtract(Sdf::RoundedBox({32, 32}, {11, 19}, 4.5f),
                                Sdf::RoundedBox({32, 34}, {6.8f, 12.5f}, 1.5f));
    std::vector<vec2> left = {{15, 21}, {10.5f, 26.5f}, {15, 32}, {10.5f, 37.5f}, {15, 43}};
    std::vector<vec2> right = left;
    // Mirrors the zigzag about x = 32, so 10.5 becomes 53.5. The copy must be taken before `left`
    // is moved from below.
    for (vec2& v : right) v.x = 64.0f - v.x;
    return Sdf::Union({phone, Sdf::Polyline(std::move(left), 2.2f), Sdf::Polyline(std::move(right), 2.2f)});
}

Shape VideoCameraShape() {
    const vec2 o(-1.5f, -1.0f);
    Shape body = Sdf::RoundedBox(vec2(27, 25) + o, {17, 12}, 5.0f);
    Shape lens = Sdf::Inflate(Sdf::Polygon({vec2(42, 25) + o, vec2(55, 34) + o, vec2(55, 16) + o}), 2.0f);
    Shape reels = Sdf::Union(Sdf::Circle(vec2(19, 44) + o, 7.5f), Sdf::Circle(vec2(35.5f, 45) + o, 8.5f));
    Shape hubs = Sdf::Union(Sdf::Circle(vec2(19, 44) + o, 2.4f), Sdf::Circle(vec2(35.5f, 45) + o, 2.8f));
    // The hubs are cut after the union, so they stay open even where another part overlaps a reel.
    return Sdf::Subtract(Sdf::Union({body, lens, reels}), hubs);
}

Shape ShieldShape() {
    // Right side as a quadratic curve from the shoulder to the point, mirrored for the left.
    const vec2 shoulder(49.5f, 48.5f), control(50.5f, 22.0f), point(32.0f, 8.5f);
    std::vector<vec2> right;
    constexpr int kSteps = 14;
    for (int i = 0; i <= kSteps; ++i) {
        // t runs from 0 to 1 inclusive, giving 15 points that include the shoulder and the point
        // exactly. Halfway, at t = 0.5, the curve passes through (45.625, 25.25).
        const float t = static_cast<float>(i) / kSteps;
        right.push_back((1 - t) * (1 - t) * shoulder + 2 * (1 - t) * t * control + t * t * point);
    }
    std::vector<vec2> outline = {{32.0f, 54.5f}};
    outline.insert(outline.end(), right.begin(), right.end());
    // Walks back up the right side with x mirrored. It skips the first reversed entry, the tip at
    // x = 32, because its mirror image is the same point and the polygon would get a zero-length
    // edge. The outline ends up with 30 vertices: the top, 15 on the right and 14 on the left.
    for (auto it = right.rbegin() + 1; it != right.rend(); ++it) outline.push_back({64.0f - it->x, it->y});
    Shape shield = Sdf::Inflate(Sdf::Polygon(std::move(outline)), 2.5f);
    return Sdf::Subtract(shield, Sdf::Polyline({{22.5f, 32}, {29, 25.5f}, {41.5f, 39}}, 3.3f));
}

// A rosette: a disc with round scallops all the way round.
Shape BadgeShape() {
    const vec2 c(32.0f);
    // Neighbouring scallops sit 30 degrees apart, about 10.9 units between centres, which is less
    // than their diameter of 13, so they overlap into an unbroken rim that reaches 27.5 units from
    // the centre.
    return Sdf::Union(Sdf::Circle(c, 22.0f), Sdf::Repeat(Sdf::Circle(c + vec2(0.0f, 21.0f), 6.5f), 12, c));
}

Shape SpinnerShape() {
    // Starts at the top and sweeps clockwise, since the angle is negative, through 0.8 of a turn
    // (288 degrees). Spinner's paint repeats both the start and the 1.6 pi sweep, so these numbers
    // must change together.
    return Sdf::Arc({32, 32}, 22.0f, 7.5f, kPi * 0.5f, -kPi * 1.6f);
}

SpriteInfo Spinner(int size) {
    const float s = static_cast<float>(size);
    const float k = s / 64.0f;
    ShapeStyle style;
    // Bright head at the top, the tail fading back along the sweep.
    style.paint = [c = vec2(32.0f * k)](vec2 p) {
        const vec2 q = p - c;
        // The clockwise angle from the top, wrapped into one turn by the next line. A pixel
        // straight left of the centre has atan2 = pi, giving -pi/2, which wraps to 1.5 pi; its
        // opacity comes out at about 0.26.
        float travelled = kPi * 0.5f - std::atan2(q.y, q.x);
        travelled -= 2.0f * kPi * std::floor(travelled / (2.0f * kPi));
        // Past the sweep is the round cap of one end or the other.
        if (travelled > kPi * 1.6f) travelled = travelled > kPi * 1.8f ? 0.0f : kPi * 1.6f;
        // The first tenth of the sweep stays fully opaque, then the opacity falls evenly to 0.2 at
        // the tail.
        const float t = std::clamp((travelled / (kPi * 1.6f) - 0.1f) / 0.9f, 0.0f, 1.0f);
        return Grey(1.0f, glm::mix(1.0f, 0.2f, t));
    };
    return Icon(SpriteId::Spinner, size, OnGrid(SpinnerShape(), s), style);
}

// ---- Gems ------------------------------------------------------------------------------------

struct GemPalette {
    // Build fills these by position, and they share one type, so changing the order would swap
    // colours without a compile error.
    vec4 outline, darkest, dark, mid, light, lightest;
};

SpriteInfo Gem(SpriteId id, int size, const GemPalette& pal) {
    const float s = static_cast<float>(size);
    const float k = s / 64.0f;
    // Turns gem coordinates into pixels. The 2 units added to y centre the gem: its tip at 8 and
    // table at 52 become 10 and 54. The later layers use P as well, so they move with the outline.
    auto P = [k](float x, float y) { return vec2(x, y + 2.0f) * k; };
    const vec2 g0 = P(8, 40), g1 = P(21, 40), gc = P(32, 40), g2 = P(43, 40), g3 = P(56, 40);
    const vec2 t0 = P(20, 52), tm = P(32, 52), t1 = P(44, 52), tip = P(32, 8);
    const Shape silhouette = Sdf::Polygon({g0, t0, t1, g3, tip});
    const float line = std::max(1.2f, 2.2f * k);
    // Shrinking the silhouette leaves the outline colour showing around the facets. The body layer
    // is grown by 0.6 units as well, so at 64 px the visible line is about 2.8 px; the 1.2 px
    // minimum keeps it from vanishing on small gems.
    const Shape inner = Sdf::Inflate(silhouette, -line);

    SdfCanvas canvas(size, size, Supersample(size));
    ShapeStyle body;
    body.fill = pal.outline;
    body.shadow = DropShadow{{0.0f, -std::max(1.0f, s * 0.025f)}, std::max(1.5f, s * 0.05f), kShadow};
    canvas.Draw(Sdf::Inflate(silhouette, 0.6f * k), body);
    // Facets over a mid-tone base, so the hairlines where facets meet never show the backdrop.
    ShapeStyle base;
    base.fill = pal.mid;
    canvas.Draw(inner, base);
    struct Facet {
        std::vector<vec2> v;
        vec4 color;
    };
    // Five facets fill the crown above the girdle and four fill the pavilion down to the tip,
    // sharing corner points so that they tile the silhouette. Along a shared edge two layers of
    // half coverage still let a quarter of the base through, so its colour has to be close to
    // theirs.
    const std::vector<Facet> facets = {
        {{g0, t0, g1}, pal.light},  {{t0, tm, g1}, pal.lightest}, {{g1, tm, g2}, pal.light},
        {{tm, t1, g2}, pal.mid},    {{g2, t1, g3}, pal.dark},     {{g0, g1, tip}, pal.mid},
        {{g1, gc, tip}, pal.light}, {{gc, g2, tip}, pal.dark},    {{g2, g3, tip}, pal.darkest},
    };
    for (const Facet& f : facets) {
        ShapeStyle style;
        style.fill = f.color;
        // Clipping to `inner` keeps the facets, whose corners lie on the full silhouette, from
        // painting over the outline.
        canvas.Draw(Sdf::Intersect(inner, Sdf::Polygon(f.v)), style);
    }
    // Highlight: a glint along the lit pavilion facet and a four-point sparkle on the corner.
    ShapeStyle glint;
    glint.fill = vec4(1.0f, 1.0f, 1.0f, 0.8f);
    canvas.Draw(Sdf::Intersect(inner, Sdf::Segment(P(14.0f, 36.5f), P(19.5f, 29.0f), 1.5f * k)), glint);
    ShapeStyle sparkle;
    sparkle.fill = Grey(1.0f);
    // Not clipped, unlike the glint: the sparkle is meant to reach past the gem's corner, and it
    // still fits on the canvas.
    canvas.Draw(Sdf::Inflate(Sdf::Star(P(19.0f, 53.0f), 4, 6.5f * k, 1.4f * k), 0.4f * k), sparkle);
    return Finish(id, size, canvas, vec4(0.0f));
}

// ---- Hand ------------------------------------------------------------------------------------

SpriteInfo Hand(int size) {
    const float s = static_cast<float>(size);
    const float k = s / 64.0f;
    // Drawn upright on the grid, then leaned a little so the finger points up and to the left.
    const vec2 pivot = vec2(37.0f, 31.0f) * k;
    // Hand, cuff and creases must go through the same turn about the same pivot, or they would
    // drift apart. They are leaned after being assembled, so the coordinates below can stay
    // upright.
    auto Lean = [pivot](Shape shape) { return Sdf::Rotate(std::move(shape), 0.2f, pivot); };
    auto P = [k](float x, float y) { return vec2(x, y) * k; };
    // Index up; the curled fingers show as shorter tips stepping down to the right.
    const Shape fist = Sdf::RoundedBox(P(38, 23), vec2(16.0f, 12.0f) * k, 9.0f * k);
    const Shape index = Sdf::Segment(P(26.5f, 30), P(26.5f, 53.5f), 6.2f * k);
    const Shape middle = Sdf::Segment(P(37.2f, 38), P(37.2f, 28), 5.0f * k);
    const Shape ring = Sdf::Segment(P(46.0f, 36), P(46.0f, 27), 4.7f * k);
    const Shape pinky = Sdf::Segment(P(53.2f, 32), P(53.2f, 24), 4.1f * k);
    const Shape thumb = Sdf::Segment(P(26.5f, 20), P(14.5f, 30), 5.8f * k);
    const float blend = 1.6f * k;
    // Joined one at a time so that each finger gets a small fillet against what is there already.
    // The thumb comes last with twice the blend, which gives it a softer web.
    Shape hand = Sdf::SmoothUnion(fist, index, blend);
    hand = Sdf::SmoothUnion(hand, middle, blend);
    hand = Sdf::SmoothUnion(hand, ring, blend);
    hand = Sdf::SmoothUnion(hand, pinky, blend);
    hand = Lean(Sdf::SmoothUnion(hand, thumb, blend * 2.0f));
    const Shape cuff = Lean(Sdf::RoundedBox(P(38.5f, 8.5f), vec2(14.0f, 5.0f) * k, 2.5f * k));
    // The radius of 1 is in pixels and is not scaled by k. The strokes are later inflated by w -
    // 1, which makes the final radius w, so the two numbers belong together. The lines start above
    // the curled fingertips and are trimmed by the intersection with the hand.
    const std::vector<Shape> creases = {Sdf::Segment(P(32.5f, 46), P(32.5f, 31), 1.0f),
                                        Sdf::Segment(P(41.8f, 46), P(41.8f, 30), 1.0f),
                                        Sdf::Segment(P(49.8f, 46), P(49.8f, 27.5f), 1.0f)};

    const vec4 ink(0.24f, 0.2f, 0.32f, 1.0f);
    const float line = std::max(1.2f, 2.4f * k);
    SdfCanvas canvas(size, size, Supersample(size));
    ShapeStyle skin;
    skin.fill = Grey(1.0f);
    skin.outline = OutlineStyle{line, ink};
    skin.shadow = DropShadow{{0.0f, -std::max(1.0f, s * 0.025f)}, std::max(1.5f, s * 0.05f), kShadow};
    canvas.Draw(hand, skin);
    // Creases from the notches between the curled fingers, clipped to the hand so they join
    // its outline: they make the bumps read as fingers rather than a mitten.
    ShapeStyle crease;
    crease.fill = ink;
    // The stroke radius is just under half the outline width, so a crease looks nearly as thick as
    // the outline: at 64 px, w is 1.08 for a line of 2.4.
    const float w = line * 0.45f;
    std::vector<Shape> strokes;
    for (const Shape& c : creases) strokes.push_back(Sdf::Inflate(c, w - 1.0f));
    canvas.Draw(Sdf::Intersect(hand, Lean(Sdf::Union(std::move(strokes)))), crease);
    ShapeStyle sleeve = skin;
    sleeve.fill = Grey(0.88f);
    // The cuff is drawn over the hand's lower end, so a shadow of its own would fall across the
    // palm.
    sleeve.shadow.reset();
    canvas.Draw(cuff, sleeve);
    return Finish(SpriteId::Hand, size, canvas, vec4(0.0f));
}

}  // namespace

std::span<const SpriteId> SpriteFactory::All() {
    // The span points at a constant with static lifetime, so callers may keep it.
    return kAll;
}

std::string_view SpriteFactory::Name(SpriteId id) {
    // No default label, so a compiler that checks enum switches can report an id without a name.
    // The strings also become part of the texture names; a value outside the enum gets "unknown".
    switch (id) {
        case SpriteId::Panel:
            return "panel";
        case SpriteId::Button:
            return "button";
        case SpriteId::Pill:
            return "pill";
        case SpriteId::Circle:
            return "circle";
        case SpriteId::IconButton:
            return "icon_button";
        case SpriteId::Star:
            return "star";
        case SpriteId::Cross:
            return "cross";
        case SpriteId::Lock:
            return "lock";
        case SpriteId::GemGold:
            return "gem_gold";
        case SpriteId::GemCyan:
            return "gem_cyan";
        case SpriteId::VideoCamera:
            return "video_camera";
        case SpriteId::Spinner:
            return "spinner";
        case SpriteId::Gear:
            return "gear";
        case SpriteId::SpeakerOn:
            return "speaker_on";
        case SpriteId::SpeakerOff:
            return "speaker_off";
        case SpriteId::Vibration:
            return "vibration";
        case SpriteId::Shield:
            return "shield";
        case SpriteId::Hand:
            return "hand";
        case SpriteId::Badge:
            return "badge";
        case SpriteId::Check:
            return "check";
        case SpriteId::TabFrame:
            return "tab_frame";
        case SpriteId::CellFrame:
            return "cell_frame";
        case SpriteId::ProgressTrack:
            return "progress_track";
        case SpriteId::ProgressFill:
            return "progress_fill";
        case SpriteId::Confetti:
            return "confetti";
        case SpriteId::Glow:
            return "glow";
    }
    return "unknown";
}

bool SpriteFactory::IsSliced(SpriteId id) {
    // This list has to match the builders that return a non-zero border. The contact sheet uses it
    // to choose what to show stretched, while Sheet::Draw looks at the border itself.
    switch (id) {
        case SpriteId::Panel:
        case SpriteId::Button:
        case SpriteId::Pill:
        case SpriteId::TabFrame:
        case SpriteId::CellFrame:
        case SpriteId::ProgressTrack:
        case SpriteId::ProgressFill:
            return true;
        default:
            return false;
    }
}

bool SpriteFactory::IsTinted(SpriteId id) {
    // These three are painted in their own colours, which a tint would distort, so the contact
    // sheet draws them with white.
    return id != SpriteId::GemGold && id != SpriteId::GemCyan && id != SpriteId::Hand;
}

SpriteInfo SpriteFactory::Build(SpriteId id, int sizePx) {
    // Builders rely on a size within these limits. An out-of-range request still yields a sprite,
    // only at another size than asked for, so callers that need the real size should read it from
    // the texture.
    const int size = std::clamp(sizePx, kMinSize, kMaxSize);
    if (size != sizePx) {
        Log::Warning("Sprite " + std::string(Name(id)) + " asked at " + std::to_string(sizePx) +
                     " px, built at " + std::to_string(size) + " px");
    }
    const float s = static_cast<float>(size);
    switch (id) {
        case SpriteId::Panel:
            return Panel(size);
        case SpriteId::Button:
            return Button(size);
        case SpriteId::Pill:
            return Pill(size);
        case SpriteId::Circle:
            return Disc(size);
        case SpriteId::IconButton:
            return IconButton(size);
        case SpriteId::Star:
            return Icon(id, size, OnGrid(StarShape(), s), GlyphStyle(s));
        case SpriteId::Cross:
            return Icon(id, size, OnGrid(CrossShape(), s), GlyphStyle(s));
        case SpriteId::Lock:
            return Icon(id, size, OnGrid(LockShape(), s), GlyphStyle(s));
        case SpriteId::GemGold:
            return Gem(id, size,
                       {{0.72f, 0.38f, 0.05f, 1},
                        {0.86f, 0.50f, 0.06f, 1},
                        {0.95f, 0.62f, 0.10f, 1},
                        {1.0f, 0.76f, 0.18f, 1},
                        {1.0f, 0.87f, 0.38f, 1},
                        {1.0f, 0.96f, 0.66f, 1}});
        case SpriteId::GemCyan:
            return Gem(id, size,
                       {{0.05f, 0.36f, 0.66f, 1},
                        {0.07f, 0.47f, 0.80f, 1},
                        {0.10f, 0.62f, 0.92f, 1},
                        {0.24f, 0.80f, 0.98f, 1},
                        {0.52f, 0.92f, 1.0f, 1},
                        {0.84f, 0.99f, 1.0f, 1}});
        case SpriteId::VideoCamera:
            return Icon(id, size, OnGrid(VideoCameraShape(), s), GlyphStyle(s));
        case SpriteId::Spinner:
            return Spinner(size);
        case SpriteId::Gear:
            return Icon(id, size, OnGrid(GearShape(), s), GlyphStyle(s));
        case SpriteId::SpeakerOn:
            return Icon(id, size, OnGrid(SpeakerOnShape(), s), GlyphStyle(s));
        case SpriteId::SpeakerOff:
            return Icon(id, size, OnGrid(SpeakerOffShape(), s), GlyphStyle(s));
        case SpriteId::Vibration:
            return Icon(id, size, OnGrid(VibrationShape(), s), GlyphStyle(s));
        case SpriteId::Shield:
            return Icon(id, size, OnGrid(ShieldShape(), s), GlyphStyle(s));
        case SpriteId::Hand:
            return Hand(size);
        case SpriteId::Badge:
            return Icon(id, size, OnGrid(BadgeShape(), s), GlyphStyle(s));
        case SpriteId::Check:
            return Icon(id, size, OnGrid(CheckShape(), s), GlyphStyle(s));
        case SpriteId::TabFrame:
            return TabFrame(size);
        case SpriteId::CellFrame:
            return CellFrame(size);
        case SpriteId::ProgressTrack:
            return ProgressTrack(size);
        case SpriteId::ProgressFill:
            return ProgressFill(size);
        case SpriteId::Confetti:
            return Confetti(size);
        case SpriteId::Glow:
            return Glow(size);
    }
    Log::Error("Unknown sprite id " + std::to_string(static_cast<int>(id)));
    // An empty result has no texture, and that is how Get recognises a failed build.
    return {};
}

SpriteInfo SpriteFactory::Get(SpriteId id, int sizePx) {
    // The clamped size is the key, so all requests beyond a limit share one entry instead of
    // building the same picture again.
    const int size = std::clamp(sizePx, kMinSize, kMaxSize);
    auto it = m_cache.find({id, size});
    if (it != m_cache.end()) return it->second;
    // Passes the size as requested, not the clamped one, so that Build can log the difference.
    // Once the entry is cached the lookup succeeds first and the warning is not repeated.
    SpriteInfo info = Build(id, sizePx);
    // Failed builds are not stored, so the next request tries again and logs again.
    if (info.texture) m_cache.emplace(std::pair{id, size}, info);
    return info;
}

// ---- Contact sheet ---------------------------------------------------------------------------

namespace {

// An opaque RGB picture, rows top to bottom, that sprites are laid onto.
class Sheet {
public:
    Sheet(int w, int h, glm::vec3 background)
        : m_w(w), m_h(h), m_rgb(static_cast<std::size_t>(w) * static_cast<std::size_t>(h), background) {}

    void Fill(int x, int y, int w, int h, glm::vec3 color) {
        // The loops are limited to the sheet, so a rectangle partly or wholly outside it is
        // cropped, and one with no width or height paints nothing.
        for (int j = std::max(y, 0); j < std::min(y + h, m_h); ++j)
            for (int i = std::max(x, 0); i < std::min(x + w, m_w); ++i) At(i, j) = color;
    }

    // Draws the texture over (x, y, w, h) (top-left origin), tinted; nine-sliced when the
    // border is non-zero, else stretched.
    void Draw(const SpriteInfo& sprite, int x, int y, int w, int h, glm::vec3 tint = glm::vec3(1.0f)) {
        // The texture must exist; it is dereferenced without a check. Its pixels are read as four
        // bytes each, with rows stored bottom to top.
        const Texture& tex = *sprite.texture;
        const int tw = tex.Width(), th = tex.Height();
        const auto& px = tex.Pixels();
        const vec4 b = sprite.border;
        // Finds the source pixel for destination pixel d along one axis, with lo and hi as the
        // borders at the start and end. Border parts are copied one to one, not scaled, which is
        // why callers build sliced sprites near the height they draw them at. For a 64 px source
        // with borders of 21 drawn 200 wide, d = 10 reads 10, d = 190 reads 54 and d = 100 reads
        // 32.
        auto map = [](int d, int dstSize, int srcSize, float lo, float hi) {
            // Without borders on this axis it is a plain nearest-pixel stretch; the limits guard
            // against dividing by zero and reading past the last pixel.
            if (lo + hi <= 0.0f) return std::min(d * srcSize / std::max(dstSize, 1), srcSize - 1);
            const float fd = static_cast<float>(d) + 0.5f;
            const float ds = static_cast<float>(dstSize), ss = static_cast<float>(srcSize);
            float src;
            if (fd < lo) {
                src = fd;
            } else if (fd > ds - hi) {
                src = ss - (ds - fd);
            } else {
                // The middle of the source is spread over the middle of the target. The limits
                // keep the division valid when the target is no larger than its two borders.
                const float mid = std::max(ds - lo - hi, 1.0f);
                src = lo + (fd - lo) / mid * std::max(ss - lo - hi, 0.0f);
            }
            return std::clamp(static_cast<int>(src), 0, srcSize - 1);
        };
        for (int j = 0; j < h; ++j) {
            // Sheet rows run down, texture rows up.
            const int fromTop = map(j, h, th, b.w, b.y);
            const int ty = th - 1 - fromTop;
            for (int i = 0; i < w; ++i) {
                const int sx = x + i, sy = y + j;
                if (sx < 0 || sy < 0 || sx >= m_w || sy >= m_h) continue;
                const int tx = map(i, w, tw, b.x, b.z);
                const std::size_t k = (static_cast<std::size_t>(ty) * static_cast<std::size_t>(tw) +
                                       static_cast<std::size_t>(tx)) *
                                      4;
                const float a = static_cast<float>(px[k + 3]) / 255.0f;
                const glm::vec3 c = glm::vec3(px[k], px[k + 1], px[k + 2]) / 255.0f * tint;
                // The blend for straight alpha: the tint changes the colour but not the opacity,
                // so transparent areas keep the background.
                At(sx, sy) = glm::mix(At(sx, sy), c, a);
            }
        }
    }

    bool Write(const std::filesystem::path& path) const {
        // The rows already run top to bottom, so they are copied in order, and alpha is fixed at
        // 255 because the sheet is opaque.
        std::vector<std::uint8_t> rgba(m_rgb.size() * 4);
        for (std::size_t i = 0; i < m_rgb.size(); ++i) {
            rgba[i * 4 + 0] = ToByte8(m_rgb[i].r);
            rgba[i * 4 + 1] = ToByte8(m_rgb[i].g);
            rgba[i * 4 + 2] = ToByte8(m_rgb[i].b);
            rgba[i * 4 + 3] = 255;
        }
        return WritePng(path, m_w, m_h, rgba);
    }

private:
    static std::uint8_t ToByte8(float v) {
        // Clamps before converting, because a value above 1 would otherwise wrap round in a byte.
        // Rounding to the nearest step turns 0.5 into 128.
        return static_cast<std::uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
    glm::vec3& At(int x, int y) {
        // No range check: Fill and Draw clip before they call it. The casts come before the
        // multiplication so that the index is computed in the wider type.
        return m_rgb[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_w) +
                     static_cast<std::size_t>(x)];
    }

    int m_w, m_h;
    std::vector<glm::vec3> m_rgb;
};

// The game's light pastels and accents, for showing the tinted sprites the way the UI will.
constexpr glm::vec3 kCream{0.99f, 0.96f, 0.90f};
constexpr glm::vec3 kSky{0.78f, 0.90f, 0.99f};
constexpr glm::vec3 kSlate{0.27f, 0.30f, 0.42f};
constexpr glm::vec3 kOrange{1.0f, 0.62f, 0.22f};
constexpr glm::vec3 kViolet{0.64f, 0.46f, 0.96f};
constexpr glm::vec3 kMint{0.42f, 0.85f, 0.66f};
constexpr glm::vec3 kSkyAccent{0.38f, 0.70f, 1.0f};
constexpr glm::vec3 kPink{1.0f, 0.52f, 0.66f};
// Indexed modulo the size, so colours can be added or removed freely.
constexpr std::array kTints = {kOrange, kViolet, kSkyAccent, kMint, kPink};

}  // namespace

bool SpriteFactory::WriteContactSheet(const std::filesystem::path& path, int cellPx) {
    // Fail before building anything when the file has nowhere to go.
    std::error_code ec;
    // A bare file name has an empty parent and is accepted as a path in the current directory.
    // With the error_code overload a failed query does not throw but counts as no folder.
    const std::filesystem::path folder = path.parent_path();
    if (!folder.empty() && !std::filesystem::is_directory(folder, ec)) {
        Log::Error("Contact sheet not written: no folder for " + path.string());
        return false;
    }
    const int cell = std::clamp(cellPx, 32, 256);
    const int gap = cell / 6;
    const int tile = cell + gap;
    constexpr int kCellsPerRow = 4;
    // Rounds up so the last, partly filled row gets its space: 26 sprites in rows of 4 need (26 +
    // 3) / 4 = 7 rows.
    const int rows = (static_cast<int>(kAll.size()) + kCellsPerRow - 1) / kCellsPerRow;
    std::vector<SpriteId> sliced;
    for (SpriteId id : kAll)
        if (IsSliced(id)) sliced.push_back(id);
    const int slicedRows = (static_cast<int>(sliced.size()) + 1) / 2;
    // Each sprite takes two tiles across, one raw and one tinted. With a cell of 96 the gap is 16
    // and the tile 112, so the sheet is 4 x 2 x 112 + 16 = 912 wide. The height adds up the three
    // sections in the order they are drawn; a new section needs its share here or it will be
    // cropped.
    const int width = kCellsPerRow * 2 * tile + gap;
    const int sampleHeight = cell * 6;
    const int height = gap + rows * tile + gap + slicedRows * tile + gap + sampleHeight + gap;
    Sheet sheet(width, height, kSky);

    // Every sprite raw on a dark tile (so white shows), then tinted on a light one.
    for (std::size_t n = 0; n < kAll.size(); ++n) {
        const SpriteId id = kAll[n];
        const int x = gap + static_cast<int>(n % kCellsPerRow) * 2 * tile;
        const int y = gap + static_cast<int>(n / kCellsPerRow) * tile;
        const SpriteInfo sprite = Get(id, cell);
        sheet.Fill(x, y, cell, cell, kSlate);
        sheet.Draw(sprite, x, y, cell, cell);
        sheet.Fill(x + cell, y, cell, cell, kCream);
        const glm::vec3 tint = IsTinted(id) ? kTints[n % kTints.size()] : glm::vec3(1.0f);
        sheet.Draw(sprite, x + cell, y, cell, cell, tint);
    }

    // Sliced sprites stretched wide, to show the slicing holds.
    int y0 = gap + rows * tile + gap;
    for (std::size_t n = 0; n < sliced.size(); ++n) {
        // Two samples per row. With a cell of 96 each half is 448 wide, the backing tile 432 and
        // the sprite 416, which leaves 8 px of backing at either side.
        const int half = (width - gap) / 2;
        const int x = gap + static_cast<int>(n % 2) * half;
        const int y = y0 + static_cast<int>(n / 2) * tile;
        sheet.Fill(x, y, half - gap, cell, kCream);
        sheet.Draw(Get(sliced[n], cell), x + gap / 2, y, half - 2 * gap, cell, kTints[n % kTints.size()]);
    }

    // A small sample screen: a panel with a counter, two buttons, round buttons and a bar.
    y0 += slicedRows * tile + gap;
    const int px = gap * 2, pw = width - gap * 4;
    sheet.Fill(gap, y0, width - 2 * gap, sampleHeight, glm::vec3(0.93f, 0.90f, 0.99f));
    // The sample screen is laid out in units of half a cell and is 12 of them tall. Later draws
    // cover earlier ones, so the panel comes first and icons follow the buttons they sit on.
    const int u = cell / 2;
    sheet.Draw(Get(SpriteId::Panel, cell * 2), px, y0 + u * 2, pw, u * 9, glm::vec3(1.0f));
    // Counter pill with a gem, top left; settings and sound, top right.
    sheet.Draw(Get(SpriteId::Pill, u * 2), px + u, y0 + u / 4, u * 5, u * 2 - u / 4,
               glm::vec3(0.36f, 0.30f, 0.55f));
    sheet.Draw(Get(SpriteId::GemCyan, u * 2), px + u - u / 4, y0, u * 2, u * 2);
    // A glyph of u + u / 3 is centred on a 2u button by an offset of u / 3: with u = 48 that is a
    // 64 px gear with 16 px on each side of it in a 96 px button.
    sheet.Draw(Get(SpriteId::IconButton, u * 2), px + pw - u * 5, y0, u * 2, u * 2, kSkyAccent);
    sheet.Draw(Get(SpriteId::Gear, u + u / 3), px + pw - u * 5 + u / 3, y0 + u / 3, u + u / 3, u + u / 3);
    sheet.Draw(Get(SpriteId::IconButton, u * 2), px + pw - u * 2 - u / 2, y0, u * 2, u * 2, kMint);
    sheet.Draw(Get(SpriteId::SpeakerOn, u + u / 3), px + pw - u * 2 - u / 2 + u / 3, y0 + u / 3, u + u / 3,
               u + u / 3);
    // Stars above a progress bar.
    const int starY = y0 + u * 3;
    sheet.Draw(Get(SpriteId::Glow, u * 5), width / 2 - u * 5 / 2, starY - u, u * 5, u * 5,
               glm::vec3(1.0f, 0.85f, 0.4f));
    for (int i = 0; i < 3; ++i) {
        // The middle star is 3u tall and the outer two 2.5u, lowered by half a unit, so all three
        // stand on the same line.
        const int sz = i == 1 ? u * 3 : u * 2 + u / 2;
        sheet.Draw(Get(SpriteId::Star, sz), width / 2 - sz / 2 + (i - 1) * u * 3,
                   starY + (i == 1 ? 0 : u / 2), sz, sz, glm::vec3(1.0f, 0.80f, 0.22f));
    }
    const int barY = starY + u * 3 + u / 2, barX = px + u * 2, barW = pw - u * 4;
    sheet.Draw(Get(SpriteId::ProgressTrack, u), barX, barY, barW, u, glm::vec3(0.80f, 0.76f, 0.92f));
    // Drawn on the same origin and height as the track, so its left end lies exactly on the
    // groove's; two thirds of the width shows a partly filled bar.
    sheet.Draw(Get(SpriteId::ProgressFill, u), barX, barY, barW * 2 / 3, u, kMint);
    // Main action and advert buttons with their icons.
    const int btnY = barY + u + u / 2, btnH = u * 2 + u / 3, btnW = pw / 2 - u * 2;
    sheet.Draw(Get(SpriteId::Button, btnH), px + u, btnY, btnW, btnH, kViolet);
    sheet.Draw(Get(SpriteId::VideoCamera, u + u / 2), px + u + btnW / 2 - u * 3 / 4, btnY + u / 4, u + u / 2,
               u + u / 2);
    sheet.Draw(Get(SpriteId::Button, btnH), px + pw - u - btnW, btnY, btnW, btnH, kOrange);
    sheet.Draw(Get(SpriteId::Check, u + u / 2), px + pw - u - btnW / 2 - u * 3 / 4, btnY + u / 4, u + u / 2,
               u + u / 2);
    // A close button on the panel's corner, a "new" badge on the advert and the tutorial hand.
    sheet.Draw(Get(SpriteId::IconButton, u * 2), px + pw - u * 2, y0 + u + u / 2, u * 2, u * 2, kPink);
    sheet.Draw(Get(SpriteId::Cross, u), px + pw - u * 2 + u / 2, y0 + u * 2, u, u);
    sheet.Draw(Get(SpriteId::Badge, u + u / 4), px + u + btnW - u, btnY - u / 2, u + u / 4, u + u / 4, kPink);
    sheet.Draw(Get(SpriteId::Hand, u * 2 + u / 2), px + pw - u * 3, btnY + u + u / 3, u * 2 + u / 2,
               u * 2 + u / 2);
    for (int i = 0; i < 7; ++i) {
        const SpriteInfo bit = Get(SpriteId::Confetti, u / 2 + (i % 3) * u / 6);
        // The size is read back from the texture because Get may have clamped the request; drawn
        // at that size, each piece is copied pixel for pixel.
        const int sz = bit.texture->Width();
        sheet.Draw(bit, px + u / 2 + i * (pw / 7), y0 + sampleHeight - u - (i % 2) * u / 2, sz, sz,
                   kTints[static_cast<std::size_t>(i) % kTints.size()]);
    }
    return sheet.Write(path);
}

}  // namespace Engine
