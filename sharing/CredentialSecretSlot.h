#pragma once
// A secret kept in the application's protected credential store under one key.
#include "sharing/SecretSlot.h"

class CredentialStore;

class CredentialSecretSlot : public SecretSlot {
public:
    CredentialSecretSlot(CredentialStore& store, QString key);
    QString read() const override;
    bool write(const QString& secret) override;
    void remove() override;

private:
    CredentialStore& m_store;
    QString m_key;
};
