/*
 * Builds a scrolling grid whose first cell opens the desktop's file dialog. The first time the
 * view is about to appear with a picker set, it lists the pictures folder through the picker's
 * loader and adds one cell per picture. On every scroll, thumbnails are requested from the same
 * loader for cells near the visible area and dropped for cells far from it. A tap on a picture
 * hands its path to the picker, and the picker's readingChanged signal keeps that cell busy until
 * reading ends.
 */
#include "platform/ui/PhotoLibraryViewController.h"

#include "platform/services/StringTable.h"
#include "platform/ui/ActivityIndicatorView.h"
#include "platform/ui/DesktopFileDialog.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImagePickerController.h"
#include "platform/ui/Label.h"
#include "platform/ui/PhotoGridCell.h"
#include "platform/ui/PhotoLibrary.h"
#include "platform/ui/PictureLoader.h"
#include "platform/foundation/Screen.h"
#include "platform/ui/ScrollView.h"

#include <cmath>

PhotoLibraryViewController::PhotoLibraryViewController()
{
    setTitle(localized("Photos"));
    setContentSizeForViewInPopover(QSizeF(kWidth, kHeight));
}

PhotoLibraryViewController::~PhotoLibraryViewController()
{
    // The scroll view holds this controller as its delegate; clearing that before destruction
    // stops it from calling back into a destroyed object.
    if (m_scroll)
        m_scroll->setDelegate(nullptr);
}

void PhotoLibraryViewController::loadView()
{
    auto root = std::make_shared<View>(QRectF(0, 0, kWidth, kHeight));
    root->setBackgroundColor(Qt::white);
    root->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_scroll = std::make_shared<ScrollView>(root->bounds());
    m_scroll->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    m_scroll->setAlwaysBounceVertical(true);
    m_scroll->setDelegate(this);
    root->addSubview(m_scroll);

    // The message and spinner sit just below the first row, which the file entry occupies: the row
    // ends at 75 + 2 * 4 = 83, so the label's top is at 113.
    m_message = std::make_shared<Label>(QRectF(20, kCellSide + 2 * kSpacing + 30, kWidth - 40, 90));
    m_message->setFont(Font::systemFontOfSize(15));
    m_message->setTextColor(QColor(110, 114, 124));
    m_message->setTextAlignment(TextAlignment::Center);
    m_message->setNumberOfLines(0);
    m_message->setHidden(true);
    m_scroll->addSubview(m_message);

    m_spinner = std::make_shared<ActivityIndicatorView>(ActivityIndicatorView::Style::Gray);
    m_spinner->setCenter(QPointF(kWidth / 2, kCellSide + 2 * kSpacing + 40));
    m_spinner->setHidden(true);
    m_scroll->addSubview(m_spinner);

    // The file entry exists before any listing, so it is cell 0 and can be tapped while the folder
    // is still being read; until then the content is one row high.
    addCell(0, int(PhotoGridCell::Kind::FileEntry), {});
    m_scroll->setContentSize(QSizeF(kWidth, kCellSide + 2 * kSpacing));
    setView(root);
}

void PhotoLibraryViewController::viewWillAppear(bool)
{
    // Listing starts at most once: never while one is in flight, never after one has finished, and
    // never without a picker, whose loader does the work. Without a picker, a later appearance
    // tries again.
    if (m_listed || m_listing || !m_picker)
        return;
    m_listing = true;
    m_spinner->setHidden(false);
    m_spinner->startAnimating();
    // The guard above lets this point be reached only once, so the signal is connected only once.
    connect(m_picker, &ImagePickerController::readingChanged, this, &PhotoLibraryViewController::readingChanged);
    m_picker->loader().listPictures(
        PhotoLibrary::picturesFolder(), this, [this](QStringList pictures) { picturesListed(pictures); });
}

QRectF PhotoLibraryViewController::cellFrame(int index) const
{
    // Cells are laid out row by row: with 4 columns, index 5 is row 1, column 1, at x = 4 + 79 =
    // 83 and y = 83.
    const int row = index / kColumns;
    const int column = index % kColumns;
    return QRectF(kSpacing + column * (kCellSide + kSpacing), kSpacing + row * (kCellSide + kSpacing),
        kCellSide, kCellSide);
}

void PhotoLibraryViewController::addCell(int index, int kind, const QString& path)
{
    auto cell = std::make_shared<PhotoGridCell>(cellFrame(index), PhotoGridCell::Kind(kind), path);
    cell->addTarget(this, &PhotoLibraryViewController::cellTapped, ControlEventTouchUpInside);
    m_scroll->addSubview(cell);
    m_cells.push_back(cell);
}

void PhotoLibraryViewController::picturesListed(const QStringList& pictures)
{
    m_listing = false;
    m_listed = true;
    m_spinner->stopAnimating();
    m_spinner->setHidden(true);
    for (const QString& path : pictures)
        addCell(int(m_cells.size()), int(PhotoGridCell::Kind::Picture), path);
    // The row count rounds up and includes the file entry: 6 pictures plus the entry make 7 cells,
    // or 2 rows, giving a content height of 4 + 2 * 79 = 162.
    const int rows = int(std::ceil(double(m_cells.size()) / kColumns));
    m_scroll->setContentSize(QSizeF(kWidth, kSpacing + rows * (kCellSide + kSpacing)));
    // An empty folder leaves only the file entry, and the message is shown where pictures would
    // have been.
    if (pictures.isEmpty()) {
        m_message->setText(localized("NoPicturesInFolder"));
        m_message->setHidden(false);
    }
    loadVisibleThumbnails();
}

void PhotoLibraryViewController::scrollViewDidScroll(ScrollView*)
{
    loadVisibleThumbnails();
}

void PhotoLibraryViewController::loadVisibleThumbnails()
{
    if (!m_picker)
        return;
    // What shows and a screenful below it is read, so scrolling finds pictures ready; what lies
    // more than three screens away is dropped, so a large folder does not fill the memory.
    const QRectF shown = m_scroll->bounds();
    // The wanted area extends one screen below the visible part only; the kept area extends three
    // screens both above and below.
    const QRectF wanted = shown.adjusted(0, 0, 0, shown.height());
    const QRectF kept = shown.adjusted(0, -3 * shown.height(), 0, 3 * shown.height());
    // Thumbnails are requested in device pixels: at scale 2, a 75-unit cell asks for a 150-pixel
    // side.
    const int side = int(std::ceil(kCellSide * Screen::mainScale()));
    for (const auto& cell : m_cells) {
        if (cell->kind() != PhotoGridCell::Kind::Picture)
            continue;
        if (!cell->frame().intersects(kept)) {
            // Only loaded thumbnails are dropped. A cell still Loading keeps its state, and its
            // answer is still applied when it arrives.
            if (cell->thumbnailState() == PhotoGridCell::ThumbnailState::Loaded)
                cell->resetThumbnail();
            continue;
        }
        // Only placeholders inside the wanted area start a read, so Loading, Loaded and Failed
        // cells are never requested again.
        if (cell->thumbnailState() != PhotoGridCell::ThumbnailState::Placeholder || !cell->frame().intersects(wanted))
            continue;
        cell->setLoading();
        // The cell is both the request's receiver and a QPointer target, so an answer for a
        // destroyed cell is discarded.
        QPointer<PhotoGridCell> target(cell.get());
        m_picker->loader().loadThumbnail(cell->path(), side, cell.get(), [target](PictureReader::Result result) {
            if (target)
                target->setThumbnail(result.image);
        });
    }
}

void PhotoLibraryViewController::cellTapped(Control* sender)
{
    auto* cell = static_cast<PhotoGridCell*>(sender);
    // Taps are ignored while the picker is reading a picture, so only one pick runs at a time.
    if (!m_picker || m_picker->isReadingPicture())
        return;
    if (cell->kind() == PhotoGridCell::Kind::FileEntry) {
        QPointer<ImagePickerController> picker(m_picker);
        // The callback reaches the picker through a QPointer, so it does nothing if the picker has
        // been destroyed by then.
        DesktopFileDialog::choosePicture(PhotoLibrary::picturesFolder(), m_picker.data(), [picker](const QString& path) {
            if (picker)
                picker->pickFile(path);
        });
        return;
    }
    // The cell is recorded before pickFile, so the readingChanged that the pick emits finds a cell
    // to mark busy.
    m_busyCell = cell;
    m_picker->pickFile(cell->path());
}

void PhotoLibraryViewController::readingChanged(bool reading)
{
    if (m_busyCell)
        m_busyCell->setBusy(reading);
    // Clearing the cell once reading ends means a later reading started from the file dialog marks
    // no cell.
    if (!reading)
        m_busyCell = nullptr;
}
