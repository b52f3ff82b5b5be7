#pragma once
// Artwork generators register here; main() runs each into the bundle folder.
#include <QDir>
#include <QImage>
#include <QPainter>
#include <QSizeF>
#include <QString>
#include <atomic>
#include <functional>
#include <vector>

class ArtContext {
public:
    explicit ArtContext(const QDir& out, const QDir& resources = QDir()) : m_out(out), m_resources(resources) {}

    // Writes <name>.png at scale 1 and <name>@2x.png at scale 2; draw() paints in points.
    bool writeImage(const QString& name, QSizeF points, const std::function<void(QPainter&)>& draw) const;
    // The same as a JPEG pair, <name>.jpg and <name>@2x.jpg, drawn over white.
    bool writeJpegImage(const QString& name, QSizeF points, const std::function<void(QPainter&)>& draw) const;
    // Writes one image at exactly the given pixel size (no @2x twin).
    bool writeImageOnce(const QString& fileName, const QImage& image) const;
    const QDir& outDir() const { return m_out; }
    // The hand-written resources; generators read their sources below its art/ folder.
    const QDir& resourcesDir() const { return m_resources; }
    // For generators that write files of their own: reports `what` and makes the run fail.
    void fail(const QString& what) const;
    bool failed() const { return m_failed; }

private:
    QDir m_out;
    QDir m_resources;
    mutable std::atomic<bool> m_failed { false }; // generators may write from several threads
};

using ArtGenerator = std::function<void(const ArtContext&)>;

struct ArtRegistry {
    static std::vector<std::pair<QString, ArtGenerator>>& generators();
};

// Put one of these at namespace scope in a generator's .cpp to register it.
struct ArtRegistration {
    ArtRegistration(const char* name, ArtGenerator gen) { ArtRegistry::generators().emplace_back(name, std::move(gen)); }
};
