#pragma once

#include <memory>

namespace Engine {

// Shared by an object and every handle to it; cleared when the object is deleted, so a handle can
// tell that its target is gone without ever touching freed memory.
struct LifeToken {
    bool alive = true;
};

// Base of everything that handles can point at: game objects and components.
class Object {
public:
    Object() : m_token(std::make_shared<LifeToken>()) {}
    virtual ~Object() { m_token->alive = false; }
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    const std::shared_ptr<LifeToken>& Token() const { return m_token; }

    // Marked for destruction at the end of this frame (or after a delay); still live until then.
    bool IsDestroying() const { return m_destroying; }

private:
    friend class Runtime;
    std::shared_ptr<LifeToken> m_token;
    bool m_destroying = false;
};

}  // namespace Engine
