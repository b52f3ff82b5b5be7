#include "platform/objectstore/WildcardPattern.h"

#include <QList>

bool WildcardPattern::matches(const QString& text, const QString& pattern)
{
    const QList<uint> t = text.toUcs4();
    const QList<uint> p = pattern.toUcs4();
    qsizetype ti = 0, pi = 0;
    // The last star seen and the text position it was tried at: on a mismatch the star takes one
    // more character (each star only ever needs the latest one, so this stays linear per star).
    qsizetype starAt = -1, starText = 0;
    while (ti < t.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starAt = pi++;
            starText = ti;
        } else if (pi < p.size() && (p[pi] == '?' || p[pi] == t[ti])) {
            ++pi;
            ++ti;
        } else if (starAt >= 0) {
            pi = starAt + 1;
            ti = ++starText;
        } else {
            return false;
        }
    }
    while (pi < p.size() && p[pi] == '*')
        ++pi;
    return pi == p.size();
}
