#include "page_objects/text/TextBoxFont.h"

#include <QtDebug>
#include <cmath>

Font TextBoxFont::fontNamed(const QString& postScriptName, double pointSize)
{
    if (!(pointSize > 0) || !std::isfinite(pointSize))
        pointSize = Font::labelFontSize();
    const Font font = Font::fontWithName(postScriptName, pointSize);
    if (!font.isNull())
        return font;
    qWarning().noquote() << QStringLiteral("font \"%1\" is unknown; using %2").arg(postScriptName,
        QLatin1String(kFallbackFontName));
    const Font fallback = Font::fontWithName(QLatin1String(kFallbackFontName), pointSize);
    return fallback.isNull() ? Font::systemFontOfSize(pointSize) : fallback;
}
