/*
 * Scrolls the shelf and keeps a patterned shelf background, with an image hanging above it,
 * following the scroll offset. It also carries the search box on top. Each offset change, set
 * directly or after an orientation change, goes through moveBackground, which places the
 * background by a period taken from its current width. The orientation picks the theme's portrait
 * or landscape images and the search box's position.
 */
#include "shelf/ShelfScrollView.h"

#include "core/themes/ShelfThemes.h"
#include "core/ui_common/ImageAdditions.h"
#include "platform/services/StringTable.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/TextField.h"

#include <cmath>

ShelfScrollView::ShelfScrollView(const QRectF& frame)
    : ScrollView(frame)
{
    setAutoresizingMask(FlexibleWidth | FlexibleHeight);
    setAlwaysBounceVertical(true);
    setContentSize(QSizeF(768, 100));

    // The hidden image sits at y -720 inside this view, so it hangs above the background's top
    // edge.
    m_shelfBackgroundView = std::make_shared<View>(QRectF(0, 284, 768, 960));
    m_shelfBackgroundView->setAutoresizingMask(FlexibleWidth);
    addSubview(m_shelfBackgroundView);

    m_hiddenImageView = std::make_shared<ImageView>(QRectF(0, -720, 768, 720));
    m_hiddenImageView->setAutoresizingMask(FlexibleWidth);
    m_shelfBackgroundView->addSubview(m_hiddenImageView);

    m_searchBackgroundImageView = std::make_shared<ImageView>(QRectF(230, 14, 308, 30));
    m_searchBackgroundImageView->setImage(ImageAdditions::imageFromFile(QStringLiteral("search.png")));
    m_searchBackgroundImageView->setAlpha(1);
    // Enabled so that touches reach the text field placed inside the image view.
    m_searchBackgroundImageView->setUserInteractionEnabled(true);
    addSubview(m_searchBackgroundImageView);

    m_searchTextField = std::make_shared<TextField>(QRectF(33, 6, 275, 20));
    m_searchTextField->setPlaceholder(localized("SearchTitles"));
    m_searchTextField->setAutocapitalizationType(TextAutocapitalizationType::None);
    m_searchTextField->setAutocorrectionType(TextAutocorrectionType::No);
    m_searchTextField->setReturnKeyType(ReturnKeyType::Search);
    m_searchTextField->setClearButtonMode(TextField::ViewMode::Always);
    m_searchTextField->setFont(Font::systemFontOfSize(14));
    m_searchTextField->setBackgroundColor(Qt::transparent);
    m_searchTextField->setTextColor(Qt::white);
    m_searchBackgroundImageView->addSubview(m_searchTextField);
}

ShelfScrollView::~ShelfScrollView() = default;

void ShelfScrollView::prepareForInterfaceOrientation(int orientation)
{
    ShelfThemes& themes = ShelfThemes::sharedShelfThemes();
    // Orientations 3 and 4 are treated as landscape; every other value is portrait.
    const bool landscape = orientation == 3 || orientation == 4;
    m_shelfBackgroundView->setBackgroundPattern(landscape ? themes.shelfLandscapeImage() : themes.shelfPortraitImage());
    m_hiddenImageView->setImage(landscape ? themes.shelfLandscapeHiddenImage() : themes.shelfPortraitHiddenImage());
    // 230 centres the 308-wide box on a 768-wide shelf ((768 − 308) / 2 = 230); 358 does the same
    // on a 1024-wide one.
    m_searchBackgroundImageView->setFrame(QRectF(landscape ? 358 : 230, 14, 308, 30));
    // Re-placing the background at the current offset applies the period of its new width.
    moveBackground(contentOffset().y());
}

void ShelfScrollView::setContentOffset(const QPointF& offset)
{
    ScrollView::setContentOffset(offset);
    moveBackground(offset.y());
}

void ShelfScrollView::moveBackground(double y)
{
    // A negative offset, as when bouncing past the top, leaves the background where it is.
    if (!m_shelfBackgroundView || y < 0)
        return;
    const QRectF current = m_shelfBackgroundView->frame();
    const double period = periodForWidth(current.width());
    const double factor = factorForWidth(current.width());
    // Example, if the period were 240: y = 100 gives r = 56 and a top of 100 + 120 − 56 = 164; y =
    // 600 gives fmod(556, 240) = 76, plus 240 = 316, and a top of 404. The height is the period
    // times 1 + factor / 2.
    double r = std::fmod(y - 44, period);
    if (y > period)
        r += period;
    m_shelfBackgroundView->setFrame(QRectF(0, y + period / 2 - r, current.width(), period + period * factor / 2));
}

bool ShelfScrollView::touchesShouldCancelInContentView(View*)
{
    // Answering false for every content view tells the scroll view not to cancel a touch already
    // begun in a subview such as a tile.
    return false;
}
