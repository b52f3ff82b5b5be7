#include "platform/ui/Font.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QHash>
#include <QSet>
#include <QtDebug>
#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace {

struct Backing {
    const char* file; // font file installed by tools/setup
    const char* family; // its family name, used when the file is not where we look
    bool bold;
    bool italic;
};

const Backing kSans { "LiberationSans-Regular.ttf", "Liberation Sans", false, false };
const Backing kSansBold { "LiberationSans-Bold.ttf", "Liberation Sans", true, false };
const Backing kSansItalic { "LiberationSans-Italic.ttf", "Liberation Sans", false, true };
const Backing kSansBoldItalic { "LiberationSans-BoldItalic.ttf", "Liberation Sans", true, true };
const Backing kSerif { "LiberationSerif-Regular.ttf", "Liberation Serif", false, false };
const Backing kSerifBold { "LiberationSerif-Bold.ttf", "Liberation Serif", true, false };
const Backing kSerifItalic { "LiberationSerif-Italic.ttf", "Liberation Serif", false, true };
const Backing kSerifBoldItalic { "LiberationSerif-BoldItalic.ttf", "Liberation Serif", true, true };
const Backing kMono { "LiberationMono-Regular.ttf", "Liberation Mono", false, false };
const Backing kMonoBold { "LiberationMono-Bold.ttf", "Liberation Mono", true, false };
const Backing kMonoItalic { "LiberationMono-Italic.ttf", "Liberation Mono", false, true };
const Backing kMonoBoldItalic { "LiberationMono-BoldItalic.ttf", "Liberation Mono", true, true };
const Backing kDejaVuSans { "DejaVuSans.ttf", "DejaVu Sans", false, false };
const Backing kDejaVuSansBold { "DejaVuSans-Bold.ttf", "DejaVu Sans", true, false };
const Backing kDejaVuMono { "DejaVuSansMono.ttf", "DejaVu Sans Mono", false, false };
const Backing kDejaVuMonoBold { "DejaVuSansMono-Bold.ttf", "DejaVu Sans Mono", true, false };
const Backing kDejaVuSerif { "DejaVuSerif.ttf", "DejaVu Serif", false, false };
const Backing kDejaVuSerifBold { "DejaVuSerif-Bold.ttf", "DejaVu Serif", true, false };

struct ManifestFace {
    const char* name;
    const char* family;
    const Backing* backing;
};

// Families in list order, each face in its family's order (regular first).
const ManifestFace kManifest[] = {
    { "ArialMT", "Arial", &kSans },
    { "Arial-BoldMT", "Arial", &kSansBold },
    { "Arial-ItalicMT", "Arial", &kSansItalic },
    { "Arial-BoldItalicMT", "Arial", &kSansBoldItalic },
    { "Courier", "Courier", &kMono },
    { "Courier-Bold", "Courier", &kMonoBold },
    { "Courier-Oblique", "Courier", &kMonoItalic },
    { "Courier-BoldOblique", "Courier", &kMonoBoldItalic },
    { "CourierNewPSMT", "Courier New", &kMono },
    { "CourierNewPS-BoldMT", "Courier New", &kMonoBold },
    { "CourierNewPS-ItalicMT", "Courier New", &kMonoItalic },
    { "CourierNewPS-BoldItalicMT", "Courier New", &kMonoBoldItalic },
    { "DejaVuSans", "DejaVu Sans", &kDejaVuSans },
    { "DejaVuSans-Bold", "DejaVu Sans", &kDejaVuSansBold },
    { "DejaVuSansMono", "DejaVu Sans Mono", &kDejaVuMono },
    { "DejaVuSansMono-Bold", "DejaVu Sans Mono", &kDejaVuMonoBold },
    { "DejaVuSerif", "DejaVu Serif", &kDejaVuSerif },
    { "DejaVuSerif-Bold", "DejaVu Serif", &kDejaVuSerifBold },
    { "Helvetica", "Helvetica", &kSans },
    { "Helvetica-Bold", "Helvetica", &kSansBold },
    { "Helvetica-Oblique", "Helvetica", &kSansItalic },
    { "Helvetica-BoldOblique", "Helvetica", &kSansBoldItalic },
    { "TimesNewRomanPSMT", "Times New Roman", &kSerif },
    { "TimesNewRomanPS-BoldMT", "Times New Roman", &kSerifBold },
    { "TimesNewRomanPS-ItalicMT", "Times New Roman", &kSerifItalic },
    { "TimesNewRomanPS-BoldItalicMT", "Times New Roman", &kSerifBoldItalic },
};

const char* const kSystemFont = "Helvetica";
const char* const kBoldSystemFont = "Helvetica-Bold";

const char* const kFontDirectories[] = {
    "/usr/share/fonts/truetype/liberation2",
    "/usr/share/fonts/truetype/liberation",
    "/usr/share/fonts/truetype/dejavu",
};

struct Face {
    QString name;
    QString family;
    const Backing* backing; // null for a face of the host's own fonts
    bool builtIn;
    QString systemFamily; // the host's family and style, when backing is null
    QString systemStyle;
};

// A fixed order for a family's styles (the database's order varies): the plain style first, then
// by name.
QStringList orderedStyles(QStringList styles)
{
    const auto plain = [](const QString& style) {
        return style == QLatin1String("Regular") || style == QLatin1String("Roman") || style == QLatin1String("Book")
            || style == QLatin1String("Normal");
    };
    std::sort(styles.begin(), styles.end(), [&](const QString& a, const QString& b) {
        if (plain(a) != plain(b))
            return plain(a);
        return a < b;
    });
    return styles;
}

// A PostScript-like name for a face of the host's fonts: the family and the style without
// spaces, joined by a dash ("NotoSans-Bold", "P052-Roman"), as most fonts name themselves.
QString systemFaceName(const QString& family, const QString& style)
{
    QString name = family;
    name.remove(QLatin1Char(' '));
    QString suffix = style;
    suffix.remove(QLatin1Char(' '));
    return suffix.isEmpty() ? name : name + QLatin1Char('-') + suffix;
}

class Registry {
public:
    static Registry& shared()
    {
        static Registry registry;
        return registry;
    }

    std::mutex mutex;

    // Under the mutex.
    const Face* face(const QString& name)
    {
        const auto it = m_index.constFind(name);
        return it == m_index.constEnd() ? nullptr : &m_faces[*it];
    }

    QStringList families()
    {
        QStringList out;
        for (const Face& f : m_faces) {
            if (!out.contains(f.family))
                out << f.family;
        }
        return out;
    }

    QStringList faces(const QString& family)
    {
        QStringList out;
        for (const Face& f : m_faces) {
            if (f.family == family)
                out << f.name;
        }
        return out;
    }

    bool add(const QString& name, const QString& family, const QString& like)
    {
        const Face* model = face(like);
        if (!model || m_index.contains(name) || name.isEmpty() || family.isEmpty())
            return false;
        m_faces.push_back({ name, family, model->backing, false, model->systemFamily, model->systemStyle });
        reindex();
        return true;
    }

    // Appends the host's families once (see Font::loadSystemFamilies).
    void addSystemFamilies()
    {
        if (m_systemLoaded)
            return;
        m_systemLoaded = true;
        QSet<QString> backingFamilies;
        for (const Face& f : m_faces) {
            if (f.backing)
                backingFamilies.insert(QString::fromLatin1(f.backing->family));
        }
        QStringList known = families();
        // Fontconfig's aliases stand for other families.
        known << QStringLiteral("Sans Serif") << QStringLiteral("Serif") << QStringLiteral("Monospace");
        for (const QString& listed : QFontDatabase::families(QFontDatabase::Latin)) {
            // "P052 [urw]": a family that several foundries provide; any of them will do.
            const QString family = listed.section(QLatin1String(" ["), 0, 0);
            if (backingFamilies.contains(family) || known.contains(family) || QFontDatabase::isPrivateFamily(listed)
                || !QFontDatabase::isSmoothlyScalable(listed)
                || QFontDatabase::writingSystems(listed).contains(QFontDatabase::Symbol))
                continue;
            known << family;
            for (const QString& style : orderedStyles(QFontDatabase::styles(family))) {
                const QString name = systemFaceName(family, style);
                if (m_index.contains(name))
                    continue;
                m_faces.push_back({ name, family, nullptr, false, family, style });
                m_index.insert(name, int(m_faces.size()) - 1);
            }
        }
    }

    void removeFamily(const QString& family)
    {
        std::erase_if(m_faces, [&](const Face& f) { return f.family == family && !f.builtIn; });
        reindex();
    }

    // The Qt family to ask for, loading the backing file on first use.
    QString qtFamily(const Backing* backing)
    {
        const auto it = m_loaded.constFind(backing);
        if (it != m_loaded.constEnd())
            return *it;
        QString family = QString::fromLatin1(backing->family);
        QString path;
        for (const char* dir : kFontDirectories) {
            const QString candidate
                = QDir(QString::fromLatin1(dir)).filePath(QString::fromLatin1(backing->file));
            if (QFileInfo::exists(candidate)) {
                path = candidate;
                break;
            }
        }
        if (path.isEmpty()) {
            qWarning("font file %s not found (tools/setup installs it); using the system's %s", backing->file,
                backing->family);
        } else {
            const int id = QFontDatabase::addApplicationFont(path);
            const QStringList families = QFontDatabase::applicationFontFamilies(id);
            if (id < 0 || families.isEmpty())
                qWarning("font file %s could not be loaded", qPrintable(path));
            else
                family = families.first();
        }
        m_loaded.insert(backing, family);
        return family;
    }

private:
    Registry()
    {
        for (const ManifestFace& f : kManifest)
            m_faces.push_back(
                { QString::fromLatin1(f.name), QString::fromLatin1(f.family), f.backing, true, {}, {} });
        reindex();
    }

    void reindex()
    {
        m_index.clear();
        for (int i = 0; i < int(m_faces.size()); ++i)
            m_index.insert(m_faces[i].name, i);
    }

    std::vector<Face> m_faces;
    QHash<QString, int> m_index;
    bool m_systemLoaded = false;
    QHash<const Backing*, QString> m_loaded;
};

bool haveGuiApplication()
{
    if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return true;
    static std::once_flag warned;
    std::call_once(warned, [] { qWarning("fonts need a QGuiApplication"); });
    return false;
}

} // namespace

Font Font::fontWithName(const QString& postScriptName, double pointSize)
{
    if (!haveGuiApplication() || !(pointSize > 0) || !std::isfinite(pointSize))
        return {};
    Registry& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    const Face* face = registry.face(postScriptName);
    if (!face)
        return {};
    Font font;
    font.m_name = face->name;
    font.m_family = face->family;
    font.m_size = pointSize;
    QFont q;
    if (face->backing) {
        q.setFamily(registry.qtFamily(face->backing));
        q.setWeight(face->backing->bold ? QFont::Bold : QFont::Normal);
        q.setItalic(face->backing->italic);
    } else {
        q.setFamily(face->systemFamily);
        q.setStyleName(face->systemStyle);
    }
    q.setPixelSize(std::max(1, int(std::lround(pointSize))));
    // Unhinted outlines: widths scale with the size and do not depend on the host's settings.
    q.setHintingPreference(QFont::PreferNoHinting);
    q.setKerning(true);
    font.m_qfont = q;
    return font;
}

Font Font::systemFontOfSize(double pointSize)
{
    return fontWithName(kSystemFont, pointSize);
}

Font Font::boldSystemFontOfSize(double pointSize)
{
    return fontWithName(kBoldSystemFont, pointSize);
}

void Font::loadSystemFamilies()
{
    if (!haveGuiApplication())
        return;
    Registry& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    registry.addSystemFamilies();
}

QStringList Font::familyNames()
{
    Registry& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    return registry.families();
}

QStringList Font::fontNamesForFamilyName(const QString& familyName)
{
    Registry& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    return registry.faces(familyName);
}

bool Font::registerFace(const QString& postScriptName, const QString& familyName, const QString& likeFace)
{
    Registry& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    return registry.add(postScriptName, familyName, likeFace);
}

void Font::unregisterFamily(const QString& familyName)
{
    Registry& registry = Registry::shared();
    std::lock_guard lock(registry.mutex);
    registry.removeFamily(familyName);
}

Font Font::fontWithSize(double pointSize) const
{
    return isNull() ? Font() : fontWithName(m_name, pointSize);
}

double Font::lineHeight() const
{
    return isNull() ? 0 : QFontMetricsF(m_qfont).lineSpacing();
}

double Font::ascender() const
{
    return isNull() ? 0 : QFontMetricsF(m_qfont).ascent();
}

double Font::descender() const
{
    return isNull() ? 0 : -QFontMetricsF(m_qfont).descent();
}

double Font::leading() const
{
    return isNull() ? 0 : QFontMetricsF(m_qfont).leading();
}
