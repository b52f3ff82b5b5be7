#include "core/ui_common/ColorAdditions.h"

#include <QRgba64>

int ColorAdditions::hexValue(const QColor& color)
{
    // QColor keeps 16-bit channels: c / 65535 is the component, so the truncated product is
    // exact integer arithmetic (a colour made from 128 / 255 gives back 128, 0.5 gives 127).
    const QRgba64 rgb = color.toRgb().rgba64();
    const auto byte = [](quint16 c) { return int(quint32(c) * 255u / 65535u); };
    return (byte(rgb.red()) << 16) + (byte(rgb.green()) << 8) + byte(rgb.blue());
}

QColor ColorAdditions::colorWithHexValue(int value)
{
    return QColor::fromRgbF(((value >> 16) & 0xFF) / 255.0, ((value >> 8) & 0xFF) / 255.0,
        (value & 0xFF) / 255.0, 1.0);
}
