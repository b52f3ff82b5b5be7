#pragma once
// A session with one accessory for one of its protocols. Only one session per accessory exists
// at a time, since both would read the same byte stream.
#include "platform/accessory/InputStream.h"

#include <QString>
#include <memory>

class Accessory;

class AccessorySession {
public:
    // Nothing when the accessory is gone, does not speak `protocolString` or already has a session.
    static std::unique_ptr<AccessorySession> create(
        const std::shared_ptr<Accessory>& accessory, const QString& protocolString);
    ~AccessorySession(); // closes the stream and frees the accessory for another session
    AccessorySession(const AccessorySession&) = delete;
    AccessorySession& operator=(const AccessorySession&) = delete;

    const std::shared_ptr<Accessory>& accessory() const { return m_accessory; }
    QString protocolString() const { return m_protocolString; }
    InputStream& inputStream() { return *m_inputStream; }

private:
    AccessorySession(std::shared_ptr<Accessory> accessory, QString protocolString);

    std::shared_ptr<Accessory> m_accessory;
    QString m_protocolString;
    std::unique_ptr<InputStream> m_inputStream;
};
