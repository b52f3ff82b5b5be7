/*
 * Receives the paper string that a tap in the picker chose.
 */
#pragma once
#include <QString>

class PaperPickerViewDelegate {
public:
    virtual ~PaperPickerViewDelegate() = default;
    virtual void paperTemplateSelected(const QString& paperGUID) = 0;
};
