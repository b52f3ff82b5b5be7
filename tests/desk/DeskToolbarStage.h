#pragma once
// The desk's toolbar on the shelf theme's bar picture, as the desk lays it out, for pictures of
// the toolbar and of what hangs below it.
#include "core/themes/ShelfThemes.h"
#include "desk/DeskToolbarTarget.h"
#include "desk/DeskToolbarView.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"

#include <functional>
#include <memory>

// The bar picture (60 points high) and the toolbar (44 points) over it, `width` wide, added to
// `parent` at the top; `setUp` dresses the toolbar before it shows.
struct DeskToolbarStage {
    std::shared_ptr<ImageView> toolbarImageView;
    std::shared_ptr<DeskToolbarView> toolbar;

    DeskToolbarStage(View* parent, double width, DeskToolbarTarget* target,
        const std::function<void(DeskToolbarView*)>& setUp = {})
    {
        toolbarImageView = std::make_shared<ImageView>(QRectF(0, 0, width, 60));
        toolbarImageView->setImage(ShelfThemes::sharedShelfThemes().deskToolbarImage());
        parent->addSubview(toolbarImageView);
        toolbar = std::make_shared<DeskToolbarView>(QRectF(0, 0, width, 44), target);
        toolbar->debuggingButton1()->setHidden(true);
        if (setUp)
            setUp(toolbar.get());
        parent->addSubview(toolbar);
    }
};
