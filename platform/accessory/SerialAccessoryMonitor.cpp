#include "platform/accessory/SerialAccessoryMonitor.h"

#include "platform/accessory/AccessoryChannel.h"
#include "platform/accessory/LocalAccessoryListener.h"
#include "platform/services/UserDefaults.h"

#include <QDebug>
#include <QFile>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

namespace {

speed_t speedFor(int baud)
{
    switch (baud) {
    case 9600:
        return B9600;
    case 19200:
        return B19200;
    case 38400:
        return B38400;
    case 57600:
        return B57600;
    case 115200:
        return B115200;
    case 230400:
        return B230400;
    case 460800:
        return B460800;
    case 921600:
        return B921600;
    default:
        return B0;
    }
}

} // namespace

SerialAccessoryMonitor::SerialAccessoryMonitor(Found found, UserDefaults& settings)
    : m_found(std::move(found))
    , m_settings(settings)
{
}

SerialAccessoryMonitor::~SerialAccessoryMonitor()
{
    m_worker.stop();
}

void SerialAccessoryMonitor::start()
{
    m_worker.start([this] { run(); });
}

void SerialAccessoryMonitor::run()
{
    while (!m_worker.isStopping()) {
        auto current = m_current.lock();
        if (!current || current->isGone())
            tryOpen();
        pollfd wake { m_worker.wakeDescriptor(), POLLIN, 0 };
        ::poll(&wake, 1, kRetryMilliseconds);
    }
}

void SerialAccessoryMonitor::report(const QString& problem)
{
    // Once per distinct problem, not every retry.
    if (problem != m_lastProblem && !problem.isEmpty())
        qWarning("Serial accessory: %s", qPrintable(problem));
    m_lastProblem = problem;
}

void SerialAccessoryMonitor::tryOpen()
{
    UserDefaults& defaults = m_settings;
    const QString device = defaults.stringForKey(QLatin1String(kDeviceKey));
    if (device.isEmpty()) {
        m_lastProblem.clear();
        return;
    }
    QStringList protocols;
    QString error;
    if (!LocalAccessoryListener::parseHandshake(
            defaults.stringForKey(QLatin1String(kProtocolsKey)).toLatin1(), &protocols, &error)) {
        report(QStringLiteral("%1 in the setting %2").arg(error, QLatin1String(kProtocolsKey)));
        return;
    }
    int baud = 115200;
    if (defaults.hasKey(QLatin1String(kBaudRateKey)))
        baud = defaults.integerForKey(QLatin1String(kBaudRateKey));
    if (speedFor(baud) == B0) {
        report(QStringLiteral("unsupported line speed %1").arg(baud));
        return;
    }

    const int fd = ::open(QFile::encodeName(device).constData(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        report(
            QStringLiteral("cannot open %1: %2").arg(device, QString::fromLocal8Bit(std::strerror(errno))));
        return;
    }
    termios tio {};
    if (!::isatty(fd) || ::tcgetattr(fd, &tio) != 0) {
        ::close(fd);
        report(QStringLiteral("%1 is not a serial device").arg(device));
        return;
    }
    ::cfmakeraw(&tio);
    tio.c_cflag |= CLOCAL | CREAD;
    tio.c_cc[VMIN] = 1;
    tio.c_cc[VTIME] = 0;
    ::cfsetispeed(&tio, speedFor(baud));
    ::cfsetospeed(&tio, speedFor(baud));
    if (::tcsetattr(fd, TCSANOW, &tio) != 0) {
        report(
            QStringLiteral("cannot set up %1: %2").arg(device, QString::fromLocal8Bit(std::strerror(errno))));
        ::close(fd);
        return;
    }
    ::tcflush(fd, TCIFLUSH);
    m_lastProblem.clear();
    auto channel = std::make_shared<AccessoryChannel>(fd);
    m_current = channel;
    m_found(std::move(channel), protocols, device);
}
