#pragma once
// The pass phrase of the encrypting value transformers: a random text of 20 letters and digits
// made for this installation and kept in a file below the data root that only the user can read
// (Library/StorePassphrase, mode 0600). Nothing secret is in the program.
//
// The file is made only for a store that holds no encrypted value yet (prepare()); a missing or
// damaged file is never replaced, since values encrypted with it could then never be read again.
// Until it is restored, the pass phrase is missing: encrypted values read as unreadable (locked
// notebooks stay locked) and problemMessage() tells the user which file is missing. The file is
// opened without following links and without blocking, and only a small regular file is read.
#include <QString>
#include <optional>

class StorePassphrase {
public:
    static constexpr int kLength = 20;
    static constexpr const char* kFileName = "StorePassphrase";

    enum class Status { Ready, Missing, Damaged };

    // No value when the file is missing or cannot be read (the reason in *error). Never makes it.
    static std::optional<QString> passphrase(QString* error = nullptr);
    // Makes the file when there is none and `storeHoldsSecrets` is false (a new store); a missing
    // file of a store with encrypted values is reported instead. The status afterwards.
    static Status prepare(bool storeHoldsSecrets, QString* error = nullptr);
    static Status status();
    // For the user when status() is not Ready: names the missing or damaged file.
    static QString problemMessage();
    static QString filePath();

private:
    static std::optional<QString> readFile(const QString& path, Status* status, QString* error);
    static std::optional<QString> create(const QString& path, QString* error);
};
