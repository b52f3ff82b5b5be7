/*
 * Folds text for comparisons by optionally stripping combining marks and then optionally
 * case-folding. With options 0 the text comes back unchanged.
 */
#include "platform/objectstore/TextFolding.h"

QString TextFolding::fold(const QString& text, int options)
{
    QString result = text;
    if (options & DiacriticInsensitive) {
        // Decomposing splits é into e plus a combining accent, which the loop drops. Recomposing
        // afterwards restores composed forms of the characters that remain.
        const QString decomposed = text.normalized(QString::NormalizationForm_D);
        result.clear();
        result.reserve(decomposed.size());
        for (const QChar c : decomposed) {
            const auto category = c.category();
            if (category == QChar::Mark_NonSpacing || category == QChar::Mark_SpacingCombining
                || category == QChar::Mark_Enclosing)
                continue;
            result.append(c);
        }
        result = result.normalized(QString::NormalizationForm_C);
    }
    // Case folding runs after mark removal, so both flags together turn "Café" into "cafe".
    if (options & CaseInsensitive)
        result = result.toCaseFolded();
    return result;
}
