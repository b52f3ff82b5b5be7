#pragma once
// The pass phrase of the encrypting value transformers: a random text of 20 letters and digits
// made for this installation at first use and kept in a file below the data root that only the
// user can read (Library/StorePassphrase, mode 0600). Nothing secret is in the program.
#include <QString>
#include <optional>

class StorePassphrase {
public:
    static constexpr int kLength = 20;
    static constexpr const char* kFileName = "StorePassphrase";

    // No value when the file can neither be read nor made (the reason in *error).
    static std::optional<QString> passphrase(QString* error = nullptr);
    static QString filePath();

private:
    static std::optional<QString> readFile(const QString& path, QString* error);
    static std::optional<QString> create(const QString& path, QString* error);
};
