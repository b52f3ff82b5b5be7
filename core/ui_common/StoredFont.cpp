#include "core/ui_common/StoredFont.h"

#include <QtDebug>
#include <cmath>

Font StoredFont::fontNamed(const QString& postScriptName, double pointSize)
{
    if (!(pointSize > 0) || !std::isfinite(pointSize))
        pointSize = Font::labelFontSize();
    Font font = Font::fontWithName(postScriptName, pointSize);
    if (font.isNull()) {
        // A face of the host's own fonts, chosen in the font list of an earlier run.
        Font::loadSystemFamilies();
        font = Font::fontWithName(postScriptName, pointSize);
    }
    if (!font.isNull())
        return font;
    qWarning().noquote() << QStringLiteral("font \"%1\" is unknown; using %2").arg(postScriptName,
        QLatin1String(kFallbackFontName));
    const Font fallback = Font::fontWithName(QLatin1String(kFallbackFontName), pointSize);
    return fallback.isNull() ? Font::systemFontOfSize(pointSize) : fallback;
}
