#include "platform/accessory/AccessorySession.h"

#include "platform/accessory/Accessory.h"
#include "platform/accessory/AccessoryChannel.h"

std::unique_ptr<AccessorySession> AccessorySession::create(
    const std::shared_ptr<Accessory>& accessory, const QString& protocolString)
{
    if (!accessory || !accessory->isConnected() || !accessory->protocolStrings().contains(protocolString))
        return nullptr;
    if (!accessory->m_channel->claimSession())
        return nullptr;
    return std::unique_ptr<AccessorySession>(new AccessorySession(accessory, protocolString));
}

AccessorySession::AccessorySession(std::shared_ptr<Accessory> accessory, QString protocolString)
    : m_accessory(std::move(accessory))
    , m_protocolString(std::move(protocolString))
    , m_inputStream(new InputStream(m_accessory->m_channel))
{
}

AccessorySession::~AccessorySession()
{
    m_inputStream->close();
    m_accessory->m_channel->releaseSession();
}
