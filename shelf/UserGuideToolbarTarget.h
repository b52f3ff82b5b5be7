#pragma once
// What receives the user-guide reader's top-bar actions (the reader). The bar keeps no reference
// to it; its buttons call it only while it lives.
#include "platform/foundation/Guard.h"

#include <memory>

class UserGuideToolbarTarget {
public:
    virtual ~UserGuideToolbarTarget() = default;

    virtual void backToShelfButtonAction() = 0;
    virtual void thumbnailsButtonAction() = 0;

    // Alive exactly as long as this target.
    Guard toolbarTargetGuard() const { return Guard(std::weak_ptr<const void>(m_lifetime)); }

private:
    std::shared_ptr<const int> m_lifetime = std::make_shared<const int>(0);
};
