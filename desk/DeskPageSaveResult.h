#pragma once
// What a save of a DeskPageSnapshot came to; the desk applies it to its writing surface.
class DeskPageSaveResult {
public:
    // False: the page could not be saved (the user was told; its ink stays dirty or waits in
    // memory for the next save).
    bool saved = true;
    // The snapshot's ink is in the writer's hands (or kept for a retry) and nothing changed on the
    // surface since it was taken: the surface may be marked clean.
    bool clean = false;
};
