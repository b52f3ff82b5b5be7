#pragma once
// What the online services' settings screens share: their colours, captions, alerts (empty
// title, one "OK"), committing the store, and the one trimming their Parts allow (blanks and
// tabs at both ends, nothing else).
#include <QColor>
#include <QRectF>
#include <QString>
#include <memory>

class Label;

class ServiceScreenStyle {
public:
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 495;
    static QColor background() { return QColor(232, 235, 240); }
    static QColor captionColor() { return QColor(80, 90, 110); }

    static std::shared_ptr<Label> caption(const QRectF& frame, const QString& text);
    static std::shared_ptr<Label> message(const QRectF& frame);
    static void alert(const QString& key);
    static void commit();
    static QString trimBlanksAndTabs(const QString& text);
};
