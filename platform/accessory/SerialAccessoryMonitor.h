#pragma once
// An accessory on a serial device (a Bluetooth serial port or a USB adapter) named in the
// settings. A serial line cannot announce its protocols, so the settings name them too:
//   AccessorySerialDevice     the device file, for example /dev/rfcomm0
//   AccessorySerialProtocols  the protocol names it speaks, separated by spaces
//   AccessorySerialBaudRate   line speed, default 115200 (ignored by Bluetooth serial ports)
// The line is set raw, 8 data bits, no parity. While no accessory is on the device, the monitor
// tries to open it every two seconds, reading the settings afresh each time.
#include "platform/accessory/WorkerThread.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class AccessoryChannel;
class UserDefaults;

class SerialAccessoryMonitor {
public:
    // Called on the monitor's thread when the device opened.
    using Found
        = std::function<void(std::shared_ptr<AccessoryChannel> channel, QStringList protocols, QString name)>;

    static constexpr char kDeviceKey[] = "AccessorySerialDevice";
    static constexpr char kProtocolsKey[] = "AccessorySerialProtocols";
    static constexpr char kBaudRateKey[] = "AccessorySerialBaudRate";
    static constexpr int kRetryMilliseconds = 2000;

    // Reads its settings from `settings`, which must outlive it.
    SerialAccessoryMonitor(Found found, UserDefaults& settings);
    ~SerialAccessoryMonitor();
    SerialAccessoryMonitor(const SerialAccessoryMonitor&) = delete;
    SerialAccessoryMonitor& operator=(const SerialAccessoryMonitor&) = delete;

    void start();

private:
    void run();
    void tryOpen();
    void report(const QString& problem);

    Found m_found;
    UserDefaults& m_settings;
    std::weak_ptr<AccessoryChannel> m_current;
    QString m_lastProblem;
    WorkerThread m_worker;
};
