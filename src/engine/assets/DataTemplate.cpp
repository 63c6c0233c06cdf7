/*
 * Turns a template's JSON into a Template that can build its object tree again and again. FromJson
 * checks the document and reads it recursively into a Tree of plain nodes, trying out each
 * component's fields on a throwaway component so that mistakes show up at load. The Template's
 * builder then walks that tree, creating objects, setting transforms and reading the stored fields
 * into real components. The tree is shared and read-only after loading, and it does not need the
 * source document.
 */
#include "engine/assets/DataTemplate.h"

#include <array>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/AssetRegistry.h"
#include "engine/assets/JsonReader.h"
#include "engine/core/Component.h"
#include "engine/core/Runtime.h"
#include "engine/core/Transform.h"
#include "engine/log/Log.h"

namespace Engine {

namespace {

// Keep this list in step with the fields ReadNode reads and with the message in CheckKeys; a key
// missing here makes the whole template fail.
constexpr std::array kNodeKeys = {"name",  "active",     "position", "rotation",
                                  "scale", "components", "children"};
constexpr const char* kDefaultChildName = "GameObject";

// Holds what is needed to make the component at every build. The shared type entry stays usable if
// its name is registered again, and fields is a copy of the component's JSON, so the document can
// be freed.
struct ComponentNode {
    std::shared_ptr<const ComponentTypeInfo> type;
    bool enabled = true;
    nlohmann::json fields;
    std::string location;
};

struct Node {
    std::string name;
    bool active = true;
    glm::vec3 position{0.0f};
    // GLM's constructor takes w first, so this is the identity rotation.
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
    std::vector<ComponentNode> components;
    std::vector<Node> children;
};

struct Tree {
    std::string file;
    Node root;
};

void CheckKeys(const JsonReader& node, bool isRoot) {
    for (const std::string& key : node.Keys()) {
        // Only the root carries "type", which marks the file as a template; on a child node it
        // counts as an unknown field.
        if (isRoot && key == "type") continue;
        bool known = false;
        for (const char* k : kNodeKeys) known = known || key == k;
        if (!known) {
            node.Field(key).Error(
                "unknown field; a node has name, active, position, rotation, scale, components and children");
        }
    }
}

ComponentNode ReadComponent(const JsonReader& reader) {
    ComponentNode out;
    const JsonReader typeField = reader.Field("type");
    const std::string typeName = typeField.String();
    out.type = AssetRegistry::FindComponentType(typeName);
    if (!out.type) typeField.Error("unknown component type \"" + typeName + "\"");
    out.enabled = reader.Get<bool>("enabled", true);
    // Copies the whole component object, "type" and "enabled" included, so the component's reader
    // sees those keys too. The location is kept beside it because the copy no longer knows its
    // place in the file.
    out.fields = reader.Json();
    out.location = reader.Location();
    // Read once now so a bad field fails the load, not some later instancing.
    JsonReader fields(out.fields, reader.File(), out.location);
    std::unique_ptr<Component> loose = out.type->createLoose();
    out.type->read(*loose, fields);
    return out;
}

Node ReadNode(const JsonReader& reader, std::string defaultName, bool isRoot) {
    reader.Keys();  // fails unless it is an object
    CheckKeys(reader, isRoot);
    Node node;
    // The fallback differs by level: the root gets the last part of its path, a child gets
    // kDefaultChildName.
    node.name = reader.Get<std::string>("name", std::move(defaultName));
    node.active = reader.Get<bool>("active", true);
    node.position = reader.Get<glm::vec3>("position", glm::vec3(0.0f));
    node.rotation = Transform::EulerToQuat(reader.Get<glm::vec3>("rotation", glm::vec3(0.0f)));
    node.scale = reader.Get<glm::vec3>("scale", glm::vec3(1.0f));
    // A missing list leaves the node with no components, and the same goes for children below.
    if (auto components = reader.Optional("components")) {
        for (JsonReader c : components->Array()) node.components.push_back(ReadComponent(c));
    }
    if (auto children = reader.Optional("children")) {
        for (JsonReader c : children->Array()) node.children.push_back(ReadNode(c, kDefaultChildName, false));
    }
    return node;
}

// Builds parents before children, because each child is created under its parent's transform.
// Components are added in file order, after the node's own transform is set.
GameObject& BuildNode(Runtime& runtime, const std::string& file, const Node& node, Transform* parent) {
    GameObject& object = runtime.CreateGameObject(node.name, parent);
    // Before any component, so an inactive node's components are never created active.
    if (!node.active) object.SetActive(false);
    Transform& transform = object.GetTransform();
    transform.SetLocalPosition(node.position);
    transform.SetLocalRotation(node.rotation);
    transform.SetLocalScale(node.scale);
    for (const ComponentNode& c : node.components) {
        Component& component = c.type->add(object);
        // A failure here is logged and the build goes on: the component stays on the object with
        // whatever its reader had set by then.
        try {
            JsonReader fields(c.fields, file, c.location);
            c.type->read(component, fields);
        } catch (const AssetError& e) {
            // Checked at load, so only a reader that depends on more than its JSON gets here.
            Log::Error(e.what());
        }
        if (!c.enabled) component.SetEnabled(false);
    }
    // The recursion passes this node's transform as the parent; only the root gets the null parent
    // from FromJson.
    for (const Node& child : node.children) BuildNode(runtime, file, child, &transform);
    return object;
}

// "Prefabs/Effects/Confetti" gives "Confetti"; a path without a slash is returned whole.
std::string LastSegment(const std::string& path) {
    auto slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

Template DataTemplate::FromJson(const nlohmann::json& document, const std::string& file,
                                const std::string& path) {
    JsonReader root(document, file);
    const JsonReader type = root.Field("type");
    if (type.String() != "Template") type.Fail("\"Template\"");
    auto tree = std::make_shared<Tree>();
    tree->file = file;
    tree->root = ReadNode(root, LastSegment(path), true);
    std::shared_ptr<const Tree> shared = std::move(tree);
    // The lambda captures the shared pointer, so the tree lives as long as the builder does, and
    // copies of the builder share one tree.
    return Template(path, [shared](Runtime& runtime) -> GameObject& {
        // Fields are in place before any OnCreated, even when built outside Instantiate.
        Runtime::LifecycleBatch batch(runtime);
        return BuildNode(runtime, shared->file, shared->root, nullptr);
    });
}

}  // namespace Engine
