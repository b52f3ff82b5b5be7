/*
 * Builds one cover tile. It makes the cover the catalogue's current theme so it can read the shelf
 * picture, title and new flag. It then lays out the picture button, the hidden selection mark, the
 * title under the button and, for a new cover, a badge inside the button. Selection is held only
 * in whether the mark is hidden.
 */
#include "shelf/CoverPreviewThumbnailView.h"

#include "core/themes/CoverThemes.h"
#include "platform/services/Bundle.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/foundation/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

namespace {
constexpr double kTitleHeight = 27;
const QRectF kCoverNewBadgeFrame(-53, -1, 43, 41); // x from the button's right edge
} // namespace

CoverPreviewThumbnailView::CoverPreviewThumbnailView(const QRectF& frame, const QString& coverGUID)
    : View(frame)
    , m_coverGUID(coverGUID)
{
    CoverThemes& covers = CoverThemes::sharedCoverThemes();
    covers.setCurrentCoverTheme(coverGUID);
    const QImage picture = covers.coverShelfImage();
    const QImage selection = Bundle::imageNamed(QStringLiteral("select-cover.png"));
    const QSizeF pictureSize = Image::pointSize(picture);
    const QSizeF selectionSize = Image::pointSize(selection);
    const double w = bounds().width(), h = bounds().height();

    // Centred in the tile and raised 8 points; the selection mark below sits 11 points above
    // centre and is rounded to whole points.
    m_button = std::make_shared<Button>(QRectF(w / 2 - pictureSize.width() / 2,
        h / 2 - pictureSize.height() / 2 - 8, pictureSize.width(), pictureSize.height()));
    m_button->setImage(picture, ControlStateNormal);
    m_button->setAdjustsImageWhenHighlighted(false);
    m_button->addTarget(this, &CoverPreviewThumbnailView::coverThumbnailImageButtonAction, ControlEventTouchUpInside);

    m_selection = std::make_shared<ImageView>(selection);
    m_selection->setFrame(Geometry::integral(QRectF(w / 2 - selectionSize.width() / 2,
        h / 2 - selectionSize.height() / 2 - 11, selectionSize.width(), selectionSize.height())));
    m_selection->setHidden(true);

    const QRectF button = m_button->frame();
    m_titleLabel = std::make_shared<Label>(QRectF(button.x(), button.bottom(), button.width(), kTitleHeight));
    m_titleLabel->setTextColor(Qt::white);
    m_titleLabel->setBackgroundColor(Qt::transparent);
    m_titleLabel->setFont(Font::systemFontOfSize(12));
    m_titleLabel->setTextAlignment(TextAlignment::Center);
    m_titleLabel->setText(covers.coverThemeTitle());

    if (covers.isNew()) {
        m_newBadge = std::make_shared<ImageView>(Bundle::imageNamed(QStringLiteral("new.png")));
        // The x counts from the button's right edge: on a 100-point button the badge spans x 47 to
        // 90, 10 points in from the edge and 1 point above the top.
        m_newBadge->setFrame(kCoverNewBadgeFrame.translated(button.width(), 0));
        m_button->addSubview(m_newBadge);
    }

    // In this order the mark covers the picture and the title lies above both.
    addSubview(m_button);
    addSubview(m_selection);
    addSubview(m_titleLabel);
}

CoverPreviewThumbnailView::~CoverPreviewThumbnailView() = default;

void CoverPreviewThumbnailView::setSelected(bool selected)
{
    m_selection->setHidden(!selected);
}

bool CoverPreviewThumbnailView::getSelected() const
{
    return !m_selection->isHidden();
}

void CoverPreviewThumbnailView::coverThumbnailImageButtonAction()
{
    if (m_delegate)
        m_delegate->coverPreviewThumbnailViewSelectedCover(this, m_coverGUID);
    // Called after the delegate, so the tile ends selected even when the delegate clears the marks
    // of all tiles.
    setSelected(true);
}
