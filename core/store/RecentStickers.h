#pragma once
// One entry of the recently used stickers: its code point and its place in the list (0 most recent).
#include "platform/objectstore/ManagedObject.h"

class RecentStickers : public ManagedObject {
public:
    static constexpr const char* kEntityName = "RecentStickers";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* stickerHexCode = "stickerHexCode";
        static constexpr const char* usageOrder = "usageOrder";
    };

    std::optional<int> stickerHexCode();
    void setStickerHexCode(std::optional<int> value);
    std::optional<int> usageOrder();
    void setUsageOrder(std::optional<int> value);
};
