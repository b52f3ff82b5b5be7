/*
 * Each screen appends one line per call to the log its factory handed it. The factory keeps the
 * last shelf and desk through weak pointers and runs onDesk on each new desk before logging "make
 * desk". It returns null for a desk or guide that its flags switch off.
 */
#include "support/TestScreens.h"

#include "core/store/ShelfItem.h"

namespace {
QString titleOf(ShelfItem* item)
{
    // A null item logs as "(none)", e.g. "shelf close (none)".
    return item ? item->title() : QStringLiteral("(none)");
}
} // namespace

void TestShelf::prepareForBookCloseAnimation(ShelfItem* item)
{
    *m_log << "shelf prepare " + titleOf(item);
}

void TestShelf::bookCloseAnimationForShelfItem(ShelfItem* item)
{
    *m_log << "shelf close " + titleOf(item);
}

void TestDesk::normalizeDeskMode()
{
    *m_log << "desk normalize";
}

void TestDesk::saveNotebookState(bool inBackground)
{
    *m_log << QStringLiteral("desk save %1").arg(inBackground);
    if (onSave)
        onSave();
}

void TestDesk::showMultitaskingGesturesWarning()
{
    *m_log << "desk warning";
}

void TestDesk::viewDidAppear(bool)
{
    if (onAppear)
        onAppear();
}

void TestGuide::saveNotebookState()
{
    *m_log << "guide save";
}

std::shared_ptr<ShelfScreen> TestScreenFactory::makeShelf()
{
    auto shelf = std::make_shared<TestShelf>(m_log);
    lastShelf = shelf;
    *m_log << "make shelf";
    return shelf;
}

std::shared_ptr<DeskScreen> TestScreenFactory::makeDesk()
{
    if (!hasDesk)
        return nullptr;
    auto desk = std::make_shared<TestDesk>(m_log);
    lastDesk = desk;
    if (onDesk)
        onDesk(*desk);
    *m_log << "make desk";
    return desk;
}

std::shared_ptr<UserGuideScreen> TestScreenFactory::makeUserGuide()
{
    if (!hasUserGuide)
        return nullptr;
    *m_log << "make guide";
    return std::make_shared<TestGuide>(m_log);
}
