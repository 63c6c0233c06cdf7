#pragma once

#include <memory>
#include <stdexcept>
#include <string>

#include "engine/core/Object.h"

namespace Engine {

// Thrown when code dereferences a handle whose object has been destroyed.
class MissingObjectError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// A weak reference to an engine object. Reads as none once the object is deleted; dereferencing
// it then throws MissingObjectError instead of touching freed memory.
template <class T>
class Handle {
public:
    Handle() = default;
    Handle(std::nullptr_t) {}
    Handle(T* object) : m_object(object) {
        if (object) m_token = object->Token();
    }
    Handle(T& object) : Handle(&object) {}
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Handle(const Handle<U>& other) : m_token(other.TokenPtr()), m_object(other.Get()) {}

    T* Get() const { return (m_token && m_token->alive) ? m_object : nullptr; }
    explicit operator bool() const { return Get() != nullptr; }

    T& operator*() const { return Checked(); }
    T* operator->() const { return &Checked(); }

    void Reset() {
        m_token.reset();
        m_object = nullptr;
    }

    // Two handles are equal when they name the same object, or are both none.
    bool operator==(const Handle& other) const { return Get() == other.Get(); }
    bool operator==(const T* other) const { return Get() == other; }

    const std::shared_ptr<LifeToken>& TokenPtr() const { return m_token; }

private:
    T& Checked() const {
        T* p = Get();
        if (!p) throw MissingObjectError("the object this handle refers to has been destroyed");
        return *p;
    }

    std::shared_ptr<LifeToken> m_token;
    T* m_object = nullptr;
};

// Dynamic cast across handles: none when the object is gone or is not a U.
template <class U, class T>
Handle<U> HandleCast(const Handle<T>& h) {
    return Handle<U>(dynamic_cast<U*>(h.Get()));
}

}  // namespace Engine
