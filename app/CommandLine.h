#pragma once
// The program's arguments, checked before anything touches a display: the options, and the URLs
// to open (absolute URLs given as plain arguments). Help, the version and mistakes are answered
// here, on the terminal.
#include <QList>
#include <QStringList>
#include <QUrl>
#include <optional>

class CommandLine {
public:
    // std::nullopt: go on starting; a number: end with it (after printing help, the version, or
    // the mistake and the usage).
    static std::optional<int> parse(const QStringList& arguments, CommandLine* result);

    int scale = 2;
    int orientation = 1;
    bool calibratePen = false;
    bool microblogToken = false; // keep the token read from standard input, then end
    QList<QUrl> urls;

    static QString usage();
    static QString version();

private:
    static std::optional<int> fail(const QString& message);
};
