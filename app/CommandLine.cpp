/*
 * The same option set is built into a fresh QCommandLineParser both for parsing and for the help
 * text, so usage always lists what parse accepts. parse works in order: help, version, the
 * range-checked numbers, the flags, then the positional URLs. The first failure prints its message
 * and returns 2, while help and version return 0. Fields that no option touches keep their
 * defaults.
 */
#include "app/CommandLine.h"

#include <QCommandLineParser>
#include <cstdio>

namespace {
void describe(QCommandLineParser& parser)
{
    parser.setApplicationDescription(QStringLiteral("Inkwarden: handwritten notebooks."));
    // A single dash is read as a long option, so -scale 2 means the same as --scale 2.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOption({ QStringLiteral("scale"), QStringLiteral("Screen scale, 1 or 2 (default 2)."),
        QStringLiteral("scale") });
    parser.addOption({ QStringLiteral("orientation"),
        QStringLiteral("Device orientation at start: 1 portrait (default), 2 upside down, 3 and 4 landscape."),
        QStringLiteral("orientation") });
    parser.addOption({ QStringLiteral("calibrate-pen"),
        QStringLiteral("Open the smart-pen calibration screen after launching.") });
    parser.addOption({ QStringLiteral("microblog-token"),
        QStringLiteral("Read the microblog account's access token from standard input (one line; an empty "
                       "line removes it), keep it in the data root's credential store and end.") });
    // Qt's own platform choice passes through to Qt.
    parser.addOption({ QStringLiteral("platform"), QStringLiteral("Qt platform plugin (as QT_QPA_PLATFORM)."),
        QStringLiteral("name") });
    parser.addPositionalArgument(QStringLiteral("url"),
        QStringLiteral("URLs to open (handed to the running instance when there is one)."), QStringLiteral("[url...]"));
}

// Returns nullopt both when the option is absent (out untouched) and when the value is good (out
// written); only a bad value returns 2. For example, --orientation 5 against the range 1 to 4, or
// --scale x, which toInt rejects, both print the message and give 2.
std::optional<int> choice(const QCommandLineParser& parser, const QString& name, int low, int high, int* out)
{
    if (!parser.isSet(name))
        return std::nullopt;
    bool ok = false;
    const int value = parser.value(name).toInt(&ok);
    if (!ok || value < low || value > high) {
        std::fprintf(stderr, "inkwarden: --%s takes a number from %d to %d, not \"%s\"\n", qPrintable(name), low,
            high, qPrintable(parser.value(name)));
        return 2;
    }
    *out = value;
    return std::nullopt;
}
} // namespace

QString CommandLine::version()
{
    return QStringLiteral("inkwarden %1").arg(QStringLiteral(INKWARDEN_VERSION));
}

QString CommandLine::usage()
{
    QCommandLineParser parser;
    describe(parser);
    // Swaps the executable-name placeholder in Qt's help text for the program's name.
    return parser.helpText().replace(QStringLiteral("<executable_name>"), QStringLiteral("inkwarden"));
}

std::optional<int> CommandLine::fail(const QString& message)
{
    // The message, then a blank line, then the full usage, all on standard error.
    std::fprintf(stderr, "inkwarden: %s\n\n%s", qPrintable(message), qPrintable(usage()));
    return 2;
}

std::optional<int> CommandLine::parse(const QStringList& arguments, CommandLine* result)
{
    QCommandLineParser parser;
    describe(parser);
    if (!parser.parse(arguments))
        return fail(parser.errorText());
    if (parser.isSet(QStringLiteral("help"))) {
        std::fputs(qPrintable(usage()), stdout);
        return 0;
    }
    if (parser.isSet(QStringLiteral("version"))) {
        std::printf("%s\n", qPrintable(version()));
        return 0;
    }
    // A returned number ends parsing at once; later options are not looked at.
    if (auto code = choice(parser, QStringLiteral("scale"), 1, 2, &result->scale))
        return code;
    if (auto code = choice(parser, QStringLiteral("orientation"), 1, 4, &result->orientation))
        return code;
    result->calibratePen = parser.isSet(QStringLiteral("calibrate-pen"));
    result->microblogToken = parser.isSet(QStringLiteral("microblog-token"));
    for (const QString& argument : parser.positionalArguments()) {
        const QUrl url(argument, QUrl::StrictMode);
        // Every argument must be an absolute, strictly valid URL with a scheme of at least two
        // characters. notes/a.ink is relative, and c:/x has a one-letter scheme, so both are
        // refused.
        if (!url.isValid() || url.isRelative() || url.scheme().size() < 2)
            return fail(QStringLiteral("\"%1\" is not a URL to open").arg(argument));
        result->urls << url;
    }
    return std::nullopt;
}
