#pragma once
// A small bundle of themes of a test's own, in a temporary folder made the bundle folder: theme
// lists, pictures and string-table entries written by the test. The catalogues are reset to read
// it, and reset again (to the build's bundle) when the fixture goes.
#include <QImage>
#include <QString>
#include <QTemporaryDir>
#include <QVariant>

class ThemeBundleFixture {
public:
    ThemeBundleFixture();
    ~ThemeBundleFixture();
    ThemeBundleFixture(const ThemeBundleFixture&) = delete;
    ThemeBundleFixture& operator=(const ThemeBundleFixture&) = delete;

    QString path() const { return m_dir.path(); }
    bool writeList(const QString& fileName, const QVariant& root);
    // name.png and name@2x.png, of `points` filled with `color`.
    bool writeImage(const QString& fileName, int width, int height, const QColor& color);
    // Adds "key" = "text"; lines to the string table.
    bool writeStrings(const QList<QPair<QString, QString>>& entries);
    // Makes the catalogues read this bundle now.
    void apply();

    static void resetCatalogues();

private:
    QTemporaryDir m_dir;
};
