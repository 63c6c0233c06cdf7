#pragma once

#include <functional>
#include <string>
#include <utility>

namespace Engine {

class GameObject;
class Runtime;

// Something that yields a fresh object tree each time it is instanced: a C++ builder or a data
// file read by the asset loader. The builder creates an unparented root at its authored placement.
class Template {
public:
    using Builder = std::function<GameObject&(Runtime&)>;

    Template(std::string path, Builder builder) : m_path(std::move(path)), m_builder(std::move(builder)) {}

    const std::string& Path() const { return m_path; }
    GameObject& Build(Runtime& runtime) const { return m_builder(runtime); }

private:
    std::string m_path;
    Builder m_builder;
};

}  // namespace Engine
