/*
 * Hands the name and size unchanged to StoredFont::fontNamed.
 */
#include "page_objects/text/TextBoxFont.h"

Font TextBoxFont::fontNamed(const QString& postScriptName, double pointSize)
{
    return StoredFont::fontNamed(postScriptName, pointSize);
}
