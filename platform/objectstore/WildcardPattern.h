#pragma once
// The store's LIKE: `*` stands for any run of characters, `?` for one character, everything else
// for itself. Texts and patterns keep their full length (a NUL is a character like any other),
// which SQLite's own LIKE and GLOB do not: they stop at the first NUL. Characters are code
// points, so `?` matches an emoji whole.
#include <QString>

class WildcardPattern {
public:
    static bool matches(const QString& text, const QString& pattern);
};
