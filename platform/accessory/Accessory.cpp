#include "platform/accessory/Accessory.h"

#include "platform/accessory/AccessoryChannel.h"

Accessory::Accessory(quint32 connectionID, QString name, QStringList protocolStrings,
    std::shared_ptr<AccessoryChannel> channel)
    : m_connectionID(connectionID)
    , m_name(std::move(name))
    , m_protocolStrings(std::move(protocolStrings))
    , m_channel(std::move(channel))
{
}
