/*
 * Runs the placement overlay from touches: touchesBegan picks a handle, the movable view itself or
 * a new selection, and touchesMoved stretches or rotates the movable view by a view transform
 * measured from the gesture's start. endOperation then bakes that transform into
 * m_currentTransform through displayTransformed and brings the handles and edit menu back after a
 * delay. m_currentTransform maps m_startingFrame (the photo's unscaled size, or a selection's
 * first 1 x 1 frame) to the movable view's box, and renderPhoto draws the photo through it both on
 * screen and for getTransformedImage. Each show or hide of the handles cancels the delayed show
 * still pending. Menu choices other than Reset go to the delegate.
 */
#include "page_objects/placement/ImageTransformerContainerView.h"

#include "core/ui_common/ImageAdditions.h"
#include "page_objects/placement/ImageTransformerView.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Image.h"
#include "platform/foundation/ImageCanvas.h"
#include "platform/foundation/RunLoop.h"
#include "platform/foundation/Screen.h"
#include "platform/services/Bundle.h"
#include "platform/services/StringTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/MenuController.h"
#include "platform/ui/Touch.h"
#include "platform/ui/ViewAnimation.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

constexpr const char* kPasteAction = "pasteMenuAction";
constexpr const char* kResetAction = "resetMenuAction";
constexpr const char* kCutAction = "cutMenuAction";
constexpr const char* kCopyAction = "copyMenuAction";
constexpr const char* kCancelAction = "cancelMenuAction";
// The name given to the delayed showControlPoints call, so that call can be cancelled without
// cancelling other performs for this view.
constexpr const char* kShowHandles = "showControlPoints";

const char* const kHandleImages[10] = { "dot-blank.png", "dot-blank.png", "dot-top-right.png", "dot-blank.png",
    "dot-blank.png", "dot-bottom-left.png", "dot-blank.png", "dot-blank.png", "dot-rotate.png",
    "dot-snap-rotate.png" };

// Which edge of the movable view a stretching handle drags on each axis: -1 the left (top) one,
// +1 the right (bottom) one, 0 none; and whether it keeps the proportions.
struct HandleRole {
    int x;
    int y;
    bool proportional;
};
// Indexed by ControlPoint tag 0 to 8, with entry 0 unused. Only the top-right (3) and bottom-left
// (6) corners keep proportions; top-left (1) and bottom-right (8) stretch each axis freely.
constexpr HandleRole kHandleRoles[9] = { {}, { -1, -1, false }, { 0, -1, false }, { 1, -1, true },
    { -1, 0, false }, { 1, 0, false }, { -1, 1, true }, { 0, 1, false }, { 1, 1, false } };

// How far the touch is from the edge that stays, as a share of the length; 1 for no distance.
double stretchRatio(double distance, double length)
{
    // A touch exactly on the staying edge counts as one point away, so the frame is one point
    // across rather than zero: length 200 with distance 0 gives 0.005, distance 100 gives 0.5, and
    // distance -50 gives -0.25, crossed and mirrored.
    return (distance == 0 ? 1.0 : distance) / length;
}

// One axis of a stretched frame: the edge opposite the handle stays where it was. The top or left
// edge of a free handle that has not crossed it is at the touch, also when the touch lies on that
// edge (the frame's one point then reaches past it).
void stretchAxis(int role, double start, double length, double ratio, std::optional<double> touch, double& origin,
    double& size)
{
    if (role == 0) {
        origin = start;
        size = length;
        return;
    }
    // Example for a left handle (role -1) with start 100, length 200 and ratio 0.75: fixed is 300
    // and moving is 150, so origin is 150 and size 150. With the touch on the fixed edge at 300
    // the ratio is 0.005, the size is 1 and the origin is the touch, 300.
    const double fixed = role > 0 ? start : start + length;
    const double moving = fixed + role * ratio * length;
    origin = role < 0 && ratio > 0 && touch ? *touch : std::min(fixed, moving);
    size = std::abs(moving - fixed);
}

QTransform linearPart(const QTransform& t)
{
    // Keeps scale, rotation and mirroring and drops the translation, so m_currentTransform shapes
    // the photo but never moves it.
    return QTransform(t.m11(), t.m12(), t.m21(), t.m22(), 0, 0);
}

} // namespace

ImageTransformerContainerView::ImageTransformerContainerView(const QRectF& frame)
    : View(frame)
{
    setMultipleTouchEnabled(true);
    setClipsToBounds(true);
    m_imageTransformerView = std::make_shared<ImageTransformerView>(QRectF(0, 0, 1, 1));
    m_imageTransformerView->setTag(kMovableViewTag);
    m_imageTransformerView->setDelegate(this);
    m_imageTransformerView->setHidden(true); // a selection shows once it begins
    addSubview(m_imageTransformerView);
    // Handle tags equal the ControlPoint values, and each handle sits at index tag minus one,
    // which controlPoint and positionControlPoints rely on.
    for (int tag = 1; tag <= 10; ++tag) {
        auto handle = std::make_shared<ImageView>(QRectF(0, 0, kHandleSide, kHandleSide));
        handle->setImage(Bundle::imageNamed(QString::fromLatin1(kHandleImages[tag - 1])));
        handle->setTag(tag);
        handle->setUserInteractionEnabled(true);
        handle->setHidden(true);
        addSubview(handle);
        m_controlPoints[size_t(tag - 1)] = handle;
    }
}

ImageTransformerContainerView::~ImageTransformerContainerView()
{
    // Drops any delayed showControlPoints, whose closure captures this, and unhooks the shared
    // menu, the first responder and the movable view's delegate from this overlay.
    RunLoop::main().cancelPerforms(this);
    MenuController& menu = MenuController::sharedMenuController();
    if (menu.targetView() == this)
        menu.setMenuVisible(false);
    if (isFirstResponder())
        resignFirstResponder();
    m_imageTransformerView->setDelegate(nullptr);
}

ImageView* ImageTransformerContainerView::controlPoint(int tag) const
{
    return tag >= 1 && tag <= 10 ? m_controlPoints[size_t(tag - 1)].get() : nullptr;
}

QSize ImageTransformerContainerView::maximumSourcePixels()
{
    return QSize(736 * 2, 864 * 2);
}

// ---------------------------------------------------------------------------------------------
// The photo

void ImageTransformerContainerView::setSourceImage(const QImage& image)
{
    if (image.isNull())
        return;
    // A quarter-turn orientation swaps the sides, so the bounds below apply to the photo as it
    // stands upright.
    const ImageOrientation flag = Image::orientation(image);
    QSizeF upright(image.width(), image.height());
    if (Image::isValidOrientation(flag) && Image::isQuarterTurn(flag))
        upright.transpose();
    const QSize most = maximumSourcePixels();
    // Never enlarges. For a 4000 x 3000 upright photo the page bounds give min(1472/4000,
    // 1728/3000) = 0.368, which makes 1472 x 1104 pixels unless kMaxPhotoSide is smaller.
    const double factor = std::min({ 1.0, most.width() / upright.width(), most.height() / upright.height(),
        ImageAdditions::kMaxPhotoSide / std::max(upright.width(), upright.height()) });
    // At least one pixel a side, so a very thin photo never rounds to an empty canvas.
    const QSizeF pixels(std::max(1.0, std::round(upright.width() * factor)), std::max(1.0, std::round(upright.height() * factor)));
    ImageCanvas canvas(pixels, false, 1);
    if (!canvas.isValid())
        return;
    Image::drawImage(canvas.painter(), image, QRectF(QPointF(), pixels));
    m_sourceImage = canvas.image();
    const double scale = Screen::mainScale();
    m_sourceImage.setDevicePixelRatio(scale);
    // Points are pixels over the screen scale, so each photo pixel lands on one screen pixel: 1472
    // pixels at scale 2 are 736 points.
    m_sourceImageSize = pixels / scale;
    m_photoMode = true;
    m_imageTransformerView->setHidden(false);
    reset();
}

double ImageTransformerContainerView::getSizeAdjustmentRatio(QSizeF size, QSizeF toSize)
{
    // Example: 736 x 552 into 700 x 500 gives min(0.951, 0.906) = 0.906; into 1024 x 768 it gives
    // 1.
    if (size.width() <= toSize.width() && size.height() <= toSize.height())
        return 1;
    // A size that does not fit but has an empty or negative side also gets 1, with no division by
    // zero.
    if (size.width() <= 0 || size.height() <= 0)
        return 1;
    return std::min(toSize.width() / size.width(), toSize.height() / size.height());
}

// Fitted into the overlay's own rectangle, which in landscape is its turned frame.
void ImageTransformerContainerView::reset()
{
    if (!m_photoMode)
        return;
    const QSizeF area = bounds().size();
    const double k = getSizeAdjustmentRatio(m_sourceImageSize, area);
    m_currentTransform = QTransform::fromScale(k, k);
    // The unscaled photo centred in the overlay; this overlay uses only the size of this frame
    // mapped through m_currentTransform, never its position.
    m_startingFrame = QRectF(QPointF(area.width() / 2 - m_sourceImageSize.width() / 2,
                                 area.height() / 2 - m_sourceImageSize.height() / 2),
        m_sourceImageSize);
    ViewAnimation::performWithoutAnimation([&] {
        m_imageTransformerView->setTransform(QTransform());
        m_imageTransformerView->setCenter(bounds().center());
    });
    displayTransformed();
    hideControlPoints();
    becomeFirstResponder();
    setupMenuItems();
    showControlPointsAfter(kHandlesAfterReset);
}

QImage ImageTransformerContainerView::renderPhoto(QSizeF canvasSize, const QRectF& clip) const
{
    ImageCanvas canvas(clip.size());
    if (!canvas.isValid())
        return {};
    QPainter& p = canvas.painter();
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // Puts the photo's centre at the centre of the full canvasSize, shifted by the clip's origin,
    // so only the clip's part falls on the smaller canvas: for a 400 x 300 canvas with the clip at
    // (100, 50) the centre lands at (100, 100), which is (200, 150) of the full canvas.
    p.translate(canvasSize.width() / 2 - clip.x(), canvasSize.height() / 2 - clip.y());
    p.setTransform(m_currentTransform, true);
    const QSizeF size = m_sourceImageSize;
    // The photo is drawn at its size in points around the origin, so m_currentTransform scales,
    // turns and mirrors it about its centre.
    Image::drawImage(p, m_sourceImage, QRectF(-size.width() / 2, -size.height() / 2, size.width(), size.height()));
    return canvas.image();
}

void ImageTransformerContainerView::displayTransformed()
{
    ImageTransformerView* movable = m_imageTransformerView.get();
    ViewAnimation::performWithoutAnimation([&] {
        if (!m_photoMode) {
            // A selection is never smaller than 40 x 40.
            const QRectF f = movable->frame();
            QTransform t = movable->transform();
            // Scales the live transform up on each axis that is too short: a 20 x 10 frame gets
            // factors 2 and 4 and ends at 40 x 40. The 1e-6 keeps a zero side from dividing by
            // zero.
            if (f.width() < kMinimumSelection)
                t.scale(kMinimumSelection / std::max(f.width(), 1e-6), 1);
            if (f.height() < kMinimumSelection)
                t.scale(1, kMinimumSelection / std::max(f.height(), 1e-6));
            movable->setTransform(t);
            becomeFirstResponder();
        }
        const QPointF centre = movable->center();
        // Bakes the finished gesture's scale and rotation into the kept transform, applied after
        // the earlier ones. The view's own transform is then cleared, so it shows its box
        // untransformed at the same centre.
        m_currentTransform = m_currentTransform * linearPart(movable->transform());
        const QRectF box = Geometry::apply(m_startingFrame, m_currentTransform);
        movable->setTransform(QTransform());
        movable->setBounds(QRectF(QPointF(), box.size()));
        movable->setCenter(centre);

        ImageView* shown = movable->imageView();
        // Only the part within kRenderMargin of the overlay gets an image: a view from x -500 to
        // 1300 over a 768-wide overlay renders -100 to 868, which is 968 points instead of 1800.
        const QRectF visible = Geometry::intersection(
            movable->frame(), bounds().adjusted(-kRenderMargin, -kRenderMargin, kRenderMargin, kRenderMargin));
        if (Geometry::isEmpty(visible)) {
            shown->setImage(QImage());
            // This return leaves only the lambda; setNeedsDisplay below still runs.
            return;
        }
        const QRectF inMovable = visible.translated(-movable->frame().topLeft());
        shown->setFrame(inMovable);
        if (m_photoMode)
            shown->setImage(renderPhoto(box.size(), inMovable));
    });
    movable->setNeedsDisplay();
}

QRectF ImageTransformerContainerView::getPlacementRect() const
{
    if (m_imageTransformerView->isHidden())
        return Geometry::nullRect();
    const QRectF inside = Geometry::intersection(m_imageTransformerView->frame(), bounds());
    if (Geometry::isEmpty(inside))
        return Geometry::nullRect();
    return Geometry::integral(inside);
}

QImage ImageTransformerContainerView::getTransformedImage() const
{
    const QRectF placement = getPlacementRect();
    if (!m_photoMode || Geometry::isNull(placement))
        return {};
    // The photo is drawn about the centre of its whole-point canvas, as placing it always has.
    const QSizeF canvas = Geometry::integral(Geometry::apply(m_startingFrame, m_currentTransform)).size();
    // The clip is the placement rectangle in the movable view's coordinates, so the image holds
    // exactly what lies inside the overlay.
    return renderPhoto(canvas, convertRectToView(placement, m_imageTransformerView.get()));
}

// ---------------------------------------------------------------------------------------------
// Touches

void ImageTransformerContainerView::touchesBegan(const TouchSet& touches, Event*)
{
    // A new touch during a gesture is ignored, and only the first touch of a set is followed.
    if (m_operationActive || touches.isEmpty())
        return;
    Touch* touch = touches.first();
    const QPointF at = touch->locationInView(this);
    View* hit = touch->view();
    ImageTransformerView* movable = m_imageTransformerView.get();
    bool started = false;
    // A handle is a direct subview tagged 1 to 10; the superview check keeps tagged views inside
    // the movable view from counting as handles.
    if (hit && hit->superview() == this && hit->tag() >= 1 && hit->tag() <= 10) {
        m_activeControlPoint = hit->tag();
        started = true;
    } else if (hit && (hit == movable || hit->isDescendantOfView(movable))) {
        // Touching the photo or the selection itself starts no stretch or rotation here;
        // touchesMoved does nothing with controlPointNone.
        m_activeControlPoint = controlPointNone;
        started = true;
    } else if (!m_photoMode) {
        beginSelection(at);
        started = true;
    }
    if (!started)
        return;
    m_operationActive = true;
    hideControlPoints();
    m_startPoint = at;
    m_currentFrame = movable->frame();
}

void ImageTransformerContainerView::beginSelection(QPointF at)
{
    ImageTransformerView* movable = m_imageTransformerView.get();
    ViewAnimation::performWithoutAnimation([&] {
        movable->setHidden(false);
        movable->setTransform(QTransform());
        movable->setFrame(QRectF(at, QSizeF(1, 1)));
    });
    // The new 1 x 1 selection is dragged open by its bottom-right corner: a drag from (100, 100)
    // to (250, 180) gives ratios 150 and 80, so a 150 x 80 frame at (100, 100).
    m_activeControlPoint = controlPointBottomRight;
    m_startingFrame = movable->frame();
    m_currentTransform = QTransform();
    becomeFirstResponder();
    setupMenuItems();
}

void ImageTransformerContainerView::touchesMoved(const TouchSet& touches, Event*)
{
    if (!m_operationActive || touches.isEmpty())
        return;
    const QPointF at = touches.first()->locationInView(this);
    if (m_activeControlPoint >= controlPointTopLeft && m_activeControlPoint <= controlPointBottomRight)
        stretch(at);
    else if (m_activeControlPoint == controlPointSmoothRotate || m_activeControlPoint == controlPointSnapRotate)
        rotate(at, touches.first()->previousLocationInView(this));
}

// The handle's edges follow the touch; the opposite edges stay, also when the touch crosses them
// (the scale turns negative and mirrors the photo).
void ImageTransformerContainerView::stretch(QPointF touch)
{
    // Ratios come from m_currentFrame, not from the last move, so each move sets the whole stretch
    // anew as one scale transform.
    const HandleRole role = kHandleRoles[m_activeControlPoint];
    const QRectF s = m_currentFrame;
    double sx = 1, sy = 1;
    if (role.x > 0)
        sx = stretchRatio(touch.x() - s.x(), s.width());
    else if (role.x < 0)
        sx = stretchRatio(s.x() + s.width() - touch.x(), s.width());
    if (role.y > 0)
        sy = stretchRatio(touch.y() - s.y(), s.height());
    else if (role.y < 0)
        sy = stretchRatio(s.y() + s.height() - touch.y(), s.height());
    // Proportional corners take the smaller ratio: the top-right handle on a 200 x 100 frame at
    // (0, 0), touched at (300, -20), gives 1.5 and 1.2, so 1.2 both ways and a 240 x 120 frame
    // from (0, -20).
    if (role.proportional)
        sx = sy = std::min(sx, sy);
    double x, width, y, height;
    // Proportional handles pass no touch, so their origin is the nearer of the fixed and moving
    // edges.
    const auto unlessProportional = [&](double at) { return role.proportional ? std::nullopt : std::optional<double>(at); };
    stretchAxis(role.x, s.x(), s.width(), sx, unlessProportional(touch.x()), x, width);
    stretchAxis(role.y, s.y(), s.height(), sy, unlessProportional(touch.y()), y, height);
    ImageTransformerView* movable = m_imageTransformerView.get();
    ViewAnimation::performWithoutAnimation([&] {
        movable->setTransform(QTransform::fromScale(sx, sy));
        movable->setCenter(QPointF(x + width / 2, y + height / 2));
    });
}

double ImageTransformerContainerView::angleBetweenPoint1(QPointF a, QPointF b)
{
    return std::atan2(a.y() - b.y(), a.x() - b.x());
}

void ImageTransformerContainerView::rotate(QPointF touch, QPointF previous)
{
    ImageTransformerView* movable = m_imageTransformerView.get();
    const QPointF o = movable->frame().center();
    const double toDegrees = 180.0 / std::numbers::pi;
    QTransform t = movable->transform();
    if (m_activeControlPoint == controlPointSmoothRotate) {
        t.rotate((angleBetweenPoint1(o, touch) - angleBetweenPoint1(o, previous)) * toDegrees);
    } else {
        const double swept = (angleBetweenPoint1(o, touch) - angleBetweenPoint1(o, m_startPoint)) * toDegrees;
        // Rounds to whole 15-degree steps, so a turn starts once 7.5 degrees are swept: 8 degrees
        // turns 15, 7 turns nothing, and 22 turns 15. The start point then moves to the touch,
        // which drops whatever was swept beyond the step.
        const double step = std::round(swept / kSnapStep) * kSnapStep;
        if (std::abs(step) < kSnapStep)
            return;
        t.rotate(step);
        m_startPoint = touch;
    }
    ViewAnimation::performWithoutAnimation([&] { movable->setTransform(t); });
}

void ImageTransformerContainerView::touchesEnded(const TouchSet&, Event*)
{
    // Any ending touch ends the gesture, whichever touch it was.
    endOperation();
}

void ImageTransformerContainerView::touchesCancelled(const TouchSet&, Event*)
{
    endOperation();
}

void ImageTransformerContainerView::endOperation()
{
    if (!m_operationActive)
        return;
    m_operationActive = false;
    displayTransformed();
    showControlPointsAfter(kHandlesAfterDrag);
}

void ImageTransformerContainerView::imageTransformerViewOperationStarted()
{
    hideControlPoints();
}

void ImageTransformerContainerView::imageTransformerViewOperationEnded()
{
    // Unlike endOperation, this shows the handles at once, with no delay.
    displayTransformed();
    showControlPoints();
}

// ---------------------------------------------------------------------------------------------
// Handles and the menu

void ImageTransformerContainerView::positionControlPoints()
{
    const QRectF f = m_imageTransformerView->frame();
    // Centres in tag order 1 to 10: the smooth rotate handle sits kRotateHandleOffset right of the
    // right edge's middle, and the snapping one sits the same distance left of the left edge's
    // middle.
    const QPointF centres[10] = { f.topLeft(), QPointF(f.center().x(), f.top()), f.topRight(),
        QPointF(f.left(), f.center().y()), QPointF(f.right(), f.center().y()), f.bottomLeft(),
        QPointF(f.center().x(), f.bottom()), f.bottomRight(), QPointF(f.right() + kRotateHandleOffset, f.center().y()),
        QPointF(f.left() - kRotateHandleOffset, f.center().y()) };
    ViewAnimation::performWithoutAnimation([&] {
        for (int i = 0; i < 10; ++i) {
            // Origins are truncated to whole points: a centre of (100.7, 50) gives (83, 32).
            const QPointF origin(std::trunc(centres[i].x() - kHandleSide / 2), std::trunc(centres[i].y() - kHandleSide / 2));
            m_controlPoints[size_t(i)]->setFrame(QRectF(origin, QSizeF(kHandleSide, kHandleSide)));
        }
    });
}

void ImageTransformerContainerView::showControlPointsAfter(double delay)
{
    // Cancelling first leaves at most one show pending, the one on the latest delay.
    RunLoop::main().cancelPerforms(this, QString::fromLatin1(kShowHandles));
    RunLoop::main().performAfterDelay(this, delay, [this] { showControlPoints(); }, QString::fromLatin1(kShowHandles));
}

void ImageTransformerContainerView::showControlPoints()
{
    RunLoop::main().cancelPerforms(this, QString::fromLatin1(kShowHandles));
    // With no photo and no selection started there is nothing to show handles or a menu for.
    if (m_imageTransformerView->isHidden())
        return;
    positionControlPoints();
    becomeFirstResponder();
    setupMenuItems();
    MenuController& menu = MenuController::sharedMenuController();
    menu.setTargetRect(m_imageTransformerView->frame().adjusted(-kMenuMargin, -kMenuMargin, kMenuMargin, kMenuMargin), this);
    menu.setMenuVisible(true, true);
    ViewAnimation::animate(ViewAnimation::kDefaultDuration, [this] {
        for (int tag = 1; tag <= 10; ++tag)
            controlPoint(tag)->setHidden(tag > 8 && !m_photoMode);
    });
}

void ImageTransformerContainerView::hideControlPoints()
{
    RunLoop::main().cancelPerforms(this, QString::fromLatin1(kShowHandles));
    MenuController& menu = MenuController::sharedMenuController();
    if (menu.isMenuVisible())
        menu.setMenuVisible(false, true);
    ViewAnimation::animate(ViewAnimation::kDefaultDuration, [this] {
        for (const auto& handle : m_controlPoints)
            handle->setHidden(true);
    });
}

void ImageTransformerContainerView::setupMenuItems()
{
    // Both modes get the same five items; canPerformAction decides which of them the menu offers.
    MenuController::sharedMenuController().setMenuItems({
        { localized(QStringLiteral("Paste")), QString::fromLatin1(kPasteAction) },
        { localized(QStringLiteral("Reset")), QString::fromLatin1(kResetAction) },
        { localized(QStringLiteral("Cut")), QString::fromLatin1(kCutAction) },
        { localized(QStringLiteral("Copy")), QString::fromLatin1(kCopyAction) },
        { localized(QStringLiteral("Cancel")), QString::fromLatin1(kCancelAction) },
    });
}

bool ImageTransformerContainerView::respondsToAction(const QString& action) const
{
    return action == QLatin1String(kPasteAction) || action == QLatin1String(kResetAction)
        || action == QLatin1String(kCutAction) || action == QLatin1String(kCopyAction)
        || action == QLatin1String(kCancelAction);
}

bool ImageTransformerContainerView::canPerformAction(const QString& action, QObject*) const
{
    if (action == QLatin1String(kCancelAction))
        return true;
    if (action == QLatin1String(kPasteAction) || action == QLatin1String(kResetAction))
        return m_photoMode;
    if (action == QLatin1String(kCutAction) || action == QLatin1String(kCopyAction))
        return !m_photoMode;
    return false;
}

void ImageTransformerContainerView::performAction(const QString& action, QObject*)
{
    if (action == QLatin1String(kPasteAction))
        pasteMenuAction();
    else if (action == QLatin1String(kResetAction))
        resetMenuAction();
    else if (action == QLatin1String(kCutAction))
        cutMenuAction();
    else if (action == QLatin1String(kCopyAction))
        copyMenuAction();
    else if (action == QLatin1String(kCancelAction))
        cancelMenuAction();
}

void ImageTransformerContainerView::pasteMenuAction()
{
    // The delegate is copied to a plain pointer and checked, so with no delegate set the choice
    // does nothing.
    if (ImageTransformerContainerDelegate* d = m_delegate)
        d->imageTransformerContainerViewPaste(this);
}

void ImageTransformerContainerView::resetMenuAction()
{
    reset();
}

void ImageTransformerContainerView::cutMenuAction()
{
    if (ImageTransformerContainerDelegate* d = m_delegate)
        d->imageTransformerContainerViewCut(this);
}

void ImageTransformerContainerView::copyMenuAction()
{
    if (ImageTransformerContainerDelegate* d = m_delegate)
        d->imageTransformerContainerViewCopy(this);
}

void ImageTransformerContainerView::cancelMenuAction()
{
    if (ImageTransformerContainerDelegate* d = m_delegate)
        d->imageTransformerContainerViewCancel(this);
}
