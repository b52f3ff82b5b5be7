#include "ink/pen/SmartPenEngine.h"

#include "ink/pen/CalibrationStore.h"
#include "ink/pen/PenPacketReader.h"
#include "ink/pen/SmartPenCalibrationDelegate.h"
#include "ink/pen/SmartPenDelegate.h"
#include "platform/accessory/AccessoryManager.h"
#include "platform/accessory/AccessorySession.h"
#include "platform/accessory/StreamDelegate.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/services/UserDefaults.h"

#include <QDebug>
#include <cstring>

namespace {

using Samples = std::array<QPoint, CalibrationStore::kPointCount>;

// Where the makers' receivers put the pen, in screen points, when the tip is on each target;
// used until the user calibrates.
constexpr Samples kPortraitTargets { { { 30, 30 }, { 384, 30 }, { 738, 30 }, { 30, 502 }, { 384, 502 },
    { 738, 502 }, { 30, 974 }, { 384, 974 }, { 738, 974 } } };
constexpr Samples kLandscapeTargets { { { 30, 30 }, { 512, 30 }, { 994, 30 }, { 30, 374 }, { 512, 374 },
    { 994, 374 }, { 30, 718 }, { 512, 718 }, { 994, 718 } } };

// [group - 1][orientation - 1]
constexpr Samples kBuiltInPenSamples[3][4] = {
    { { { { 27, 33 }, { 382, 29 }, { 737, 33 }, { 28, 513 }, { 383, 508 }, { 737, 508 }, { 27, 995 },
          { 384, 977 }, { 737, 983 } } },
        { { { 29, 27 }, { 384, 36 }, { 743, 22 }, { 29, 508 }, { 381, 511 }, { 736, 507 }, { 29, 988 },
            { 380, 989 }, { 737, 988 } } },
        { { { 31, 30 }, { 518, 27 }, { 1005, 23 }, { 31, 370 }, { 518, 369 }, { 999, 369 }, { 38, 721 },
            { 521, 716 }, { 1011, 718 } } },
        { { { 4, 41 }, { 498, 46 }, { 984, 45 }, { 22, 393 }, { 502, 392 }, { 986, 393 }, { 14, 739 },
            { 500, 740 }, { 985, 743 } } } },
    { { { { 33, 32 }, { 388, 33 }, { 741, 35 }, { 34, 508 }, { 387, 507 }, { 739, 508 }, { 26, 987 },
          { 386, 975 }, { 737, 981 } } },
        { { { 22, 24 }, { 380, 35 }, { 737, 29 }, { 21, 506 }, { 376, 508 }, { 736, 509 }, { 25, 984 },
            { 379, 986 }, { 735, 989 } } },
        { { { 27, 23 }, { 514, 24 }, { 997, 27 }, { 28, 366 }, { 513, 372 }, { 995, 371 }, { 29, 718 },
            { 514, 718 }, { 1001, 719 } } },
        { { { 16, 38 }, { 507, 45 }, { 990, 49 }, { 26, 385 }, { 504, 379 }, { 993, 381 }, { 17, 726 },
            { 502, 730 }, { 992, 734 } } } },
    { { { { 31, 32 }, { 383, 34 }, { 735, 36 }, { 34, 510 }, { 384, 508 }, { 733, 512 }, { 32, 993 },
          { 387, 986 }, { 732, 985 } } },
        { { { 29, 22 }, { 376, 39 }, { 727, 45 }, { 10, 500 }, { 360, 515 }, { 710, 525 }, { -4, 978 },
            { 344, 993 }, { 695, 1003 } } },
        { { { 33, 27 }, { 522, 25 }, { 1005, 29 }, { 34, 373 }, { 519, 370 }, { 1005, 367 }, { 38, 716 },
            { 524, 712 }, { 1027, 723 } } },
        { { { 16, 54 }, { 502, 53 }, { 984, 47 }, { 23, 394 }, { 502, 395 }, { 989, 395 }, { 15, 738 },
            { 498, 739 }, { 980, 742 } } } },
};

// Calibration group of each pen protocol, in the order of penProtocols().
constexpr int kBuiltInGroup[4] = { 1, 2, 3, 3 };

constexpr quint8 kStatusOutOfRange = 0x80;
constexpr quint8 kStatusHover = 0x88;

} // namespace

// One open session with a pen: the stream's delegate and the reader's ring, which only the
// worker touches. `number` tells its packets apart from those of an earlier session.
struct SmartPenEngine::PenSession final : StreamDelegate {
    PenSession(SmartPenEngine& engine, quint64 number, std::unique_ptr<AccessorySession> session)
        : engine(engine)
        , number(number)
        , session(std::move(session))
    {
    }
    ~PenSession() override
    {
        // Closing waits for a delivery in progress, which still uses the ring.
        session.reset();
    }
    void streamHandleEvent(InputStream& stream, StreamEvent event) override
    {
        engine.streamHandleEvent(*this, stream, event);
    }

    SmartPenEngine& engine;
    const quint64 number;
    std::unique_ptr<AccessorySession> session;
    PenPacketReader ring;
};

SmartPenEngine& SmartPenEngine::sharedSmartPenEngine()
{
    static SmartPenEngine* engine = new SmartPenEngine(
        AccessoryManager::sharedAccessoryManager(), UserDefaults::standardUserDefaults());
    return *engine;
}

const QStringList& SmartPenEngine::penProtocols()
{
    static const QStringList protocols { QStringLiteral("com.mpen4u.mnote.studioi"),
        QStringLiteral("com.cregleipen.myProtocol"), QStringLiteral("com.yifangdigital.flynote"),
        QStringLiteral("com.yifangdigital.myprotocol") };
    return protocols;
}

SmartPenEngine::SmartPenEngine(AccessoryManager& manager, UserDefaults& settings)
    : m_manager(manager)
    , m_calibrations(settings)
{
    auto& center = NotificationCenter::defaultCenter();
    m_connectObserver = center.addObserver({}, QLatin1String(AccessoryDidConnectNotification), &m_manager,
        [this](const Notification& note) { accessoryConnected(note); });
    m_disconnectObserver = center.addObserver({}, QLatin1String(AccessoryDidDisconnectNotification),
        &m_manager, [this](const Notification& note) { accessoryDisconnected(note); });
    const QSizeF bounds = Screen::mainBounds();
    m_width = int(bounds.width());
    m_height = int(bounds.height());
    m_manager.registerForLocalNotifications();
    openPenSessionIfConnected();
}

SmartPenEngine::~SmartPenEngine()
{
    m_connectObserver.reset();
    m_disconnectObserver.reset();
    m_manager.unregisterForLocalNotifications();
    m_session.reset();
}

QString SmartPenEngine::penProtocolOf(const Accessory& accessory)
{
    const QStringList spoken = accessory.protocolStrings();
    for (const QString& protocol : penProtocols()) {
        if (spoken.contains(protocol))
            return protocol;
    }
    return {};
}

void SmartPenEngine::openPenSessionIfConnected()
{
    for (const auto& accessory : m_manager.connectedAccessories()) {
        const QString protocol = penProtocolOf(*accessory);
        if (protocol.isEmpty())
            continue;
        m_session = openPenSession(AccessorySession::create(accessory, protocol));
        if (m_session)
            m_protocolString = protocol;
        return;
    }
}

std::unique_ptr<SmartPenEngine::PenSession> SmartPenEngine::openPenSession(
    std::unique_ptr<AccessorySession> session)
{
    if (!session)
        return nullptr;
    // A new pen starts lifted, whatever the last one was doing.
    m_lifted = true;
    m_touching = false;
    auto pen = std::make_unique<PenSession>(*this, ++m_sessionCount, std::move(session));
    InputStream& stream = pen->session->inputStream();
    stream.setDelegate(pen.get());
    stream.open();
    return pen;
}

void SmartPenEngine::accessoryConnected(const Notification& note)
{
    const auto accessory
        = note.userInfo.value(QLatin1String(AccessoryKey)).value<std::shared_ptr<Accessory>>();
    if (!accessory)
        return;
    const QString protocol = penProtocolOf(*accessory);
    if (protocol.isEmpty())
        return;
    // Only a session that really opens replaces the current pen.
    auto session = AccessorySession::create(accessory, protocol);
    if (!session) {
        qWarning("Smart pen: cannot open a session with %s", qPrintable(accessory->name()));
        return;
    }
    finishOpenStroke();
    m_session.reset();
    m_protocolString = protocol;
    m_session = openPenSession(std::move(session));
    if (m_delegate)
        m_delegate->penConnected();
}

void SmartPenEngine::accessoryDisconnected(const Notification& note)
{
    const auto accessory
        = note.userInfo.value(QLatin1String(AccessoryKey)).value<std::shared_ptr<Accessory>>();
    if (!m_session || !accessory || m_session->session->accessory() != accessory)
        return;
    finishOpenStroke();
    m_session.reset();
    m_protocolString.clear();
    if (m_delegate)
        m_delegate->penDisconnected();
}

void SmartPenEngine::finishOpenStroke()
{
    // A stroke never stays open: the tip counts as lifted where it was last seen.
    if (m_touching) {
        const QPointF last(m_mappedPoint);
        if (m_delegate)
            m_delegate->penUpEvent(last);
        if (m_calibrationDelegate)
            m_calibrationDelegate->penUpEventForCalibration(last);
    }
    m_touching = false;
    m_lifted = true;
}

void SmartPenEngine::setDelegate(SmartPenDelegate* delegate)
{
    m_delegate = delegate;
}

void SmartPenEngine::setCalibrationDelegate(SmartPenCalibrationDelegate* delegate)
{
    m_calibrationDelegate = delegate;
}

bool SmartPenEngine::isPenConnected() const
{
    return m_session != nullptr;
}

bool SmartPenEngine::isPenCalibrated() const
{
    for (int orientation : { 1, 2, 4, 3 }) {
        if (m_calibrations.hasCalibration(m_protocolString, orientation))
            return true;
    }
    return false;
}

int SmartPenEngine::currentOrientation() const
{
    return m_delegate ? m_delegate->getCurrentOrientation() : 0;
}

void SmartPenEngine::reloadCalibrationData()
{
    const int orientation = currentOrientation();
    CalibrationStore::Points display, pen;
    if (m_calibrations.load(m_protocolString, orientation, display, pen)) {
        calibrationMatrixFromSamples(CalibrationStore::kPointCount, display.data(), pen.data(), m_matrix);
        return;
    }
    reloadCalibrationDataFromSystemDefaults(orientation);
}

void SmartPenEngine::reloadCalibrationDataFromSystemDefaults(int orientation)
{
    const qsizetype index = penProtocols().indexOf(m_protocolString);
    if (index < 0 || orientation < 1 || orientation > 4)
        return;
    const Samples& targets = orientation <= 2 ? kPortraitTargets : kLandscapeTargets;
    const Samples& pen = kBuiltInPenSamples[kBuiltInGroup[index] - 1][orientation - 1];
    calibrationMatrixFromSamples(CalibrationStore::kPointCount, targets.data(), pen.data(), m_matrix);
}

QPoint SmartPenEngine::getPoint(const quint8* packet)
{
    return QPoint(
        qint16(quint16(packet[2] | (packet[3] << 8))), qint16(quint16(packet[4] | (packet[5] << 8))));
}

QPointF SmartPenEngine::shiftPointToScreenUncalibrated(QPoint raw) const
{
    return QPointF(((raw.x() + 3600) * m_width) / 7280, ((raw.y() - 1320) * m_height) / 9510);
}

QPointF SmartPenEngine::fixPointOrientation(QPointF point, int orientation)
{
    const float x = float(point.x()), y = float(point.y());
    switch (orientation) {
    case 1:
        return QPointF(768 - x, 1004 - y);
    case 2:
        return QPointF(x, y - 20);
    case 3:
        return QPointF(1024 - y, x - 20);
    case 4:
        return QPointF(y, 748 - x);
    default:
        return point;
    }
}

QPointF SmartPenEngine::shiftPointToScreen(QPoint raw)
{
    const QPointF oriented = fixPointOrientation(shiftPointToScreenUncalibrated(raw), currentOrientation());
    mapPointThroughCalibrationMatrix(m_matrix, QPoint(int(oriented.x()), int(oriented.y())), m_mappedPoint);
    return QPointF(m_mappedPoint);
}

void SmartPenEngine::parsePacket(const quint8* packet)
{
    const quint8 status = packet[1];
    const QPoint raw = getPoint(packet);

    if (status == kStatusOutOfRange && packet[2] == 0 && packet[3] == 0 && packet[4] == 0 && packet[5] == 0) {
        finishOpenStroke();
        if (m_delegate)
            m_delegate->penOutOfRange();
        return;
    }
    if (status == kStatusHover) {
        if (m_touching) {
            if (m_delegate || m_calibrationDelegate) {
                const QPointF point = shiftPointToScreen(raw);
                if (m_delegate)
                    m_delegate->penUpEvent(point);
                if (m_calibrationDelegate)
                    m_calibrationDelegate->penUpEventForCalibration(point);
            }
            m_lifted = true;
            m_touching = false;
        } else if (m_delegate) {
            m_delegate->penHoverEvent(shiftPointToScreen(raw));
        }
        return;
    }
    if ((status & 1) == 0)
        return;
    if (m_lifted) {
        if (m_delegate)
            m_delegate->penDownEvent(shiftPointToScreen(raw));
        if (m_calibrationDelegate)
            m_calibrationDelegate->penDownEventForCalibration(shiftPointToScreenUncalibrated(raw));
        m_touching = true;
        m_lifted = false;
    } else {
        if (m_calibrationDelegate)
            m_calibrationDelegate->penMoveEventForCalibration(shiftPointToScreenUncalibrated(raw));
        if (m_delegate)
            m_delegate->penMoveEvent(shiftPointToScreen(raw));
    }
}

void SmartPenEngine::streamHandleEvent(PenSession& pen, InputStream& stream, StreamEvent event)
{
    if (event == StreamEvent::HasBytesAvailable)
        readData(pen, stream);
}

void SmartPenEngine::readData(PenSession& pen, InputStream& stream)
{
    char buffer[PenPacketReader::kChunkSize];
    while (stream.hasBytesAvailable()) {
        const qint64 got = stream.read(buffer, std::min(PenPacketReader::kChunkSize, pen.ring.freeSpace()));
        if (got <= 0) {
            if (got < 0)
                break;
            continue;
        }
        pen.ring.append(buffer, int(got));
        // After every chunk, so a burst never runs over bytes not yet parsed.
        parsePenData(pen);
    }
}

void SmartPenEngine::parsePenData(PenSession& pen)
{
    pen.ring.parse([this, number = pen.number](const quint8* bytes) {
        std::array<quint8, PenPacketReader::kPacketSize> packet;
        std::memcpy(packet.data(), bytes, packet.size());
        // Synchronous: packets are handled strictly in order, one at a time. A packet of a
        // session closed meanwhile is dropped.
        RunLoop::main().runOnMain(
            [this, number, packet] {
                if (m_session && m_session->number == number)
                    parsePacket(packet.data());
            },
            true);
    });
}
