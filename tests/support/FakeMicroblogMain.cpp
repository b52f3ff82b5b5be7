// The microblog service's fake as a program of its own, for sending tweets by hand:
// `fake-microblog <data root>` listens on loopback, writes its address into the data root's
// Library/Services.plist (keeping the other settings there), says how to keep its token, prints
// every post and keeps its pictures in a folder of the temporary directory. It runs until ended.
#include "platform/services/PropertyList.h"
#include "support/FakeMicroblog.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake-microblog <data root>\n");
        return 2;
    }
    FakeMicroblog microblog;
    microblog.token = "fake-microblog-token";
    const QString root = QDir(QString::fromLocal8Bit(argv[1])).absolutePath();
    const QString library = QDir(root).filePath("Library");
    const QString settingsFile = QDir(library).filePath("Services.plist");
    QDir().mkpath(library);
    QString error;
    QVariantMap settings;
    if (QFileInfo::exists(settingsFile))
        settings = PropertyList::readFile(settingsFile, &error).toMap();
    settings["MicroblogAddress"] = microblog.address().toString();
    if (!error.isEmpty() || !PropertyList::writeFile(settingsFile, settings, &error)) {
        std::fprintf(stderr, "fake-microblog: %s\n", qPrintable(error));
        return 1;
    }
    const QString pictures = QDir::temp().filePath("fake-microblog");
    QDir().mkpath(pictures);
    std::printf("microblog at %s (written into %s)\nkeep its token with:\n  echo %s | INKWARDEN_HOME=%s "
                "build/release/inkwarden --microblog-token\n",
        qPrintable(microblog.address().toString()), qPrintable(settingsFile), microblog.token.constData(),
        qPrintable(root));
    std::fflush(stdout);
    microblog.onPost = [&](const FakeMicroblog::Post& post) {
        QStringList files;
        for (const QString& id : post.mediaIds) {
            const QString file = QDir(pictures).filePath(post.id + "-" + id + ".png");
            microblog.media.value(id).save(file);
            files << file;
        }
        std::printf("post %s: \"%s\" with %s\n", qPrintable(post.id), qPrintable(post.text),
            files.isEmpty() ? "no picture" : qPrintable(files.join(", ")));
        std::fflush(stdout);
    };
    return application.exec();
}
