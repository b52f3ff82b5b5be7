#pragma once
// The pen's byte stream cut into 6-byte packets: header 0x80-0x83, status 0x80-0x8F, x and y as
// signed 16-bit little-endian. Bytes wait in a 1024-byte ring; a byte that cannot start a packet
// is skipped, so a stream joined mid-packet falls back into step. Belongs to the reading thread.
#include <QtGlobal>
#include <array>
#include <functional>

class PenPacketReader {
public:
    static constexpr int kRingSize = 1024;
    static constexpr int kRingMask = kRingSize - 1;
    static constexpr int kPacketSize = 6;
    // Read at most this much between two parses; with fewer than a packet left unparsed after a
    // parse, a chunk always fits.
    static constexpr int kChunkSize = 512;

    static bool startsPacket(quint8 header, quint8 status)
    {
        return (header & 0xFC) == 0x80 && (status & 0xF0) == 0x80;
    }

    int available() const { return (m_write - m_read) & kRingMask; }
    int freeSpace() const { return kRingMask - available(); }
    // Takes at most freeSpace() bytes and returns how many it took; unparsed bytes are never
    // overwritten.
    int append(const char* bytes, int count);
    // Hands every complete packet, in order, to `packet`, which must not keep the pointer.
    void parse(const std::function<void(const quint8* packet)>& packet);

private:
    std::array<quint8, kRingSize> m_ring {};
    std::array<quint8, kPacketSize> m_packet {};
    int m_write = 0;
    int m_read = 0;
};
