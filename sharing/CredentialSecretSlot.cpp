/*
 * Forwards each read, write and removal to the credential store under the one key given at
 * construction; a missing entry reads as an empty string.
 */
#include "sharing/CredentialSecretSlot.h"

#include "core/store/CredentialStore.h"

CredentialSecretSlot::CredentialSecretSlot(CredentialStore& store, QString key)
    : m_store(store)
    , m_key(std::move(key))
{
}

QString CredentialSecretSlot::read() const
{
    return m_store.value(m_key).value_or(QString());
}

bool CredentialSecretSlot::write(const QString& secret)
{
    return m_store.setValue(m_key, secret);
}

void CredentialSecretSlot::remove()
{
    m_store.remove(m_key);
}
