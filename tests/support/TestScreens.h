#pragma once
// Stand-ins for the shelf, the desk and the user-guide reader, for tests of the application
// delegate: each writes what it is asked into a shared log ("desk save 0", "shelf prepare Alpha").
// The factory can leave out the desk or the reader, as the program does until they exist.
#include "app/DeskScreen.h"
#include "app/ScreenFactory.h"
#include "app/ShelfScreen.h"
#include "app/UserGuideScreen.h"

#include <QStringList>
#include <functional>

class TestShelf : public ShelfScreen {
public:
    explicit TestShelf(QStringList* log) : m_log(log) { }
    void prepareForBookCloseAnimation(ShelfItem* item) override;
    void bookCloseAnimationForShelfItem(ShelfItem* item) override;

private:
    QStringList* m_log;
};

class TestDesk : public DeskScreen {
public:
    explicit TestDesk(QStringList* log) : m_log(log) { }
    void setShelfItemManagedObject(ShelfItem* item) override { m_item = item; }
    ShelfItem* shelfItemManagedObject() const override { return m_item; }
    void normalizeDeskMode() override;
    void saveNotebookState(bool inBackground) override;
    void showMultitaskingGesturesWarning() override;
    void viewDidAppear(bool animated) override;
    std::function<void()> onSave, onAppear;

private:
    QStringList* m_log;
    ShelfItem* m_item = nullptr;
};

class TestGuide : public UserGuideScreen {
public:
    explicit TestGuide(QStringList* log) : m_log(log) { }
    void setShelfItemManagedObject(ShelfItem* item) override { m_item = item; }
    ShelfItem* shelfItemManagedObject() const override { return m_item; }
    void saveNotebookState() override;

private:
    QStringList* m_log;
    ShelfItem* m_item = nullptr;
};

class TestScreenFactory : public ScreenFactory {
public:
    explicit TestScreenFactory(QStringList* log) : m_log(log) { }
    std::shared_ptr<ShelfScreen> makeShelf() override;
    std::shared_ptr<DeskScreen> makeDesk() override;
    std::shared_ptr<UserGuideScreen> makeUserGuide() override;

    bool hasDesk = true;
    bool hasUserGuide = true;
    std::weak_ptr<TestShelf> lastShelf;
    std::weak_ptr<TestDesk> lastDesk;
    std::function<void(TestDesk&)> onDesk;

private:
    QStringList* m_log;
};
