#pragma once
// Case and diacritic folding for string comparisons of the store: "Café" and "CAFE" both fold
// to "cafe". The same function runs inside SQLite (registered on each connection) and in C++.
#include <QString>

class TextFolding {
public:
    enum Option { CaseInsensitive = 1, DiacriticInsensitive = 2 };
    static QString fold(const QString& text, int options);
};
