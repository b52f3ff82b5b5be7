#pragma once
// The overlay over the writing surface that places a photo (from the picker or the pasteboard) or
// selects a region of the page. It holds one movable view: the photo, or without one a blue
// selection rectangle; ten handles around it stretch, mirror and rotate it, and an edit menu
// beside it offers "Paste", "Reset" and "Cancel" for a photo, "Cut", "Copy" and "Cancel" for a
// selection. The overlay never touches the page: the delegate (the desk) carries out the choice,
// asking for getTransformedImage() and getPlacementRect().
//
// The overlay is in photo mode exactly when it was given a photo (setSourceImage), wherever the
// photo has been moved. Only the part of the photo within 100 points of the overlay is rendered,
// once per finished gesture.
#include "page_objects/placement/ImageTransformerContainerDelegate.h"
#include "page_objects/placement/ImageTransformerViewDelegate.h"
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QTransform>
#include <array>
#include <memory>

class ImageTransformerView;
class ImageView;

class ImageTransformerContainerView : public View, public ImageTransformerViewDelegate {
    Q_OBJECT
public:
    enum ControlPoint {
        controlPointNone = 0,
        controlPointTopLeft = 1,
        controlPointTopMid = 2,
        controlPointTopRight = 3,
        controlPointLeftSideMid = 4,
        controlPointRightSideMid = 5,
        controlPointBottomLeft = 6,
        controlPointBottomMid = 7,
        controlPointBottomRight = 8,
        controlPointSmoothRotate = 9,
        controlPointSnapRotate = 10,
    };
    static constexpr int kMovableViewTag = -1;
    static constexpr double kHandleSide = 35;
    static constexpr double kRotateHandleOffset = 40;
    static constexpr double kMinimumSelection = 40;
    static constexpr double kRenderMargin = 100;
    static constexpr double kMenuMargin = 20;
    static constexpr double kSnapStep = 15; // degrees
    static constexpr double kHandlesAfterReset = 0.5, kHandlesAfterDrag = 0.2;

    explicit ImageTransformerContainerView(const QRectF& frame);
    ~ImageTransformerContainerView() override;

    ImageTransformerView* imageTransformerView() const { return m_imageTransformerView.get(); }
    ImageView* controlPoint(int tag) const;
    ImageTransformerContainerDelegate* delegate() const { return m_delegate; }
    void setDelegate(ImageTransformerContainerDelegate* delegate) { m_delegate = delegate; }

    // Enters photo mode with the photo upright, bounded to the page at scale 2 (and 2000 pixels a
    // side), one photo pixel per screen pixel; fits and centres it.
    void setSourceImage(const QImage& image);
    QImage sourceImage() const { return m_sourceImage; }
    QSizeF sourceImageSize() const { return m_sourceImageSize; }
    bool isPhotoMode() const { return m_photoMode; }

    // Fits the photo into the overlay (never enlarged) and centres it.
    void reset();
    // The movable view's frame cut to the overlay, widened to whole points; null when they do
    // not meet.
    QRectF getPlacementRect() const;
    // The transformed photo inside getPlacementRect(), that rectangle's size at screen scale;
    // null in selection mode or when nothing lies inside.
    QImage getTransformedImage() const;

    QTransform currentTransform() const { return m_currentTransform; }
    QRectF startingFrame() const { return m_startingFrame; }
    bool operationActive() const { return m_operationActive; }
    int activeControlPoint() const { return m_activeControlPoint; }

    static double getSizeAdjustmentRatio(QSizeF size, QSizeF toSize);
    static double angleBetweenPoint1(QPointF a, QPointF b);
    // The photo's largest side in pixels before it is held: the page (736 x 864 points) at scale 2.
    static QSize maximumSourcePixels();

    // Touches.
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

    // ImageTransformerViewDelegate.
    void imageTransformerViewOperationStarted() override;
    void imageTransformerViewOperationEnded() override;

    // The edit menu.
    bool canBecomeFirstResponder() const override { return true; }
    bool respondsToAction(const QString& action) const override;
    bool canPerformAction(const QString& action, QObject* sender) const override;
    void performAction(const QString& action, QObject* sender) override;
    void pasteMenuAction();
    void resetMenuAction();
    void cutMenuAction();
    void copyMenuAction();
    void cancelMenuAction();

    void displayTransformed();
    void showControlPoints();
    void hideControlPoints();

private:
    void positionControlPoints();
    void setupMenuItems();
    void beginSelection(QPointF at);
    void stretch(QPointF touch);
    void rotate(QPointF touch, QPointF previous);
    void endOperation();
    void showControlPointsAfter(double delay);
    QImage renderPhoto(QSizeF canvas, const QRectF& clip) const;

    std::shared_ptr<ImageTransformerView> m_imageTransformerView;
    std::array<std::shared_ptr<ImageView>, 10> m_controlPoints;
    DelegatePointer<ImageTransformerContainerDelegate> m_delegate;
    int m_activeControlPoint = controlPointNone;
    QTransform m_currentTransform;
    QRectF m_startingFrame;
    QRectF m_currentFrame;
    QPointF m_startPoint;
    bool m_operationActive = false;
    bool m_photoMode = false;
    QImage m_sourceImage;
    QSizeF m_sourceImageSize;
};
