#pragma once
// Tests that kill a process while it works: the test executable starts itself again as the child
// (an environment variable, set to the child's argument, tells it so), reads the lines the child
// prints and kills it (SIGKILL) once enough have come.
#include <QByteArray>
#include <QCoreApplication>
#include <QList>
#include <QString>
#include <QTest>

class KilledChild {
public:
    // main() of such a test: runs `child` when the variable is set, else the test's slots.
    template <class Test> static int main(int argc, char** argv, const char* variable, int (*child)(const QString&))
    {
        QCoreApplication app(argc, argv);
        const QString argument = qEnvironmentVariable(variable);
        if (!argument.isEmpty())
            return child(argument);
        Test test;
        return QTest::qExec(&test, argc, argv);
    }

    // Starts the child with `argument` and kills it once it has printed `count` lines that begin
    // with `prefix`; returns them without the prefix. Fewer when the child stays silent for a
    // minute; none, with a warning, when it ended by itself (nothing was killed).
    static QList<QByteArray> killAfterLines(
        const char* variable, const QString& argument, const QByteArray& prefix, int count);
    // Starts the child, waits until it has printed `count` lines that begin with `counted`, then
    // `delayMs` more (so that the kill lands anywhere in its work), kills it and returns every
    // line beginning with `prefix` that it printed before it died, without the prefix (a last
    // line cut short is left out). None, with a warning, when it ended by itself.
    static QList<QByteArray> killAfterLinesAndDelay(const char* variable, const QString& argument,
        const QByteArray& prefix, const QByteArray& counted, int count, int delayMs);
};
