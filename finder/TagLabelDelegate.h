#pragma once
// What a selected tag chip tells its field: a backspace (remove me) or Return (back to typing).
class TagLabel;

class TagLabelDelegate {
public:
    virtual ~TagLabelDelegate() = default;
    virtual void tagLabelBackspaceAction(TagLabel* label) = 0;
    virtual void tagLabelReturnAction(TagLabel* label) = 0;
};
