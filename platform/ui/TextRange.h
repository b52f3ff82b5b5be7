#pragma once
// A range of text in UTF-16 units (QString indices): where it starts and how long it is.
struct TextRange {
    int location = 0;
    int length = 0;

    int end() const { return location + length; }
    bool operator==(const TextRange& other) const = default;
};
