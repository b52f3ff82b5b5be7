#pragma once
// Stands in for the application under the shelf: records the notebooks it is asked to open, the
// values handed over (and whether the page-storage lock was held then), the user guides asked
// for and the action sheets dismissed.
#include "core/store/DataServices.h"
#include "shelf/ShelfAppDelegate.h"

#include <QImage>
#include <QList>

class ShelfScreenAppDelegate : public ShelfAppDelegate {
public:
    ShelfHandOver shelfHandOver() const override { return values; }
    void setShelfHandOver(const ShelfHandOver& v) override
    {
        values = v;
        lockedWhileHandingOver = DataServices::sharedDataServices().isLockedByCurrentThread();
    }
    bool switchToDesk(ShelfItem* item) override
    {
        desks << item;
        return hasDesk;
    }
    bool switchToUserGuide(ShelfItem* item) override
    {
        guides << item;
        return false;
    }
    QImage takePageImageForBookClosing() override { return {}; }
    void dismissVisibleActionSheet() override { ++dismissals; }
    void setVisibleActionSheet(ActionSheet*) override { }

    ShelfHandOver values;
    bool hasDesk = true;
    bool lockedWhileHandingOver = false;
    QList<ShelfItem*> desks, guides;
    int dismissals = 0;
};
