#pragma once

namespace Engine {
class Transform;
}

namespace Quillmont::Core {

class TransformExtensions {
public:
    // Destroys the object of every direct child; they leave at the end of the frame. The children
    // are collected first, so the result does not depend on how destruction changes the list.
    static void Clear(Engine::Transform& transform);
};

}  // namespace Quillmont::Core
