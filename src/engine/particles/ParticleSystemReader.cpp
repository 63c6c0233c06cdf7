// "ParticleSystem" in data templates: the settings of a particle system by name.
#include <optional>
#include <string>
#include <vector>

#include "engine/anim/AnimationCurveReader.h"
#include "engine/assets/Assets.h"
#include "engine/assets/JsonReader.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/ui/UiComponentTypes.h"
#include "engine/ui/sprites/SpriteFactory.h"

namespace Engine {

namespace {

// A number, or [min, max].
FloatRange ReadRange(const JsonReader& reader) {
    // Anything but an array is read as a single number, so 5 gives the one-value range.
    if (!reader.IsArray()) return FloatRange(reader.Float());
    // The code after each Fail assumes input that passed the check, here that Index(1) exists, so
    // it relies on Fail not returning.
    if (reader.Size() != 2) reader.Fail("a number or [min, max]");
    const float lo = reader.Index(0).Float();
    const float hi = reader.Index(1).Float();
    // Equal ends are accepted: [2, 2] passes and [3, 1] fails.
    if (hi < lo) reader.Fail("[min, max] with min no greater than max");
    return FloatRange(lo, hi);
}

glm::vec4 ReadColor(const JsonReader& reader) {
    // Three components make an opaque colour, so [1, 0, 0] becomes (1, 0, 0, 1). Values are not
    // limited to 0..1 here.
    if (reader.Size() == 3) return glm::vec4(reader.Vec3(), 1.0f);
    if (reader.Size() != 4) reader.Fail("a colour [r, g, b] or [r, g, b, a]");
    return {reader.Index(0).Float(), reader.Index(1).Float(), reader.Index(2).Float(),
            reader.Index(3).Float()};
}

// A colour, or [colour, colour] to pick between.
ColorRange ReadColorRange(const JsonReader& reader) {
    // A single colour has three or four numbers, so a size of 2 with an array in front can only
    // mean a pair. The two may differ in form, as in [[1, 0, 0], [0, 0, 1, 0.5]].
    if (reader.Size() == 2 && reader.Index(0).IsArray())
        return ColorRange(ReadColor(reader.Index(0)), ReadColor(reader.Index(1)));
    return ColorRange(ReadColor(reader));
}

ColorGradient ReadGradient(const JsonReader& reader) {
    ColorGradient gradient;
    for (JsonReader key : reader.Array()) {
        if (key.Size() != 2) key.Fail("[time, colour]");
        const float time = key.Index(0).Float();
        // Times may repeat but not go back: 0, 0.5, 0.5 passes, while 0, 0.5, 0.4 fails at the
        // third key. An empty array gives a gradient without keys.
        if (!gradient.keys.empty() && time < gradient.keys.back().time)
            key.Index(0).Fail("keys in time order");
        gradient.keys.push_back({time, ReadColor(key.Index(1))});
    }
    return gradient;
}

EmitterShape ReadShape(const JsonReader& reader) {
    UiComponentTypes::CheckKeys(reader, {"type", "radius", "angle"});
    // The type has no fallback, unlike the radius, which defaults to 0, and the angle, which
    // defaults to 25.
    const auto type = reader.Field("type").Enum<EmitterShape::Type>({{"Point", EmitterShape::Type::Point},
                                                                     {"Sphere", EmitterShape::Type::Sphere},
                                                                     {"Cone", EmitterShape::Type::Cone}});
    EmitterShape shape{type, reader.Get("radius", 0.0f), reader.Get("angle", 25.0f)};
    // The default radius is 0, so a negative one must come from the template, and the field is
    // there for the error to point at. The drag and maxParticles checks in Read work the same way.
    if (shape.radius < 0.0f) reader.Field("radius").Fail("a radius of 0 or more");
    return shape;
}

void Read(ParticleSystem& system, JsonReader& reader) {
    // Built from the defaults and not from the system's current settings, so a field absent from
    // the template returns to its default. That includes gravity and renderSpace, which are not
    // read here.
    ParticleSystem::Settings s;
    s.duration = reader.Get("duration", s.duration);
    s.looping = reader.Get("looping", s.looping);
    s.playOnEnable = reader.Get("playOnEnable", s.playOnEnable);
    // Values that may take several forms go through Optional, and the default stays when the field
    // is absent.
    if (auto f = reader.Optional("startLifetime")) s.startLifetime = ReadRange(*f);
    if (auto f = reader.Optional("startSpeed")) s.startSpeed = ReadRange(*f);
    if (auto f = reader.Optional("startSize")) s.startSize = ReadRange(*f);
    if (auto f = reader.Optional("startRotation")) s.startRotation = ReadRange(*f);
    if (auto f = reader.Optional("angularVelocity")) s.angularVelocity = ReadRange(*f);
    if (auto f = reader.Optional("startColor")) s.startColor = ReadColorRange(*f);
    // Only the modifier can be set; gravity itself stays at 9.81, so a modifier of 0.5 pulls down
    // at 4.905 units/s².
    s.gravityModifier = reader.Get("gravityModifier", s.gravityModifier);
    s.drag = reader.Get("drag", s.drag);
    if (s.drag < 0.0f) reader.Field("drag").Fail("a drag of 0 or more");
    s.emissionRate = reader.Get("emissionRate", s.emissionRate);
    if (auto f = reader.Optional("bursts")) {
        for (JsonReader burst : f->Array()) {
            if (burst.Size() != 2) burst.Fail("[time, count]");
            // Bursts need no time order, since EmitSegment looks through the whole list for each
            // segment. A negative count is accepted here and adds nothing there.
            s.bursts.push_back({burst.Index(0).Float(), burst.Index(1).Int()});
        }
    }
    s.maxParticles = reader.Get("maxParticles", s.maxParticles);
    // Stricter than SetSettings, which takes a limit of 0 or less as no particles at all.
    if (s.maxParticles < 1) reader.Field("maxParticles").Fail("at least 1");
    if (auto f = reader.Optional("shape")) s.shape = ReadShape(*f);
    if (auto f = reader.Optional("sizeOverLife")) s.sizeOverLife = ReadAnimationCurve(*f);
    if (auto f = reader.Optional("colorOverLife")) s.colorOverLife = ReadGradient(*f);
    if (auto f = reader.Optional("simulationSpace")) {
        s.simulationSpace = f->Enum<ParticleSimulationSpace>(
            {{"Local", ParticleSimulationSpace::Local}, {"World", ParticleSimulationSpace::World}});
    }
    if (auto f = reader.Optional("stopAction")) {
        // Callback is not among the accepted names; it acts only through a function set with
        // OnStopped in code.
        s.stopAction = f->Enum<ParticleStopAction>({{"None", ParticleStopAction::None},
                                                    {"Disable", ParticleStopAction::Disable},
                                                    {"Destroy", ParticleStopAction::Destroy}});
    }
    s.useUnscaledTime = reader.Get("useUnscaledTime", s.useUnscaledTime);
    s.scaleWithTransform = reader.Get("scaleWithTransform", s.scaleWithTransform);
    // The settings are handed over in one step once all of them have been read and checked, and
    // storage for maxParticles is reserved with them. `s` has been moved from after this.
    system.SetSettings(std::move(s));

    if (auto f = reader.Optional("sprite")) {
        // A stock sprite instead of the soft dot, tinted by each particle's colour.
        const std::string name = f->String();
        // Stays empty when no stock sprite has this name, which tells an unknown name apart from
        // any valid id.
        std::optional<SpriteId> sprite;
        for (SpriteId id : SpriteFactory::All()) {
            if (SpriteFactory::Name(id) == name) sprite = id;
        }
        if (!sprite) f->Fail("the name of a stock sprite (\"confetti\", \"star\", \"glow\", ...)");
        // Each system read gets a material of its own, set up like the renderer's default except
        // for the texture. Without a "sprite" field the system's material is left as it was, and a
        // null one draws the soft dot.
        auto material = std::make_shared<Material>("Unlit", "Particle " + name);
        material->SetTransparent(true);
        material->SetDoubleSided(true);
        material->SetTexture(Material::kBaseMap, SpriteFactory::Shared().Get(*sprite, 64).texture);
        system.SetMaterial(std::move(material));
    }
}

}  // namespace

void ParticleSystem::RegisterTemplateType() {
    // A local static runs its initialiser once, so repeated calls to this function register the
    // type a single time.
    static const bool once = [] {
        // Static because the registered reader uses the list long after this function has
        // returned. It holds the same names that Read looks up, so a new setting has to be added
        // in both places.
        static const std::vector<std::string> kFields = {"duration",
                                                         "looping",
                                                         "playOnEnable",
                                                         "startLifetime",
                                                         "startSpeed",
                                                         "startSize",
                                                         "startRotation",
                                                         "angularVelocity",
                                                         "startColor",
                                                         "gravityModifier",
                                                         "drag",
                                                         "emissionRate",
                                                         "bursts",
                                                         "maxParticles",
                                                         "shape",
                                                         "sizeOverLife",
                                                         "colorOverLife",
                                                         "simulationSpace",
                                                         "stopAction",
                                                         "useUnscaledTime",
                                                         "scaleWithTransform",
                                                         "sprite"};
        Assets::RegisterComponent<ParticleSystem>(
            "ParticleSystem", [](ParticleSystem& system, JsonReader& reader) {
                // Field names are checked first, before Read changes anything on the system.
                UiComponentTypes::CheckFields(reader, kFields, "ParticleSystem");
                Read(system, reader);
            });
        return true;
    }();
    (void)once;
}

}  // namespace Engine
