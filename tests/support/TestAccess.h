#pragma once
// The tests' way into shared state that the program itself never resets. Each class reached here
// names TestAccess its friend, so these hooks are no part of its public interface.
#include <QImage>
#include <functional>

class CoverThemes;
class PaperThemes;
class QPrinter;
class ShelfThemes;
class View;

class TestAccess {
public:
    // Every animation ends at once (completions still run on a later turn, in order).
    static void setInstantAnimations(bool instant);
    // Forgets an on-screen keyboard setting made in code: back to the environment's or the
    // automatic choice.
    static void resetOnScreenKeyboardSetting();
    // Forgets the loaded string table; the next lookup reads the file again.
    static void reloadStringTable();
    // Forgets the catalogue's current theme and reads the bundle's lists again.
    static void reset(CoverThemes& themes);
    static void reset(PaperThemes& themes);
    static void reset(ShelfThemes& themes);
    // Stands in for the print dialog: `panel` sets up the printer and says whether the user
    // printed. An empty function brings the dialog back.
    static void setPrintPanel(std::function<bool(QPrinter&)> panel);
    // The picture a view's drawRect drew into (null when it keeps none).
    static QImage backingPicture(const View& view);
    // Times the allocator's free memory was given back when the run loop was quiet.
    static int quietMemoryGiveBacks();
    // GL contexts made so far in the process.
    static int glContextsMade();
};
