#pragma once

#include <typeindex>
#include <typeinfo>

namespace Engine {

// Per-type order of the before-first-frame and frame steps: lower runs first, 0 by default;
// components of equal order run in the order they were added.
class ExecutionOrder {
public:
    template <class T>
    static void Set(int order) {
        Set(std::type_index(typeid(T)), order);
    }
    static void Set(std::type_index type, int order);
    static int Get(std::type_index type);
};

// Declares a type's order at static initialisation: POPFOLD_EXECUTION_ORDER(LevelManager, -100);
#define POPFOLD_EXECUTION_ORDER(Type, Order)                                 \
    namespace {                                                              \
    [[maybe_unused]] const bool kExecutionOrder_##Type = [] {                \
        ::Engine::ExecutionOrder::Set(std::type_index(typeid(Type)), Order); \
        return true;                                                         \
    }();                                                                     \
    }

}  // namespace Engine
