#pragma once
// Small string operations on resource names and identifiers.
// Path extensions: the part of the last path component after its last ".", unless that "." is
// the component's first character (".png" has none); trailing "/" are ignored.
#include <QString>

class StringAdditions {
public:
    // True when the first occurrence of `suffix` begins where a suffix would: so false for an
    // empty or absent suffix and when the suffix also occurs earlier ("ab.ab" and "ab").
    static bool endsWith(const QString& string, const QString& suffix);
    // "full.png" -> "full.jpg"; a name without extension gets ".jpg".
    static QString pngToJpgResourceExtension(const QString& string);
    // "name.png" -> "name@2x.png"; a name without extension gives "name@2x.".
    static QString retinaResourceName(const QString& string);
    // A new UUID as 36 upper-case characters, 8-4-4-4-12.
    static QString stringWithGUID();

    static QString stringByDeletingPathExtension(const QString& path);
    static QString pathExtension(const QString& path);
};
