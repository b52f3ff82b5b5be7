#pragma once
// What the shelf asks of the application delegate, which lives in a layer above the shelf: the
// hand-over values, the screen switches to the desk and the user-guide reader, the page image the
// desk left for the closing book, and the action sheet on screen.
#include "shelf/ShelfHandOver.h"

#include <QImage>

class ActionSheet;
class ShelfItem;

class ShelfAppDelegate {
public:
    virtual ~ShelfAppDelegate() = default;

    virtual ShelfHandOver shelfHandOver() const = 0;
    virtual void setShelfHandOver(const ShelfHandOver& values) = 0;

    // False when no such screen exists to switch to: the shelf then stays.
    virtual bool switchToDesk(ShelfItem* item) = 0;
    virtual bool switchToUserGuide(ShelfItem* item) = 0;

    // The desk's last page image for the closing animation; taking it clears it.
    virtual QImage takePageImageForBookClosing() = 0;

    // Dismisses the recorded action sheet with its cancel button (animated), if one shows.
    virtual void dismissVisibleActionSheet() = 0;
    // Records the action sheet now on screen (null when it went away).
    virtual void setVisibleActionSheet(ActionSheet* sheet) = 0;
};
