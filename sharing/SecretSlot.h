#pragma once
// One secret (a service token, a password) kept in protected storage: the application keeps it
// encrypted in the store; tests keep it in memory. Nothing here logs or shows the value.
#include <QString>

class SecretSlot {
public:
    virtual ~SecretSlot() = default;
    virtual QString read() const = 0; // "" when none is kept
    virtual bool write(const QString& secret) = 0;
    virtual void remove() = 0;
};

class MemorySecretSlot : public SecretSlot {
public:
    QString read() const override { return m_secret; }
    bool write(const QString& secret) override
    {
        m_secret = secret;
        return true;
    }
    void remove() override { m_secret.clear(); }

private:
    QString m_secret;
};
