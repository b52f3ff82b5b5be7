#pragma once
// The photo-library page of the image picker: the pictures of the user's pictures folder as a
// grid of square thumbnails, newest first, behind an entry that opens the desktop's file dialog.
// The folder is listed and the thumbnails read in the background; each cell shows a placeholder
// until its thumbnail arrives, and only cells near the visible part are read.
#include "platform/ui/ScrollViewDelegate.h"
#include "platform/ui/ViewController.h"

#include <QPointer>
#include <QStringList>
#include <memory>
#include <vector>

class ActivityIndicatorView;
class Control;
class ImagePickerController;
class Label;
class PhotoGridCell;
class ScrollView;

class PhotoLibraryViewController : public ViewController, public ScrollViewDelegate {
    Q_OBJECT
public:
    static constexpr int kColumns = 4;
    static constexpr double kCellSide = 75;
    static constexpr double kSpacing = 4;
    static constexpr double kWidth = 320;
    static constexpr double kHeight = 480;

    PhotoLibraryViewController();
    ~PhotoLibraryViewController() override;

    void setPicker(ImagePickerController* picker) { m_picker = picker; }

    void loadView() override;
    void viewWillAppear(bool animated) override;

    // The grid: cell 0 is the file entry, then one per picture.
    const std::vector<std::shared_ptr<PhotoGridCell>>& cells() const { return m_cells; }
    bool isListing() const { return m_listing; }
    ScrollView* scrollView() const { return m_scroll.get(); }

    void scrollViewDidScroll(ScrollView* scrollView) override;

private:
    void picturesListed(const QStringList& pictures);
    void addCell(int index, int kind, const QString& path);
    void loadVisibleThumbnails();
    void cellTapped(Control* sender);
    void readingChanged(bool reading);
    QRectF cellFrame(int index) const;

    QPointer<ImagePickerController> m_picker;
    std::shared_ptr<ScrollView> m_scroll;
    std::shared_ptr<Label> m_message;
    std::shared_ptr<ActivityIndicatorView> m_spinner;
    std::vector<std::shared_ptr<PhotoGridCell>> m_cells;
    QPointer<PhotoGridCell> m_busyCell;
    bool m_listing = false;
    bool m_listed = false;
};
