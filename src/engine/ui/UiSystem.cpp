/*
 * Lays out the root canvases and turns them into instanced quad batches for the render system,
 * which calls AppendBatches through a source registered in the constructor. Each frame the
 * canvases are sorted, their rectangles resolved from parent to child, and then every object tree
 * is walked in draw order. The Emit state passed down that walk holds the open batch, so
 * neighbouring quads with the same material share it without changing the order. Drawing relies on
 * the rectangles stored by the layout step, so UpdateCanvases must come first.
 */
#include "engine/ui/UiSystem.h"

#include <array>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/particles/ParticleRenderer.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/RenderSystem.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"

namespace Engine {

namespace {

// Counted in frames of AppendBatches, not in time.
constexpr std::uint64_t kMaterialKeepFrames = 120;

// Visits the components of `object` that are a T, without building a list.
template <class T, class F>
void ForEach(const GameObject& object, F&& fn) {
    for (const auto& c : object.Components()) {
        if (auto* t = dynamic_cast<T*>(c.get())) fn(*t);
    }
}

}  // namespace

// State of one AppendBatches call. `batch`, `material` and `mirrored` describe the open batch and
// must change together; they carry over from object to object and canvas to canvas, while the
// matrices are set anew for each canvas.
struct UiSystem::Emit {
    RenderFrame& frame;
    DrawBatch* batch = nullptr;
    const Material* material = nullptr;
    bool mirrored = false;
    // The canvas being drawn: from its world into the pass's, and its own pixel mapping.
    glm::mat4 toPass{1.0f};
    glm::mat4 canvasToWorld{1.0f};
    glm::mat4 worldToCanvas{1.0f};
    // Screen pixels per canvas unit, used to convert to pixels and back when snapping.
    float scale = 1.0f;
    glm::vec2 screenCenter{0.0f};
};

// Mixes the two addresses unevenly, so swapping base and texture generally gives another hash.
std::size_t UiSystem::MaterialKeyHash::operator()(const MaterialKey& k) const {
    const std::size_t a = std::hash<const void*>()(k.base);
    const std::size_t b = std::hash<const void*>()(k.texture);
    return a ^ (b + 0x9e3779b97f4a7c15ull + (a << 6) + (a >> 2));
}

// The white texture lets a graphic without a texture show its plain vertex colours. The batch
// source is added last, when the quad and default material it draws with exist.
UiSystem::UiSystem(Runtime& runtime)
    : m_runtime(runtime), m_quad(MeshFactory::Plane({1.0f, 1.0f})), m_white(Texture::Solid(255, 255, 255)) {
    auto material = std::make_shared<Material>("Unlit", "UI");
    material->SetTransparent(true);
    material->SetDoubleSided(true);
    material->SetTexture(Material::kBaseMap, m_white);
    m_defaultMaterial = std::move(material);
    m_source = runtime.Module<RenderSystem>().AddBatchSource([this](RenderFrame& f) { AppendBatches(f); });
}

// The source captures `this`, so it must be removed before this object goes; the render system may
// already be gone, hence the null check.
UiSystem::~UiSystem() {
    if (auto* rs = m_runtime.FindModule<RenderSystem>()) rs->RemoveBatchSource(m_source);
}

// Adding a canvas twice has no effect, so it keeps its first place, which decides ties in sorting
// order.
void UiSystem::Add(Canvas& canvas) {
    for (const auto& h : m_canvases) {
        if (h.Get() == &canvas) return;
    }
    m_canvases.emplace_back(canvas);
}

// Also sweeps out handles whose canvas has been destroyed.
void UiSystem::Remove(Canvas& canvas) {
    std::erase_if(m_canvases, [&](const Handle<Canvas>& h) { return !h || h.Get() == &canvas; });
}

// Rebuilds m_ordered from the live, active root canvases. It holds raw pointers, so it is
// refreshed before each use and not kept across frames.
void UiSystem::SortCanvases() const {
    m_ordered.clear();
    for (const auto& h : m_canvases) {
        Canvas* c = h.Get();
        if (c && c->IsActiveAndEnabled() && c->IsRootCanvas()) m_ordered.push_back(c);
    }
    // Camera canvases first, then by sorting order; insertion sort keeps the enable order for
    // ties and needs no scratch memory.
    const auto before = [](const Canvas* a, const Canvas* b) {
        // Having a camera outranks the sorting order: a camera canvas with order 5 is drawn before
        // an overlay with order 0, and so ends up beneath it.
        const bool ca = a->EffectiveCamera() != nullptr, cb = b->EffectiveCamera() != nullptr;
        if (ca != cb) return ca;
        return a->SortingOrder() < b->SortingOrder();
    };
    for (std::size_t i = 1; i < m_ordered.size(); ++i) {
        for (std::size_t j = i; j > 0 && before(m_ordered[j], m_ordered[j - 1]); --j) {
            std::swap(m_ordered[j - 1], m_ordered[j]);
        }
    }
}

std::vector<Canvas*> UiSystem::Canvases() const {
    SortCanvases();
    return m_ordered;
}

void UiSystem::Canvases(std::vector<Canvas*>& out) const {
    SortCanvases();
    out.assign(m_ordered.begin(), m_ordered.end());
}

// `rect` is the object's own resolved rectangle, or null when it has no RectTransform. Layout
// groups run before the children are resolved, so what they set on the children counts in this
// same pass.
void UiSystem::UpdateSubtree(const GameObject& object, const UiRect* rect) {
    if (rect) {
        ForEach<LayoutGroup>(object, [&](LayoutGroup& group) {
            if (group.Enabled()) group.ApplyLayoutIn(*rect);
        });
    }
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const GameObject& child = t.GetChild(i)->GetGameObject();
        if (!child.ActiveInHierarchy()) continue;
        RectTransform* childRect = child.GetComponent<RectTransform>();
        if (childRect) {
            // Under a parent without a rectangle the child gets an empty one and a false flag
            // telling ResolveWith there is no parent rectangle.
            childRect->ResolveWith(rect ? *rect : UiRect{}, rect != nullptr);
            UpdateSubtree(child, &childRect->m_rect);
        } else {
            UpdateSubtree(child, nullptr);
        }
    }
}

// Placement comes first, then the root's rectangle, then the tree below, since each step builds on
// the one before.
void UiSystem::UpdateCanvases() {
    SortCanvases();
    for (Canvas* canvas : m_ordered) {
        canvas->UpdatePlacement();
        RectTransform& rect = canvas->GetRectTransform();
        rect.ResolveWith({}, false);
        UpdateSubtree(canvas->GetGameObject(), &rect.m_rect);
    }
}

void UiSystem::AppendBatches(RenderFrame& frame) {
    // Advanced before anything is drawn, so materials used in this call are stamped with the
    // current frame.
    ++m_frame;
    UpdateCanvases();
    if (m_ordered.empty()) return;

    // Maps screen pixels to clip space with the origin at the bottom left.
    const glm::mat4 overlay = glm::ortho(0.0f, static_cast<float>(frame.width), 0.0f,
                                         static_cast<float>(frame.height), -1000.0f, 1000.0f);
    Camera* passCamera = nullptr;
    // The whole UI pass has one view and projection, taken from the first canvas with a camera;
    // the other canvases are converted to it below.
    for (Canvas* canvas : m_ordered) {
        if ((passCamera = canvas->EffectiveCamera())) break;
    }
    glm::mat4 fromPass(1.0f);  // clip space back to the pass's world
    if (passCamera) {
        frame.uiView = passCamera->ViewMatrix();
        frame.uiProjection = passCamera->ProjectionMatrix();
        fromPass = glm::inverse(frame.uiProjection * frame.uiView);
    }

    Emit emit{frame};
    emit.screenCenter = glm::vec2(frame.width, frame.height) * 0.5f;
    for (Canvas* canvas : m_ordered) {
        Camera* camera = canvas->EffectiveCamera();
        // Identity suits canvases that share the pass's camera, and also the case of no camera at
        // all, when the frame's UI matrices are left untouched.
        emit.toPass = glm::mat4(1.0f);
        if (passCamera && camera != passCamera) {
            // Same pixels through the pass's projection: into clip space the canvas's own way,
            // then back out through the pass's.
            emit.toPass = fromPass * (camera ? camera->ProjectionMatrix() * camera->ViewMatrix() : overlay);
        }
        emit.canvasToWorld = canvas->GetTransform().LocalToWorldMatrix();
        emit.worldToCanvas = glm::inverse(emit.canvasToWorld);
        emit.scale = canvas->ScaleFactor();
        EmitObject(canvas->GetGameObject(), 1.0f, emit);
    }
    if (m_frame % 60 == 0) TrimMaterials();
}

// Draws an object's graphics, then its particles, then its children in order, so later siblings
// and deeper objects land on top. `alpha` is passed by value, so a group fades its own subtree and
// not its siblings.
void UiSystem::EmitObject(const GameObject& object, float alpha, Emit& emit) {
    ForEach<CanvasGroup>(object, [&](CanvasGroup& group) {
        // A group at 0.5 inside a parent at 0.5 draws at 0.25; one that ignores parent groups
        // draws at 0.5.
        if (group.Enabled()) alpha = group.IgnoreParentGroups() ? group.Alpha() : alpha * group.Alpha();
    });
    ForEach<Graphic>(object, [&](Graphic& graphic) {
        if (!graphic.Enabled() || alpha <= 0.0f) return;
        RectTransform* rect = object.GetComponent<RectTransform>();
        if (!rect) return;
        const UiMesh& mesh = graphic.MeshFor(rect->m_rect);
        if (mesh.quads.empty()) return;
        const glm::mat4& world = graphic.GetTransform().LocalToWorldMatrix();
        const bool snap = graphic.SnapsToPixels();
        const MaterialPtr& base = graphic.MaterialOverride() ? graphic.MaterialOverride() : m_defaultMaterial;
        TexturePtr main = graphic.MainTexture();
        if (!main) main = m_white;
        for (const UiQuad& q : mesh.quads) {
            // Faded copies, since the graphic's mesh is const here and must keep its own colours.
            std::array<glm::vec4, 4> colors;
            bool seen = false;
            for (std::size_t c = 0; c < 4; ++c) {
                colors[c] = q.corners[c].color;
                colors[c].a *= alpha;
                seen = seen || colors[c].a > 0.0f;
            }
            if (!seen) continue;
            // Builds the matrix that stretches the centred unit quad over this one. For corners
            // (10, 20) and (110, 70), across is (100, 0), up is (0, 50) and the centre is (60,
            // 45), so the unit corner (-0.5, -0.5) lands on (10, 20).
            const glm::vec3 origin = q.corners[0].position;
            const glm::vec3 across = q.corners[3].position - origin;
            const glm::vec3 up = q.corners[1].position - origin;
            const glm::mat4 local(glm::vec4(across, 0.0f), glm::vec4(up, 0.0f),
                                  glm::vec4(0.0f, 0.0f, 1.0f, 0.0f),
                                  glm::vec4(origin + 0.5f * (across + up), 1.0f));
            glm::mat4 placed = world * local;
            if (snap) {
                // Puts the quad's corner on a whole screen pixel, so texels meet pixels one to one.
                const glm::vec3 corner(emit.worldToCanvas * placed * glm::vec4(-0.5f, -0.5f, 0.0f, 1.0f));
                const glm::vec2 pixel = emit.screenCenter + glm::vec2(corner) * emit.scale;
                // At a scale of 2, a corner at pixel 100.3 is 0.3 too far, which gives a shift of
                // -0.15 canvas units.
                const glm::vec2 shift = (glm::round(pixel) - pixel) / emit.scale;
                // The zero w keeps the canvas's translation out, so only its rotation and scale
                // act on the shift.
                placed[3] += emit.canvasToWorld * glm::vec4(shift, 0.0f, 0.0f);
            }
            const glm::mat4 instance = emit.toPass * placed;
            const MaterialPtr& material = DrawMaterial(base, q.texture ? q.texture : main);
            // A negative determinant means the transform flips the winding. Double-sided materials
            // have no culled side, so they are never marked and a flip does not split their batch.
            const bool mirrored = !material->DoubleSided() && glm::determinant(glm::mat3(instance)) < 0.0f;
            // Only the open batch is ever extended. Joining an earlier one with the same material
            // would draw this quad beneath whatever came between.
            if (!emit.batch || emit.material != material.get() || emit.mirrored != mirrored) {
                emit.batch = &emit.frame.AddUiBatch();
                emit.batch->mesh = m_quad;
                emit.batch->material = material;
                emit.batch->mirrored = mirrored;
                emit.material = material.get();
                emit.mirrored = mirrored;
            }
            // Stored as scale and offset: UVs from (0.25, 0) to (0.75, 1) become (0.5, 1, 0.25,
            // 0).
            const glm::vec2 uv0 = q.corners[0].uv, uv1 = q.corners[2].uv;
            emit.batch->instances.push_back(instance);
            emit.batch->uvTransforms.emplace_back(uv1 - uv0, uv0);
            // The unit quad's UV corners run in the same order as a UiQuad's corners.
            emit.batch->cornerColors.insert(emit.batch->cornerColors.end(), colors.begin(), colors.end());
        }
    });
    ForEach<ParticleSystem>(object, [&](ParticleSystem& system) {
        if (system.Enabled() && alpha > 0.0f && system.ParticleCount() > 0)
            EmitParticles(system, alpha, emit);
    });
    const Transform& t = object.GetTransform();
    for (int i = 0; i < t.ChildCount(); ++i) {
        const GameObject& child = t.GetChild(i)->GetGameObject();
        if (child.ActiveInHierarchy()) EmitObject(child, alpha, emit);
    }
}

// Each system opens its own batch, as its mesh is the particle renderer's quad and not m_quad.
void UiSystem::EmitParticles(const ParticleSystem& system, float alpha, Emit& emit) {
    const MaterialPtr& material =
        system.GetMaterial() ? system.GetMaterial() : m_runtime.Module<ParticleRenderer>().DefaultMaterial();
    // Quads face the canvas, whatever the particles' object is turned to.
    const glm::vec3 right = glm::normalize(glm::vec3(emit.canvasToWorld[0]));
    // Normalised like the other axes, so the canvas's scale does not enter the quad's size.
    const glm::vec3 up = glm::normalize(glm::vec3(emit.canvasToWorld[1]));
    const glm::vec3 forward = glm::normalize(glm::vec3(emit.canvasToWorld[2]));
    DrawBatch& batch = emit.frame.AddUiBatch();
    batch.mesh = m_runtime.Module<ParticleRenderer>().QuadMesh();
    batch.material = material;
    emit.batch = &batch;
    emit.material = material.get();
    emit.mirrored = false;
    for (const Particle& p : system.Particles()) {
        const float size = system.DrawnSize(p);
        const float a = glm::radians(p.rotation);
        // Turns the quad within the canvas plane: at 90 degrees its first axis becomes `up` and
        // its second `-right`.
        const float c = std::cos(a), sn = std::sin(a);
        const glm::mat4 m(glm::vec4((right * c + up * sn) * size, 0.0f),
                          glm::vec4((up * c - right * sn) * size, 0.0f), glm::vec4(forward, 0.0f),
                          glm::vec4(system.WorldPosition(p), 1.0f));
        batch.instances.push_back(emit.toPass * m);
        batch.uvTransforms.emplace_back(1.0f, 1.0f, 0.0f, 0.0f);
        glm::vec4 color = system.DrawnColor(p);
        color.a *= alpha;
        batch.cornerColors.insert(batch.cornerColors.end(), 4, color);
    }
}

// Gives `base` itself when it already has the texture, otherwise a cached copy per pair of base
// and texture, so equal pairs share one material and can share a batch.
const MaterialPtr& UiSystem::DrawMaterial(const MaterialPtr& base, const TexturePtr& texture) {
    if (base->MainTexture() == texture) return base;
    MaterialEntry& entry = m_materials[MaterialKey{base.get(), texture.get()}];
    // Keys are raw addresses, so a new material may reuse that of a destroyed one; the expired
    // weak reference reveals this and the copy is made afresh.
    if (!entry.material || entry.base.expired()) {
        entry.base = base;
        entry.material = base->Copy();
        entry.material->SetTexture(Material::kBaseMap, texture);
    } else if (entry.material->Color() != base->Color()) {
        // Lets a colour change on the base show in a copy that already exists.
        entry.material->SetColor(base->Color());
    }
    entry.lastUsed = m_frame;
    return entry.material;
}

// Runs on every 60th frame, so removal can lag: an entry last used in frame 100 is due after 220
// and goes at frame 240.
void UiSystem::TrimMaterials() {
    std::erase_if(m_materials, [&](const auto& item) {
        const MaterialEntry& e = item.second;
        return e.base.expired() || e.lastUsed + kMaterialKeepFrames < m_frame;
    });
}

}  // namespace Engine
