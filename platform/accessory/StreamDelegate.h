#pragma once
// Receiver of an accessory input stream's events. Called on the worker thread that reads the
// stream, never on the main thread.
class InputStream;

enum class StreamEvent {
    HasBytesAvailable, // read until hasBytesAvailable() is false; the next event comes after a read
    ErrorOccurred,
    EndEncountered, // the accessory went away; the stream delivers nothing more
};

class StreamDelegate {
public:
    virtual ~StreamDelegate() = default;
    virtual void streamHandleEvent(InputStream& stream, StreamEvent event) = 0;
};
