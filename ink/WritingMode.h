#pragma once
// What the writing surface's touches do. Values are the surface's own codes; a value outside
// these is kept as given but draws like the last valid one.
#include <cstdint>

enum class WritingMode : int32_t {
    Pen = 0,
    Highlighter = 1,
    Eraser = 2,
    Text = 3,
};
