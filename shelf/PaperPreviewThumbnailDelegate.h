#pragma once
// What a paper tile of the notebook sheet reports.
#include <QString>

class PaperPreviewThumbnailView;

class PaperPreviewThumbnailDelegate {
public:
    virtual ~PaperPreviewThumbnailDelegate() = default;
    // The picture was tapped; the tile marks itself selected right after.
    virtual void paperPreviewThumbnailViewSelectedPaper(PaperPreviewThumbnailView* tile, const QString& paperGUID) = 0;
    // The user confirmed deleting the tile's paper.
    virtual void paperPreviewThumbnailViewDeletePaper(PaperPreviewThumbnailView* tile, const QString& paperGUID) = 0;
    virtual void paperPreviewThumbnailViewEditPaper(PaperPreviewThumbnailView* tile, const QString& paperGUID) = 0;
};
