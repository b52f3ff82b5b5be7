#pragma once
// Which way a popover's arrow may point (bits, combined) and which way it does point. Up means
// the arrow points up at the anchor: the popover lies below it.
enum PopoverArrowDirection : int {
    PopoverArrowDirectionUp = 1 << 0,
    PopoverArrowDirectionDown = 1 << 1,
    PopoverArrowDirectionLeft = 1 << 2,
    PopoverArrowDirectionRight = 1 << 3,
    PopoverArrowDirectionAny = PopoverArrowDirectionUp | PopoverArrowDirectionDown | PopoverArrowDirectionLeft
        | PopoverArrowDirectionRight,
    // Not shown, or shown without an arrow.
    PopoverArrowDirectionUnknown = 0x7FFFFFFF,
};
