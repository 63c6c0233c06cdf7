/*
 * Keeps the parent-child tree and computes world placement from local values on demand. Setters
 * store local position, rotation or scale and call MarkDirty, which flags the transform and its
 * descendants; the world getters go through UpdateWorld, which rebuilds the cached matrix,
 * rotation and scale from the parent chain. World setters convert into the parent's space and use
 * the local ones. A transform is listed either in its parent's children or, as a root, in its
 * scene, and the linking code must keep the two in step.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/Runtime.h"
#include "engine/log/Log.h"
#include "engine/scene/Scene.h"

namespace Engine {

namespace {

// Result lies in [0, 360): 725 gives 5, and -90 gives 270.
float WrapDegrees(float degrees) {
    float d = std::fmod(degrees, 360.0f);
    if (d < 0) d += 360.0f;
    // fmod can leave 360 after rounding tiny negatives.
    if (d >= 360.0f) d -= 360.0f;
    return d;
}

// A component whose divisor is nearly zero becomes 0 instead of infinity, so a parent flattened on
// one axis leaves the child's local scale at 0 there.
glm::vec3 SafeDivide(const glm::vec3& a, const glm::vec3& b) {
    auto div = [](float x, float y) { return std::abs(y) < 1e-12f ? 0.0f : x / y; };
    return {div(a.x, b.x), div(a.y, b.y), div(a.z, b.z)};
}

}  // namespace

Transform::~Transform() {
    // Children are deleted before their parent, so only the link up remains to undo.
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    }
}

// Read from right to left: the turn about z comes first, then x, then y. QuatToEuler takes apart
// this same order, so the two must change together.
glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    glm::vec3 r = glm::radians(degrees);
    glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return qy * qx * qz;
}

// Since asin covers only -90 to 90, the angles may differ from those set while giving the same
// rotation: (120, 0, 0) comes back as (60, 180, 180).
glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    // M = Ry * Rx * Rz; m(row, col) with glm's column-major storage m[col][row].
    glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    auto at = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the value just past 1, where asin would return NaN.
    float sx = std::clamp(-at(1, 2), -1.0f, 1.0f);
    float x = std::asin(sx);
    float y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(at(0, 2), at(2, 2));
        z = std::atan2(at(1, 0), at(1, 1));
    } else {
        // Gimbal lock: fold z into y.
        y = std::atan2(-at(2, 0), at(0, 0));
        z = 0;
    }
    glm::vec3 d = glm::degrees(glm::vec3(x, y, z));
    return {WrapDegrees(d.x), WrapDegrees(d.y), WrapDegrees(d.z)};
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= ChildCount()) return nullptr;
    return m_children[static_cast<std::size_t>(index)];
}

int Transform::GetSiblingIndex() const {
    const std::vector<Transform*>* list = nullptr;
    if (m_parent) {
        list = &m_parent->m_children;
    } else {
        const auto& roots = GetGameObject().GetScene().RootObjects();
        auto it = std::find(roots.begin(), roots.end(), &GetGameObject());
        return it == roots.end() ? 0 : static_cast<int>(it - roots.begin());
    }
    auto it = std::find(list->begin(), list->end(), this);
    return it == list->end() ? 0 : static_cast<int>(it - list->begin());
}

void Transform::SetSiblingIndex(int index) {
    auto move = [index](auto& list, auto* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it == list.end()) return;
        list.erase(it);
        // Clamped after the removal, so index is the final position: moving A to 2 in A, B, C
        // gives B, C, A, and larger values also mean the end.
        int clamped = std::clamp(index, 0, static_cast<int>(list.size()));
        list.insert(list.begin() + clamped, item);
    };
    if (m_parent) {
        move(m_parent->m_children, this);
    } else {
        move(GetGameObject().GetScene().m_roots, &GetGameObject());
    }
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(1 << 30);
}

// Follows the names one level at a time and takes the first matching child without going back: if
// the first "a" has no "b", "a/b" gives null even when a second "a" has one. An empty path gives
// null. Inactive objects are found too.
Transform* Transform::Find(std::string_view path) const {
    const Transform* current = this;
    while (!path.empty() && current) {
        std::size_t slash = path.find('/');
        std::string_view name = path.substr(0, slash);
        const Transform* next = nullptr;
        for (Transform* child : current->m_children) {
            if (child->GetGameObject().Name() == name) {
                next = child;
                break;
            }
        }
        current = next;
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return const_cast<Transform*>(current == this ? nullptr : current);
}

// A transform counts as its own child here, which lets SetParent refuse itself as parent with the
// same test.
bool Transform::IsChildOf(const Transform& ancestor) const {
    for (const Transform* t = this; t; t = t->m_parent) {
        if (t == &ancestor) return true;
    }
    return false;
}

Transform& Transform::Root() {
    Transform* t = this;
    while (t->m_parent) t = t->m_parent;
    return *t;
}

void Transform::SetSceneRecursive(Scene* scene) {
    GetGameObject().m_scene = scene;
    for (Transform* child : m_children) child->SetSceneRecursive(scene);
}

// Leaves the object in no list while m_scene stays set. The caller has to link it again or delete
// it.
void Transform::DetachFromParent() {
    GameObject& go = GetGameObject();
    if (m_parent) {
        auto& siblings = m_parent->m_children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
        m_parent = nullptr;
    } else if (go.m_scene) {
        auto& roots = go.m_scene->m_roots;
        roots.erase(std::remove(roots.begin(), roots.end(), &go), roots.end());
    }
}

void Transform::SetParent(Transform* parent, bool worldPositionStays) {
    if (parent == m_parent) return;
    if (parent && parent->IsChildOf(*this)) {
        Log::Error("Transform::SetParent: '" + GetGameObject().Name() +
                   "' cannot become a child of its own descendant");
        return;
    }
    glm::vec3 worldPos{}, worldScale{};
    glm::quat worldRot{};
    // Read before the link changes, because these getters may still have to walk up through the
    // old parent.
    if (worldPositionStays) {
        worldPos = Position();
        worldRot = Rotation();
        worldScale = LossyScale();
    }
    GameObject& go = GetGameObject();
    DetachFromParent();
    m_parent = parent;
    if (parent) {
        parent->m_children.push_back(this);
        SetSceneRecursive(parent->GetGameObject().m_scene);
    } else if (go.m_scene) {
        go.m_scene->m_roots.push_back(&go);
    }
    if (worldPositionStays) {
        if (parent) {
            // Under an unrotated parent at x 10 with scale 2, a child at world x 14 and world
            // scale 1 gets local x 2 and local scale 0.5.
            m_localPosition = glm::vec3(parent->WorldToLocalMatrix() * glm::vec4(worldPos, 1.0f));
            m_localRotation = glm::normalize(glm::inverse(parent->Rotation()) * worldRot);
            m_localScale = SafeDivide(worldScale, parent->LossyScale());
        } else {
            m_localPosition = worldPos;
            m_localRotation = worldRot;
            m_localScale = worldScale;
        }
    }
    // Needed even when the local values stayed the same: the world values now depend on another
    // parent, and a clean child under a dirty parent would break MarkDirty's early exit.
    MarkDirty();
    // The new parent may be active where the old one was not, or the reverse. Called last because
    // it can run hooks, which should find the move complete.
    GetRuntime().OnActiveChanged(go);
}

void Transform::SetLocalPosition(const glm::vec3& p) {
    m_localPosition = p;
    MarkDirty();
}

void Transform::SetLocalRotation(const glm::quat& q) {
    // UpdateWorld turns this straight into a matrix, which is a pure rotation only for a unit
    // quaternion.
    m_localRotation = glm::normalize(q);
    MarkDirty();
}

glm::vec3 Transform::LocalEulerAngles() const {
    return QuatToEuler(m_localRotation);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    SetLocalRotation(EulerToQuat(degrees));
}

void Transform::SetLocalScale(const glm::vec3& s) {
    m_localScale = s;
    MarkDirty();
}

// Several changes between two reads cost one walk down the tree, as the later calls stop at the
// flag.
void Transform::MarkDirty() {
    if (m_dirty) {
        // Descendants of a dirty transform are already dirty.
        return;
    }
    m_dirty = true;
    // A clean transform has clean ancestors, so every change below a cache's last read flips
    // some transform it reads from clean to dirty, here.
    ++s_worldChanges;
    for (Transform* child : m_children) child->MarkDirty();
}

void Transform::UpdateWorld() const {
    if (!m_dirty) return;
    // translate * rotate * scale, written straight into the columns: the rotation's columns scaled
    // by the scale, the position last. A tilting level recomputes every matrix each frame, and the
    // two general 4x4 products this replaces were most of that.
    const glm::mat3 r = glm::mat3_cast(m_localRotation);
    const glm::vec4 local0(r[0] * m_localScale.x, 0.0f);
    const glm::vec4 local1(r[1] * m_localScale.y, 0.0f);
    const glm::vec4 local2(r[2] * m_localScale.z, 0.0f);
    if (m_parent) {
        // Refreshes only the chain of ancestors; siblings and children stay dirty until they are
        // read.
        m_parent->UpdateWorld();
        const glm::mat4& p = m_parent->m_localToWorld;
        // The local matrix's bottom row is (0, 0, 0, 1), so each column needs only three or four
        // of the parent's columns.
        const auto apply = [&p](const glm::vec4& c) { return p[0] * c.x + p[1] * c.y + p[2] * c.z; };
        m_localToWorld[0] = apply(local0);
        m_localToWorld[1] = apply(local1);
        m_localToWorld[2] = apply(local2);
        // The position has w = 1, so the parent's translation p[3] is added: local x 3 under an
        // unrotated parent at x 10 with scale 2 gives 3 * 2 + 10 = 16.
        m_localToWorld[3] =
            p[0] * m_localPosition.x + p[1] * m_localPosition.y + p[2] * m_localPosition.z + p[3];
        m_worldRotation = glm::normalize(m_parent->m_worldRotation * m_localRotation);
        // A product per axis, which ignores the shear that a rotated child gets under an unevenly
        // scaled parent.
        m_lossyScale = m_parent->m_lossyScale * m_localScale;
    } else {
        m_localToWorld[0] = local0;
        m_localToWorld[1] = local1;
        m_localToWorld[2] = local2;
        m_localToWorld[3] = glm::vec4(m_localPosition, 1.0f);
        m_worldRotation = m_localRotation;
        m_lossyScale = m_localScale;
    }
    m_dirty = false;
}

const glm::mat4& Transform::LocalToWorldMatrix() const {
    UpdateWorld();
    return m_localToWorld;
}

// Inverted anew on each call, so keep the result when converting many points.
glm::mat4 Transform::WorldToLocalMatrix() const {
    return glm::inverse(LocalToWorldMatrix());
}

glm::vec3 Transform::Position() const {
    return glm::vec3(LocalToWorldMatrix()[3]);
}

void Transform::SetPosition(const glm::vec3& p) {
    if (m_parent) {
        SetLocalPosition(glm::vec3(m_parent->WorldToLocalMatrix() * glm::vec4(p, 1.0f)));
    } else {
        SetLocalPosition(p);
    }
}

glm::quat Transform::Rotation() const {
    UpdateWorld();
    return m_worldRotation;
}

void Transform::SetRotation(const glm::quat& q) {
    if (m_parent) {
        SetLocalRotation(glm::inverse(m_parent->Rotation()) * q);
    } else {
        SetLocalRotation(q);
    }
}

glm::vec3 Transform::EulerAngles() const {
    return QuatToEuler(Rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::LossyScale() const {
    UpdateWorld();
    return m_lossyScale;
}

glm::vec3 Transform::Right() const {
    return Rotation() * glm::vec3(1, 0, 0);
}
glm::vec3 Transform::Up() const {
    return Rotation() * glm::vec3(0, 1, 0);
}
glm::vec3 Transform::Forward() const {
    return Rotation() * glm::vec3(0, 0, 1);
}

// For an unrotated object at (5, 0, 0) with scale 2, (1, 0, 0) becomes (7, 0, 0) as a point, (1,
// 0, 0) as a direction and (2, 0, 0) as a vector, whose w of 0 drops the translation.
glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(p, 1.0f));
}
glm::vec3 Transform::TransformDirection(const glm::vec3& d) const {
    return Rotation() * d;
}
glm::vec3 Transform::InverseTransformDirection(const glm::vec3& d) const {
    return glm::inverse(Rotation()) * d;
}
glm::vec3 Transform::TransformVector(const glm::vec3& v) const {
    return glm::vec3(LocalToWorldMatrix() * glm::vec4(v, 0.0f));
}
glm::vec3 Transform::InverseTransformVector(const glm::vec3& v) const {
    return glm::vec3(WorldToLocalMatrix() * glm::vec4(v, 0.0f));
}

}  // namespace Engine
