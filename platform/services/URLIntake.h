#pragma once
// How URLs opened from the desktop reach the application: the first start becomes the running
// instance and receives the URLs of later starts; a later start hands its URLs and a request to
// show the window to the running one and ends.
#include <QList>
#include <QUrl>
#include <functional>

class URLIntake {
public:
    virtual ~URLIntake() = default;

    enum class Role {
        Running, // this process is the running instance
        Forwarded, // another one runs and has the URLs: end this process
        Alone, // no intake could be set up: run without one
    };
    using URLHandler = std::function<void(const QUrl& url)>;
    using ShowHandler = std::function<void()>;
    virtual Role claim(const QList<QUrl>& urls, URLHandler onURL, ShowHandler onShow) = 0;
};
