#pragma once
// A connected accessory: a byte stream that speaks one or more named protocols. Handed out by
// AccessoryManager and carried by its connect and disconnect notifications.
#include <QMetaType>
#include <QStringList>
#include <memory>

class AccessoryChannel;

class Accessory {
public:
    Accessory(quint32 connectionID, QString name, QStringList protocolStrings,
        std::shared_ptr<AccessoryChannel> channel);

    quint32 connectionID() const { return m_connectionID; }
    QString name() const { return m_name; }
    QStringList protocolStrings() const { return m_protocolStrings; }
    // False once the manager has reported it disconnected.
    bool isConnected() const { return m_connected; }

private:
    friend class AccessoryManager;
    friend class AccessorySession;

    quint32 m_connectionID;
    QString m_name;
    QStringList m_protocolStrings;
    std::shared_ptr<AccessoryChannel> m_channel;
    bool m_connected = true;
};

Q_DECLARE_METATYPE(std::shared_ptr<Accessory>)
