#pragma once
// How text that does not fit breaks or is cut; the platform's numbers.
enum class LineBreakMode {
    WordWrap = 0, // break between words; a word longer than the line breaks between characters
    CharacterWrap = 1, // break between any characters
    Clip = 2, // lines break between words; the last line is cut off
    HeadTruncation = 3,
    TailTruncation = 4,
    MiddleTruncation = 5,
};
