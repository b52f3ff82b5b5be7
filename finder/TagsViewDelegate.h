#pragma once
// What the tag editor tells its owner: a tag chosen, a tag removed.
class Tag;

class TagsViewDelegate {
public:
    virtual ~TagsViewDelegate() = default;
    virtual void tagAdded(Tag* tag) = 0;
    virtual void tagRemoved(Tag* tag) = 0;
};
