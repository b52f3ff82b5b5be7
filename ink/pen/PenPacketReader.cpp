#include "ink/pen/PenPacketReader.h"

#include <algorithm>

int PenPacketReader::append(const char* bytes, int count)
{
    const int taken = std::clamp(count, 0, freeSpace());
    for (int i = 0; i < taken; ++i) {
        m_ring[size_t(m_write)] = quint8(bytes[i]);
        m_write = (m_write + 1) & kRingMask;
    }
    return taken;
}

void PenPacketReader::parse(const std::function<void(const quint8* packet)>& packet)
{
    while (available() >= kPacketSize) {
        if (startsPacket(m_ring[size_t(m_read)], m_ring[size_t((m_read + 1) & kRingMask)])) {
            for (int i = 0; i < kPacketSize; ++i) {
                m_packet[size_t(i)] = m_ring[size_t(m_read)];
                m_read = (m_read + 1) & kRingMask;
            }
            packet(m_packet.data());
        } else {
            m_read = (m_read + 1) & kRingMask;
        }
    }
}
