#pragma once
// Notebook titles that are awkward as file names, one QTest row each (column "title"): every
// place a title becomes a file name (export, mail, the cloud, Pictures) must take all of them.
#include <QString>
#include <QTest>

namespace NotebookTitles {

inline void addRows()
{
    QTest::addColumn<QString>("title");
    QTest::newRow("backslash") << QStringLiteral("Work\\Home");
    QTest::newRow("slash") << QStringLiteral("2026/05 trip");
    QTest::newRow("leading dot") << QStringLiteral(".hidden plans");
    QTest::newRow("dot dot") << QStringLiteral("..");
    QTest::newRow("control characters") << QStringLiteral("Line\none\ttab\x01\x7f end");
    QTest::newRow("very long") << QStringLiteral("Minutes of the long meeting ").repeated(12);
    QTest::newRow("emoji") << QStringLiteral("Ideas 📝🚀");
    QTest::newRow("other scripts") << QStringLiteral("日記 Заметки ملاحظات");
}

} // namespace NotebookTitles
