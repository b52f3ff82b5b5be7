#pragma once
// The placement overlay's menu choices, for the desk to carry out.
class ImageTransformerContainerView;

class ImageTransformerContainerDelegate {
public:
    virtual ~ImageTransformerContainerDelegate() = default;
    virtual void imageTransformerContainerViewPaste(ImageTransformerContainerView* view) = 0;
    virtual void imageTransformerContainerViewCancel(ImageTransformerContainerView* view) = 0;
    virtual void imageTransformerContainerViewCut(ImageTransformerContainerView* view) = 0;
    virtual void imageTransformerContainerViewCopy(ImageTransformerContainerView* view) = 0;
};
