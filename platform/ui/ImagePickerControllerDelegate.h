#pragma once
// What the image picker tells its delegate, on the main run loop.
#include "platform/ui/ImagePickerMediaInfo.h"

class ImagePickerController;

class ImagePickerControllerDelegate {
public:
    virtual ~ImagePickerControllerDelegate() = default;

    // The user picked an item. The picker stays up: the delegate dismisses it.
    virtual void imagePickerControllerDidFinishPickingMediaWithInfo(
        ImagePickerController* picker, const ImagePickerMediaInfo& info) = 0;
    // Not sent by the popover picker (a touch outside the popover closes it).
    virtual void imagePickerControllerDidCancel(ImagePickerController* picker) { }
};
