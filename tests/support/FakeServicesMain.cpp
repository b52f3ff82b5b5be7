// The online services' fakes as a program of their own, for running the application against
// them by hand: `fake-services <data root>` listens on loopback, writes the data root's
// Library/Services.plist pointing at itself, prints what arrives, and runs until it is ended.
#include "platform/services/PropertyList.h"
#include "support/FakeCloudService.h"
#include "support/FakeNoteService.h"

#include <QCoreApplication>
#include <QDir>
#include <QTimer>
#include <cstdio>

int main(int argc, char** argv)
{
    QCoreApplication application(argc, argv);
    // Exactly one argument, the data root, is expected; otherwise the usage is printed and the
    // program exits with status 2.
    if (argc != 2) {
        std::fprintf(stderr, "usage: fake-services <data root>\n");
        return 2;
    }
    FakeCloudService cloud;
    FakeNoteService notes;
    // Each granted address is flushed at once, so a pipe or terminal watching the program sees it
    // immediately.
    cloud.onGranted = [](const QUrl& answer) {
        std::printf("granted: %s\n", answer.toEncoded().constData());
        std::fflush(stdout);
    };
    // The one fake cloud address is the base of the sign-in, token, API and content addresses
    // alike.
    const QString base = cloud.address().toString();
    QVariantMap settings;
    settings["CloudAppKey"] = "fakeappkey";
    settings["CloudAppSecret"] = "fakeappsecret";
    settings["CloudSignInAddress"] = base + "/oauth2/authorize";
    settings["CloudTokenAddress"] = base + "/oauth2/token";
    settings["CloudAPIAddress"] = base;
    settings["CloudContentAddress"] = base;
    settings["NoteServiceAddress"] = notes.address().toString();
    settings["NoteServiceClientName"] = "Inkwarden (fake services)";
    settings["NoteServiceConsumerKey"] = "fakeconsumerkey";
    settings["NoteServiceConsumerSecret"] = "0123456789abcdef";
    settings["NoteServiceMarkupDTD"] = "http://xml.example/enml2.dtd";
    settings["NoteServiceWebsite"] = notes.address().toString() + "/";
    // The file goes into <data root>/Library, which is created when missing; a failed write ends
    // the program with status 1.
    const QString library = QDir(QString::fromLocal8Bit(argv[1])).filePath("Library");
    QDir().mkpath(library);
    QString error;
    if (!PropertyList::writeFile(QDir(library).filePath("Services.plist"), settings, &error)) {
        std::fprintf(stderr, "fake-services: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("cloud files at %s, notes at %s (user ada, password \"s3cret pass\")\n", qPrintable(base),
        qPrintable(notes.address().toString()));
    std::fflush(stdout);
    // What arrives, as it arrives.
    QTimer* report = new QTimer(&application);
    // The counters survive across ticks, so each tick prints only what is new. If uploadOrder grew
    // from 2 to 5, entries 2 to 4 are printed and files becomes 5.
    qsizetype files = 0, notesMade = 0;
    // The lambda captures main's locals by reference, which holds because application.exec() runs
    // inside main.
    QObject::connect(report, &QTimer::timeout, [&] {
        for (; files < cloud.uploadOrder.size(); ++files)
            std::printf("file: %s (%lld bytes)\n", qPrintable(cloud.uploadOrder[files]),
                qint64(cloud.files.value(cloud.uploadOrder[files]).size()));
        for (; notesMade < notes.notes.size(); ++notesMade)
            std::printf("note: \"%s\" in %s, %s of %lld bytes\n", qPrintable(notes.notes[notesMade].title),
                qPrintable(notes.notes[notesMade].notebookGuid), qPrintable(notes.notes[notesMade].mime),
                notes.notes[notesMade].size);
        std::fflush(stdout);
    });
    // Polls every 200 ms.
    report->start(200);
    return application.exec();
}
