#pragma once
// Plays a short sound of the bundle (a WAV file) and returns at once, through Qt Multimedia where
// the build has it; without it, or without an audio device, nothing is heard and nothing fails.
#include <QString>

class SystemSound {
public:
    // `name` and `type` as the bundle names its resources ("zoom", "wav").
    static void play(const QString& name, const QString& type);
    static bool isAvailable();
};
