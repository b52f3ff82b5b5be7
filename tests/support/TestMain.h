#pragma once
// The tests of a folder are one program (their sources compile together): each test file registers
// its main function under the file's name, and the program runs the one its first argument names.
// A child process that a test starts from the same program runs the same test file's main: the
// choice is passed on in the environment.
#include <QTest>

class TestMain {
public:
    using Function = int (*)(int argc, char** argv);

    struct Registration {
        Registration(const char* file, Function function);
    };

    // main() of a test program: `program test_Name [QTest arguments...]`.
    static int run(int argc, char** argv);
};

#define INKWARDEN_TEST_ENTRY(function) static const TestMain::Registration testRegistration(__FILE__, &(function));

// QTEST_MAIN and QTEST_GUILESS_MAIN, with the test file's own main function in place of main().
#define INKWARDEN_TEST_WRAPPER(TestObject, ...)                                                                      \
    static int testMainOf(int argc, char** argv)                                                                     \
    {                                                                                                                \
        QT_PREPEND_NAMESPACE(QTest::Internal::callInitMain)<TestObject>();                                           \
        __VA_ARGS__                                                                                                  \
        TestObject tc;                                                                                               \
        QTEST_SET_MAIN_SOURCE_PATH                                                                                   \
        return QTest::qExec(&tc, argc, argv);                                                                        \
    }                                                                                                                \
    INKWARDEN_TEST_ENTRY(testMainOf)

#define INKWARDEN_TEST_MAIN(TestObject) INKWARDEN_TEST_WRAPPER(TestObject, QTEST_MAIN_SETUP())
#define INKWARDEN_TEST_GUILESS_MAIN(TestObject) INKWARDEN_TEST_WRAPPER(TestObject, QTEST_QAPP_SETUP(QCoreApplication))
