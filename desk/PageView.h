#pragma once
// A passive picture of one whole notebook page, 736 x 924 points: paper, ink, a 60-point footer
// with page number, notebook title and date, and the smart-pen indicator. It keeps no page model:
// clients put images and texts into its parts, and may ask it to show a page's text boxes read-only.
// The desk's live page: its parts are views of their own (cached apart while pages turn), with
// the footer and paper pictures the page renderer (page_objects/PageRenderer) draws from, so a
// page drawn by either looks the same.
//
// Creating one builds six light subviews and nothing else; re-filling it is a matter of setting
// images and texts, and applyTheme() does nothing while the paper stays the same.
#include "page_objects/PageFooter.h"
#include "platform/ui/View.h"

#include <QString>
#include <memory>

class ImageView;
class Label;
class Page;

class PageView : public View {
    Q_OBJECT
public:
    static constexpr double kFooterHeight = PageFooter::kHeight;
    static constexpr const char* kPenIndicatorImage = PageFooter::kPenIndicatorImage;

    explicit PageView(const QRectF& frame = QRectF(0, 0, 736, 924));
    ~PageView() override;

    // Shows the paper's full picture (PageRenderer::paperImage: the catalogue's current paper stays
    // as it is). False, with nothing changed, when it is the paper last applied here.
    bool applyTheme(const QString& paperGUID);
    // The date (seconds since 1 January 2001) in the user's short date style.
    void setDate(double date);
    // Adds one read-only text box per text entry of the page, above everything shown so far.
    // Earlier boxes stay: a client shows another page's text in a fresh view.
    void showTextForPage(Page* page);

    // The parts. Setters only store the new part; they do not put it into the view tree.
    std::shared_ptr<Label> pageNumberLabel() const { return m_pageNumberLabel; }
    void setPageNumberLabel(std::shared_ptr<Label> label) { m_pageNumberLabel = std::move(label); }
    std::shared_ptr<Label> notebookTitleLabel() const { return m_notebookTitleLabel; }
    void setNotebookTitleLabel(std::shared_ptr<Label> label) { m_notebookTitleLabel = std::move(label); }
    std::shared_ptr<Label> dateLabel() const { return m_dateLabel; }
    void setDateLabel(std::shared_ptr<Label> label) { m_dateLabel = std::move(label); }
    std::shared_ptr<ImageView> drawingImageView() const { return m_drawingImageView; }
    void setDrawingImageView(std::shared_ptr<ImageView> view) { m_drawingImageView = std::move(view); }
    std::shared_ptr<ImageView> backgroundImageView() const { return m_backgroundImageView; }
    void setBackgroundImageView(std::shared_ptr<ImageView> view) { m_backgroundImageView = std::move(view); }
    std::shared_ptr<ImageView> smartPenIndicator() const { return m_smartPenIndicator; }
    void setSmartPenIndicator(std::shared_ptr<ImageView> view) { m_smartPenIndicator = std::move(view); }
    // "" until a paper is applied.
    QString lastAppliedTheme() const { return m_lastAppliedTheme; }
    void setLastAppliedTheme(const QString& guid) { m_lastAppliedTheme = guid; }

private:
    std::shared_ptr<Label> m_pageNumberLabel;
    std::shared_ptr<Label> m_notebookTitleLabel;
    std::shared_ptr<Label> m_dateLabel;
    std::shared_ptr<ImageView> m_drawingImageView;
    std::shared_ptr<ImageView> m_backgroundImageView;
    std::shared_ptr<ImageView> m_smartPenIndicator;
    QString m_lastAppliedTheme = QStringLiteral("");
};
