#pragma once
// What the options sheet needs of an online destination (the cloud file service, the note
// service), supplied by the layer that has the service: whether the user is signed in, the
// settings screen to push when not, and the destination the engine uploads to. Without an entry
// the destination's row says the service is not set up.
#include <functional>
#include <memory>

class ExportServiceDestination;
class ViewController;

struct ExportServiceEntry {
    std::function<bool()> isSetUp;
    std::function<std::shared_ptr<ViewController>()> makeSettings;
    std::function<std::shared_ptr<ExportServiceDestination>()> makeDestination;

    explicit operator bool() const { return isSetUp && makeSettings && makeDestination; }
};
