#pragma once
// The recently used stickers as the store keeps them (RecentStickers rows, usageOrder 0 the most
// recent) and the sticker chosen last (ApplicationDefaults.mostRecentSticker), on the main
// context. Main thread only.
#include <QList>

class RecentStickerList {
public:
    // The codes of all rows by usageOrder, most recent first.
    static QList<int> recentCodes();
    // The chosen code goes to the front as a new row 0; the rows before its old row move back one
    // and its old row goes; a code not in the list pushes the oldest row out. The list keeps its
    // length (an empty list gets its first row), numbered 0 to n - 1. The code becomes the most
    // recent sticker, committed.
    static void addStickerToMostRecent(int code);
    // The code chosen last; the front of the first-run list when none is stored or the stored
    // one is no sticker of the panel.
    static int mostRecentSticker();
};
