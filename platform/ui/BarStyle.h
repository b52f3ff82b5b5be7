#pragma once
// The look of toolbars and navigation bars; the platform's numbers.
enum class BarStyle { Default = 0, Black = 1, BlackTranslucent = 2 };
