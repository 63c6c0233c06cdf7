/*
 * Turns the registered mesh renderers, the main camera and the active light into one frame of
 * instanced batches, then passes that frame to a backend. Registration keeps a flat list in which
 * each renderer knows its own index; a gather copies sort keys from it, orders them starting from
 * last frame's order, and cuts the sorted run into batches. Backdrop, above-UI and externally
 * sourced batches join the same frame, whose storage is reused from gather to gather. Since later
 * steps rely on the batch counts and the order left by earlier ones, the sequence inside the
 * gather matters.
 */
#include "engine/render/RenderSystem.h"

#include <algorithm>
#include <chrono>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFactory.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"

namespace Engine {

namespace {

// A batch without a material counts as queue 0, so sorting never dereferences null.
int QueueOf(const DrawBatch& b) {
    return b.material ? b.material->RenderQueue() : 0;
}

// Insertion sort: stable, allocation-free, and linear when the sources kept the order.
void SortByQueue(std::vector<DrawBatch>& list, std::size_t count) {
    // Only a strictly greater queue is passed, which is what makes the sort stable: with queues 1,
    // 3, 1 the last batch swaps past the 3 and stops behind the first 1. Entries at or beyond
    // count are leftovers from earlier frames and stay where they are.
    for (std::size_t i = 1; i < count; ++i) {
        for (std::size_t j = i; j > 0 && QueueOf(list[j - 1]) > QueueOf(list[j]); --j) {
            std::swap(list[j - 1], list[j]);
        }
    }
}

}  // namespace

RenderSystem::RenderSystem(Runtime& runtime)
    : m_runtime(runtime), m_backend(std::make_unique<HeadlessRenderBackend>()) {
    // The callback captures this, so the destructor has to remove the hook.
    m_hook = runtime.AddPhaseHook(
        FramePhase::Late,
        [this] {
            if (m_attached) RenderNow();
        },
        kHookOrder);
}

RenderSystem::~RenderSystem() {
    // An index of -1 means unregistered. Renderers that outlive this system must not keep an index
    // into its list, or a later Add would return early.
    for (MeshRenderer* r : m_renderers) r->m_registryIndex = static_cast<std::size_t>(-1);
    m_runtime.RemovePhaseHook(m_hook);
}

void RenderSystem::SetBackend(std::unique_ptr<RenderBackend> backend) {
    // A null argument falls back to the counting backend, so m_backend is never null and RenderNow
    // can call it unchecked.
    m_backend = backend ? std::move(backend) : std::make_unique<HeadlessRenderBackend>();
    m_attached = true;
}

int RenderSystem::AddBatchSource(std::function<void(RenderFrame&)> source) {
    // Ids count up from 1 and are not handed out again after a removal, so an old id cannot remove
    // a newer source.
    const int id = m_nextSourceId++;
    m_sources.push_back({id, std::move(source)});
    return id;
}

void RenderSystem::RemoveBatchSource(int id) {
    std::erase_if(m_sources, [id](const BatchSource& s) { return s.id == id; });
}

void RenderSystem::Add(MeshRenderer& renderer) {
    if (renderer.m_registryIndex != static_cast<std::size_t>(-1)) return;
    renderer.m_registryIndex = m_renderers.size();
    m_renderers.push_back(&renderer);
}

void RenderSystem::Remove(MeshRenderer& renderer) {
    std::size_t i = renderer.m_registryIndex;
    // The last test makes sure the slot really holds this renderer, so an index that belongs to
    // another list removes nothing here.
    if (i == static_cast<std::size_t>(-1) || i >= m_renderers.size() || m_renderers[i] != &renderer) return;
    // Constant-time removal: the last renderer fills the gap. Removing index 1 of 4 moves the one
    // at 3 to 1. If the renderer is itself the last, the next line rewrites its own index, so the
    // reset to -1 has to come after that.
    m_renderers[i] = m_renderers.back();
    m_renderers[i]->m_registryIndex = i;
    m_renderers.pop_back();
    renderer.m_registryIndex = static_cast<std::size_t>(-1);
}

void RenderSystem::Gather() {
    RenderFrame& f = m_frame;
    Screen& screen = m_runtime.Module<Screen>();
    f.width = screen.Width();
    f.height = screen.Height();
    f.hasCamera = false;
    // Without a main camera the view, projection and clear colour keep the values of an earlier
    // gather; hasCamera is what tells the backend.
    if (Camera* cam = Camera::Main()) {
        f.hasCamera = true;
        f.view = cam->ViewMatrix();
        f.projection = cam->ProjectionMatrix();
        f.cameraPosition = cam->GetTransform().Position();
        f.clearColor = cam->BackgroundColor();
    }
    if (Light* light = m_light.Get(); light && light->IsActiveAndEnabled()) {
        f.lightDirection = light->GetTransform().Forward();
        f.lightColor = light->Color();
        f.lightIntensity = light->Intensity();
        f.ambientColor = light->AmbientColor();
    }

    m_items.clear();
    m_aboveUi.clear();
    for (MeshRenderer* r : m_renderers) {
        // Everything below dereferences both pointers, so a renderer lacking either is left out of
        // the frame.
        if (!r->m_mesh || !r->m_sharedMaterial) continue;
        if (r->m_aboveUi) {
            m_aboveUi.push_back(r);
            continue;
        }
        const glm::mat4& m = r->GetTransform().LocalToWorldMatrix();
        const Material* mat = r->m_sharedMaterial.get();
        // A negative determinant of the upper 3x3 marks a mirrored matrix: scale (-1, 1, 1) gives
        // -1 and is mirrored, (-1, -1, 1) gives 1 and is not. A zero scale counts as unmirrored.
        m_items.push_back({r->m_mesh.get(), mat, r->m_mesh->Id(), mat->Id(),
                           glm::determinant(glm::mat3(m)) < 0, mat->Transparent(), mat->RenderQueue(), r,
                           &m});
    }
    auto less = [](const Item& a, const Item& b) {
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.materialId != b.materialId) return a.materialId < b.materialId;
        if (a.meshId != b.meshId) return a.meshId < b.meshId;
        if (a.mirrored != b.mirrored) return !a.mirrored;
        // Keeps the order stable from frame to frame for equal keys.
        return a.renderer->m_registryIndex < b.renderer->m_registryIndex;
    };
    // The order is total (no two renderers share a registry index), so there is exactly one sorted
    // order. From one frame to the next it rarely changes: lay the items out in last frame's order
    // and sort only if that is no longer sorted.
    const std::size_t itemCount = m_items.size();
    auto lessAt = [&](std::uint32_t a, std::uint32_t b) { return less(m_items[a], m_items[b]); };
    // With an unchanged count, m_order is still a permutation of all item indices, even if some
    // renderers were exchanged for others, so it is a valid starting point.
    if (m_order.size() == itemCount) {
        if (!std::is_sorted(m_order.begin(), m_order.end(), lessAt)) {
            // A few renderers changed place (a bubble popped and turned mirrored): insertion sort
            // from last frame's order costs one move per place they travel. Past a budget it is no
            // such case, and the full sort takes over from wherever this stopped.
            std::size_t budget = 8 * itemCount + 64;
            // Up to 22 items the budget cannot run out: 22 items need at most 231 moves and have 8
            // * 22 + 64 = 240.
            for (std::size_t i = 1; i < itemCount && budget > 0; ++i) {
                const std::uint32_t moving = m_order[i];
                std::size_t j = i;
                for (; j > 0 && budget > 0 && lessAt(moving, m_order[j - 1]); --j, --budget)
                    m_order[j] = m_order[j - 1];
                // Written even when the budget ends the inner loop early. Otherwise one index
                // would be lost and another doubled, and the full sort would start from a broken
                // permutation.
                m_order[j] = moving;
            }
            if (budget == 0) std::sort(m_order.begin(), m_order.end(), lessAt);
        }
    } else {
        m_order.resize(itemCount);
        for (std::size_t i = 0; i < itemCount; ++i) m_order[i] = static_cast<std::uint32_t>(i);
        std::sort(m_order.begin(), m_order.end(), lessAt);
    }

    // Resets the counts only; the batches stay in their lists for reuse. This has to precede every
    // step that adds a batch, the backdrop included.
    f.opaqueCount = f.transparentCount = f.uiCount = f.aboveUiCount = f.backdropCount = 0;
    f.uiView = glm::mat4(1.0f);
    f.uiProjection =
        glm::ortho(0.0f, static_cast<float>(f.width), 0.0f, static_cast<float>(f.height), -1000.0f, 1000.0f);
    f.backdropView = f.uiView;
    f.backdropProjection = f.uiProjection;
    if (const Camera* cam = Camera::Main(); cam && cam->Backdrop()) GatherBackdrop(*cam);
    // Renderers of one mesh and material make one batch per mirror state, side by side in the
    // order. Both batches get room for the whole group, so a bubble turning mirrored moves into
    // storage that already fits it. The group's key leads the draw order's, so its end is a binary
    // search away.
    auto groupBefore = [this](std::uint32_t ia, std::uint32_t ib) {
        // The same leading keys as the draw order, without mirror state and registry index, so
        // both mirror states of a mesh and material compare equal.
        const Item& a = m_items[ia];
        const Item& b = m_items[ib];
        if (a.transparent != b.transparent) return !a.transparent;
        if (a.queue != b.queue) return a.queue < b.queue;
        if (a.materialId != b.materialId) return a.materialId < b.materialId;
        return a.meshId < b.meshId;
    };
    m_groups.clear();
    std::size_t groupEnd = 0;
    const Item* prev = nullptr;
    DrawBatch* batch = nullptr;
    for (std::size_t k = 0; k < itemCount; ++k) {
        const Item& it = m_items[m_order[k]];
        bool same = prev && prev->mesh == it.mesh && prev->material == it.material &&
                    prev->mirrored == it.mirrored && prev->transparent == it.transparent;
        if (!same) {
            // Five items of one mesh and material, three unmirrored then two mirrored: at k = 0
            // groupEnd becomes 5 and one group of size 5 is recorded. At k = 3 a new batch starts,
            // but 3 < 5, so it takes its room of 5 from that same group.
            if (k >= groupEnd) {
                groupEnd = static_cast<std::size_t>(
                    std::upper_bound(m_order.begin() + static_cast<std::ptrdiff_t>(k), m_order.end(),
                                     m_order[k], groupBefore) -
                    m_order.begin());
                // Unmirrored items sort first within a group, so comparing its first and last item
                // is enough to tell whether both states occur.
                const bool bothStates = m_items[m_order[groupEnd - 1]].mirrored != it.mirrored;
                m_groups.push_back({it.transparent, bothStates, groupEnd - k});
            }
            // Adding a batch may reallocate the list, so this pointer holds only until the next
            // one is added; the loop writes only to the newest.
            batch = &f.AddBatch(it.transparent, m_groups.back().size);
            batch->mesh = it.renderer->m_mesh;
            batch->material = it.renderer->m_sharedMaterial;
            batch->mirrored = it.mirrored;
        }
        batch->instances.push_back(*it.matrix);
        batch->uvTransforms.push_back(it.renderer->m_uvTransform);
        prev = &it;
    }
    GatherAboveUi();
    if (!m_sources.empty()) {
        // Only the opaque and transparent passes are sorted afterwards; batches a source adds to
        // other passes keep the order they were added in.
        for (BatchSource& source : m_sources) source.fn(f);
        SortByQueue(f.opaque, f.opaqueCount);
        SortByQueue(f.transparent, f.transparentCount);
    }
    // A group drawn in one mirror state only keeps a spare batch for the other, so the frame its
    // first renderer turns over allocates nothing.
    std::size_t opaqueSpares = 0, transparentSpares = 0;
    // Spares sit just past the batches in use, so this waits until the sources have added theirs
    // and the counts are final.
    for (const Group& g : m_groups) {
        if (!g.bothStates)
            f.KeepSpare(g.transparent, g.size, g.transparent ? transparentSpares : opaqueSpares);
    }
    // Release what unused batches point at, but keep their storage.
    for (std::size_t i = f.opaqueCount; i < f.opaque.size(); ++i)
        f.opaque[i].mesh.reset(), f.opaque[i].material.reset();
    for (std::size_t i = f.transparentCount; i < f.transparent.size(); ++i) {
        f.transparent[i].mesh.reset(), f.transparent[i].material.reset();
    }
    for (std::size_t i = f.uiCount; i < f.ui.size(); ++i) f.ui[i].mesh.reset(), f.ui[i].material.reset();
    for (std::size_t i = f.aboveUiCount; i < f.aboveUi.size(); ++i) {
        f.aboveUi[i].mesh.reset(), f.aboveUi[i].material.reset();
    }
    for (std::size_t i = f.backdropCount; i < f.backdrop.size(); ++i) {
        f.backdrop[i].mesh.reset(), f.backdrop[i].material.reset();
    }
}

void RenderSystem::GatherBackdrop(const Camera& camera) {
    // The caller must have checked that the camera has a backdrop.
    const CameraBackdrop& backdrop = *camera.Backdrop();
    RenderFrame& f = m_frame;
    if (!m_backdropQuad) {
        m_backdropQuad = MeshFactory::Plane({1.0f, 1.0f});
        auto material = std::make_shared<Material>("Unlit", "Backdrop");
        material->SetDoubleSided(true);
        material->SetTexture(Material::kBaseMap, Texture::Solid(255, 255, 255));
        m_backdropMaterial = std::move(material);
    }
    MaterialPtr material = m_backdropMaterial;
    if (backdrop.picture) {
        // The copy is remade only when the picture changes, and the picture is set on the copy so
        // that the shared plain material keeps its white texture.
        if (!m_backdropPictureMaterial || m_backdropPictureMaterial->MainTexture() != backdrop.picture) {
            m_backdropPictureMaterial = m_backdropMaterial->Copy();
            m_backdropPictureMaterial->SetTexture(Material::kBaseMap, backdrop.picture);
        }
        material = m_backdropPictureMaterial;
    } else {
        m_backdropPictureMaterial.reset();
    }
    DrawBatch& batch = f.AddBackdropBatch();
    batch.mesh = m_backdropQuad;
    batch.material = std::move(material);
    const glm::vec2 size(static_cast<float>(f.width), static_cast<float>(f.height));
    // Scales first, then moves to the middle of the screen: at 1080 by 1920 the local point (0.5,
    // 0.5) lands on (1080, 1920) and (-0.5, -0.5) on (0, 0).
    batch.instances.push_back(
        glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(0.5f * size, 0.0f)), glm::vec3(size, 1.0f)));
    batch.uvTransforms.emplace_back(1.0f, 1.0f, 0.0f, 0.0f);
    const std::array<glm::vec4, 4> corners = backdrop.CornerColors();
    batch.cornerColors.assign(corners.begin(), corners.end());
}

void RenderSystem::GatherAboveUi() {
    // Few at a time (the flights in the air): renderers of one mesh and material share a batch,
    // opaque ones first so transparent ones blend over them.
    RenderFrame& f = m_frame;
    for (int pass = 0; pass < 2; ++pass) {
        // The search for a matching batch starts here, so it covers only the batches of the
        // current pass.
        const std::size_t firstOfPass = f.aboveUiCount;
        for (MeshRenderer* r : m_aboveUi) {
            if (r->m_sharedMaterial->Transparent() != (pass == 1)) continue;
            const glm::mat4& m = r->GetTransform().LocalToWorldMatrix();
            const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
            DrawBatch* batch = nullptr;
            // Looked up afresh for each renderer, because adding a batch may move the earlier ones
            // in memory.
            for (std::size_t i = firstOfPass; i < f.aboveUiCount && !batch; ++i) {
                DrawBatch& b = f.aboveUi[i];
                if (b.mesh == r->m_mesh && b.material == r->m_sharedMaterial && b.mirrored == mirrored)
                    batch = &b;
            }
            if (!batch) {
                batch = &f.AddAboveUiBatch();
                batch->mesh = r->m_mesh;
                batch->material = r->m_sharedMaterial;
                batch->mirrored = mirrored;
            }
            batch->instances.push_back(m);
            batch->uvTransforms.push_back(r->m_uvTransform);
        }
    }
}

void RenderSystem::RenderNow() {
    auto start = std::chrono::steady_clock::now();
    Gather();
    // Cleared before rendering because the headless backend adds to the stats it is given; the
    // time is stored last, so that it covers both gathering and the backend's call.
    m_stats = {};
    m_backend->Render(m_frame, m_stats);
    m_stats.cpuMilliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

void HeadlessRenderBackend::Render(const RenderFrame& frame, RenderStats& stats) {
    auto count = [&](const std::vector<DrawBatch>& list, std::size_t n) {
        for (std::size_t i = 0; i < n; ++i) {
            ++stats.drawCalls;
            stats.instances += static_cast<int>(list[i].instances.size());
            // Ten instances of a 200-triangle mesh add one draw call, ten instances and 2000
            // triangles. Each counted batch must have a mesh; stopping at n matters because unused
            // batches have had theirs released.
            stats.triangles += list[i].mesh->TriangleCount() * static_cast<int>(list[i].instances.size());
        }
    };
    count(frame.backdrop, frame.backdropCount);
    count(frame.opaque, frame.opaqueCount);
    count(frame.transparent, frame.transparentCount);
    count(frame.ui, frame.uiCount);
    count(frame.aboveUi, frame.aboveUiCount);
}

}  // namespace Engine
