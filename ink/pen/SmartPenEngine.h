#pragma once
// The smart-pen reader. Finds a connected accessory speaking one of the pen protocols, reads its
// stream on the accessory's worker thread, cuts it into packets and hands each one synchronously
// to the main thread, which turns the pen coordinates into screen points (fixed scaling to the
// 768 x 1024 screen, the interface orientation, then the calibration matrix) and reports them to
// the delegate and the calibration delegate. Pen state, the matrix and the delegates belong to
// the main thread.
#include "ink/pen/CalibrationMatrix.h"
#include "ink/pen/CalibrationStore.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/foundation/NotificationCenter.h"

#include <QPoint>
#include <QPointF>
#include <QString>
#include <QStringList>
#include <memory>

class Accessory;
class AccessoryManager;
class AccessorySession;
class InputStream;
class SmartPenCalibrationDelegate;
class SmartPenDelegate;
class UserDefaults;
enum class StreamEvent;

class SmartPenEngine {
public:
    // Created on first use, on the shared accessory manager; lives for the whole process.
    static SmartPenEngine& sharedSmartPenEngine();

    // Observes `manager` and opens a session on a pen already connected, reporting nothing.
    // Calibrations are kept in `settings`. Neither is owned; both outlive the engine.
    SmartPenEngine(AccessoryManager& manager, UserDefaults& settings);
    ~SmartPenEngine();
    SmartPenEngine(const SmartPenEngine&) = delete;
    SmartPenEngine& operator=(const SmartPenEngine&) = delete;

    // The pen protocols, in the order they are tried.
    static const QStringList& penProtocols();

    bool isPenConnected() const;
    // True when the user calibrated the current pen protocol in any orientation.
    bool isPenCalibrated() const;
    // The matrix for the current protocol and the delegate's orientation: the user's calibration,
    // else the built-in one of the pen's maker. Without a delegate the orientation is 0 and the
    // matrix stays as it was.
    void reloadCalibrationData();

    // Not owned; read as null once a delegate that is a QObject (a view controller) is destroyed.
    SmartPenDelegate* delegate() const { return m_delegate; }
    void setDelegate(SmartPenDelegate* delegate);
    SmartPenCalibrationDelegate* calibrationDelegate() const { return m_calibrationDelegate; }
    void setCalibrationDelegate(SmartPenCalibrationDelegate* delegate);
    // The user's calibrations, in the settings the engine was given.
    CalibrationStore& calibrationStore() { return m_calibrations; }
    QString protocolString() const { return m_protocolString; }
    void setProtocolString(const QString& protocol) { m_protocolString = protocol; }

    // One packet, on the main thread.
    void parsePacket(const quint8* packet);

    static QPoint getPoint(const quint8* packet);
    QPointF shiftPointToScreenUncalibrated(QPoint raw) const;
    // Screen points in interface orientation 1 to 4 (other values leave the point as it is).
    static QPointF fixPointOrientation(QPointF point, int orientation);
    // Uncalibrated, oriented, truncated and mapped; repeats the last mapped point while the
    // matrix is unusable ((0, 0) before the first).
    QPointF shiftPointToScreen(QPoint raw);
    const CalibrationMatrix& calibrationMatrix() const { return m_matrix; }

private:
    struct PenSession;

    void openPenSessionIfConnected();
    std::unique_ptr<PenSession> openPenSession(std::unique_ptr<AccessorySession> session);
    static QString penProtocolOf(const Accessory& accessory);
    void accessoryConnected(const Notification& note);
    void accessoryDisconnected(const Notification& note);
    void finishOpenStroke();
    int currentOrientation() const;
    void reloadCalibrationDataFromSystemDefaults(int orientation);

    // Worker thread.
    void streamHandleEvent(PenSession& pen, InputStream& stream, StreamEvent event);
    void readData(PenSession& pen, InputStream& stream);
    void parsePenData(PenSession& pen);

    AccessoryManager& m_manager;
    std::unique_ptr<PenSession> m_session;
    quint64 m_sessionCount = 0;
    CalibrationStore m_calibrations;
    DelegatePointer<SmartPenDelegate> m_delegate;
    DelegatePointer<SmartPenCalibrationDelegate> m_calibrationDelegate;
    QString m_protocolString;
    NotificationCenter::Registration m_connectObserver;
    NotificationCenter::Registration m_disconnectObserver;

    int m_width = 0;
    int m_height = 0;
    bool m_lifted = true;
    bool m_touching = false;
    CalibrationMatrix m_matrix;
    QPoint m_mappedPoint;
};
