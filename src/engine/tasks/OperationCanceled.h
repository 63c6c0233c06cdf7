#pragma once

#include <exception>

namespace Engine {

// Thrown inside a task whose wait was cancelled through its CancellationToken. A fire-and-forget
// task that ends with it is not an error: cancelling is how screens and objects stop their work.
class OperationCanceled : public std::exception {
public:
    const char* what() const noexcept override { return "the operation was canceled"; }
};

}  // namespace Engine
