/*
 * Files each test's main under its source file's base name through a static Registration; run()
 * picks one by the first argument, else by INKWARDEN_TEST in the environment, then calls it with
 * the remaining arguments.
 */
#include "TestMain.h"

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr const char* kChosenVariable = "INKWARDEN_TEST";

struct Entry {
    std::string name;
    TestMain::Function function;
};

// Built on first use, so other files' static Registrations can fill it whatever order they are
// initialized in.
std::vector<Entry>& entries()
{
    static std::vector<Entry> list;
    return list;
}

// "tests/desk/test_DeskModes.cpp" -> "test_DeskModes"
std::string baseName(const std::string& file)
{
    const auto slash = file.find_last_of('/');
    std::string name = slash == std::string::npos ? file : file.substr(slash + 1);
    const auto dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

const Entry* find(const char* name)
{
    for (const Entry& entry : entries())
        if (name && entry.name == name)
            return &entry;
    return nullptr;
}

int usage(const char* program)
{
    std::fprintf(stderr, "usage: %s <test> [test arguments...]\ntests:\n", program);
    for (const Entry& entry : entries())
        std::fprintf(stderr, "  %s\n", entry.name.c_str());
    return 2;
}

} // namespace

TestMain::Registration::Registration(const char* file, Function function)
{
    entries().push_back({ baseName(file), function });
}

int TestMain::run(int argc, char** argv)
{
    std::vector<char*> arguments(argv, argv + argc);
    // For "prog test_X -v2" the test is found and dropped, so QTest sees "prog -v2"; an unknown
    // first argument stays in the list and the environment decides.
    const Entry* entry = argc > 1 ? find(argv[1]) : nullptr;
    if (entry)
        arguments.erase(arguments.begin() + 1);
    else
        entry = find(std::getenv(kChosenVariable));
    if (!entry)
        return usage(argv[0]);
    // Set again so that child processes started from this program choose the same test.
    setenv(kChosenVariable, entry->name.c_str(), 1);
    arguments.push_back(nullptr);
    return entry->function(int(arguments.size()) - 1, arguments.data());
}

int main(int argc, char** argv)
{
    return TestMain::run(argc, argv);
}
