#pragma once
// The program's start on a desktop, as `main` runs it: arguments checked first (help, version,
// mistakes), the private runtime folder made, a missing display said in one line (exit 1), then
// Qt; a start while another instance of the same data root runs hands it its URLs and ends;
// otherwise the application runs with the desktop's life cycle, URL intake and push client.
#include <QStringList>

class ScreenFactory;
class URLHandler;

class DesktopStart {
public:
    struct Services {
        ScreenFactory* screens = nullptr; // the program's own when null
        URLHandler* socialNetworkSession = nullptr;
        URLHandler* cloudFileClient = nullptr;
    };
    static int run(int argc, char** argv);
    static int run(int argc, char** argv, const Services& services);

    static constexpr int kNoDisplayStatus = 1;
};
