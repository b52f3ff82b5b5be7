#pragma once
// What a cover tile of the notebook sheet reports.
#include <QString>

class CoverPreviewThumbnailView;

class CoverPreviewThumbnailDelegate {
public:
    virtual ~CoverPreviewThumbnailDelegate() = default;
    // The picture was tapped; the tile marks itself selected right after.
    virtual void coverPreviewThumbnailViewSelectedCover(CoverPreviewThumbnailView* tile, const QString& coverGUID) = 0;
};
