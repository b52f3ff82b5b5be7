#pragma once
// The type that travels with every stroke point, from touches, the zoom view and the smart pen.
#include <cstdint>

enum VertexType : int32_t {
    kFirstVertex = 0, // pen down
    kInterimVertex = 1, // pen moved
    kLastVertex = 2, // pen up: the stroke is completed and committed
};
