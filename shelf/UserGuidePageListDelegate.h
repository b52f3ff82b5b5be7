#pragma once
// Told which page of the user guide's list was tapped.
class UserGuidePageListDelegate {
public:
    virtual ~UserGuidePageListDelegate() = default;
    virtual void pageSelectedFromPageList(int pageIndex) = 0;
};
