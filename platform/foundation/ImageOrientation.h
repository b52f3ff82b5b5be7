#pragma once
// The orientation flag an image carries: how its stored pixels must be turned to be seen upright.
// The numbers are the platform's; a photo's EXIF orientation maps onto them (Image::fromExif).
enum class ImageOrientation {
    Up = 0, // EXIF 1: stored as seen
    Down = 1, // EXIF 3: turned half a turn
    Left = 2, // EXIF 8: stored turned a quarter clockwise; shown turned back counter-clockwise
    Right = 3, // EXIF 6: stored turned a quarter counter-clockwise; shown turned clockwise
    UpMirrored = 4, // EXIF 2: mirrored left to right
    DownMirrored = 5, // EXIF 4: mirrored top to bottom
    LeftMirrored = 6, // EXIF 5: mirrored along the main diagonal
    RightMirrored = 7, // EXIF 7: mirrored along the other diagonal
};
