#pragma once
// Text mode's layer on the desk: the TextPlacementView over the writing surface with the current
// page's boxes, made when text mode begins and dropped when it ends; the desk's answers to it
// (scrolling, new records on the current page, changes, the optimal font size and its message);
// and the text tool's hint. Part of the desk, which owns it; it reaches the desk's views and page
// store through the desk. A QObject so that a layer or an alert that outlives it finds no
// delegate. Main thread only.
#include "page_objects/text/TextPlacementDelegate.h"
#include "platform/ui/AlertViewDelegate.h"

#include <QObject>
#include <memory>

class DataServices;
class DeskViewController;
class TextPlacementView;

class DeskTextLayer : public QObject, public TextPlacementDelegate, public AlertViewDelegate {
public:
    DeskTextLayer(DeskViewController& desk, DataServices& services);
    ~DeskTextLayer() override;
    DeskTextLayer(const DeskTextLayer&) = delete;
    DeskTextLayer& operator=(const DeskTextLayer&) = delete;

    // The layer while text mode is on; none otherwise.
    TextPlacementView* textPlacementView() const { return m_textPlacementView.get(); }
    // The layer lies over the writing surface with the current page's boxes.
    void beginTextMode();
    // The boxes save and the layer goes.
    void endTextMode();
    // The layer (when there is one) shows page `index`'s boxes.
    void showPage(int index);
    // The boxes are stored on their page (before saves and turns).
    void finalizeTextPlacement();
    void setHidden(bool hidden);
    // After a rotation: new boxes take the surface's orientation; the keyboard and its popovers go.
    void orientTextLayer();
    void dismissTextKeyboard();
    // The keyboard hides: the accessory's popovers go with it.
    void closeAllPopovers();
    void showTextFunctionHintIfNeeded();

    // TextPlacementDelegate
    void textPlacementViewRequestsScroll(double delta) override;
    void textPlacementViewRequestsRectToVisibile(const QRectF& rect) override;
    TextEntry* textPlacementCreateNewTextEntry() override;
    void textPlacementTextEntryChanged() override;
    void textPlacementTextEntriesReplaced() override;
    double textPlacementGetOptimalFontSizeForCurrentPage(const QString& fontName) override;
    void textPlacementFontSizeSetToOptimal(double size) override;

    // AlertViewDelegate: the hint's "don't show again".
    void alertViewDidDismissWithButtonIndex(AlertView* alertView, int buttonIndex) override;

private:
    int currentPageIndex() const;

    DeskViewController& m_desk;
    DataServices& m_services;
    std::shared_ptr<TextPlacementView> m_textPlacementView;
};
