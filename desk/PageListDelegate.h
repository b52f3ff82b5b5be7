#pragma once
#include <cstdint>

class PageListDelegate {
public:
    virtual ~PageListDelegate() = default;
    // 0-based; the blank page past the last stored one is the page count.
    virtual void pageSelectedFromPageList(uint32_t pageIndex) = 0;
};
