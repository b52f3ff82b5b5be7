#pragma once
// A store of the test's own for the theme catalogues: a temporary data root with a fresh store,
// seeded as on a first launch (with the paper catalogue answering the seed), the catalogues reset,
// and the run loop on a manual clock. Everything is undone when the fixture goes.
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QVariantMap>
#include <memory>

class ApplicationDefaults;
class ManualClock;
class StoreStack;

class ThemeStoreFixture {
public:
    explicit ThemeStoreFixture(double now = 500000000);
    ~ThemeStoreFixture();
    ThemeStoreFixture(const ThemeStoreFixture&) = delete;
    ThemeStoreFixture& operator=(const ThemeStoreFixture&) = delete;

    StoreStack& store() { return *m_stack; }
    ApplicationDefaults* settings();
    ManualClock& clock() { return *m_clock; }
    // Closes the store and opens it again, as a restart would (rows are read afresh).
    void reopen();
    // Closes the store and opens a new one in the very same memory, as a later store may come to
    // live at the address of an earlier one; the catalogues keep what they had selected.
    void replaceStoreInPlace();
    qint64 count(const QString& entity);

    // A folder of pack pictures: each name with its "@2x" twin (unless `twin` is false), solid
    // `color`, `w` x `h` points.
    QString packFolder();
    bool writePackImage(const QString& name, const QColor& color, int w = 4, int h = 4, bool twin = true);
    QString library() const;
    // Library/<kind>/<guid>, where a stored theme's pictures go ("cover", "paper" or "shelf").
    QString themeFolder(const QString& kind, const QString& guid) const;

private:
    QTemporaryDir m_root;
    QTemporaryDir m_pack;
    std::unique_ptr<StoreStack> m_stack;
    ManualClock* m_clock = nullptr;
};
