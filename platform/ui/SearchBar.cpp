#include "platform/ui/SearchBar.h"

#include "platform/ui/SearchBarDelegate.h"

#include <QPainter>

namespace {
constexpr double kSideMargin = 6;
}

SearchBar::SearchBar(const QRectF& frame)
    : View(frame)
    , m_field(std::make_shared<TextField>())
{
    m_field->setBorderStyle(TextField::BorderStyle::RoundedRect);
    m_field->setContentVerticalAlignment(ControlContentVerticalAlignment::Center);
    m_field->setClearButtonMode(TextField::ViewMode::Always);
    m_field->setFont(Font::systemFontOfSize(14));
    m_field->setReturnKeyType(ReturnKeyType::Search);
    m_field->setAutocorrectionType(TextAutocorrectionType::No);
    m_field->setAutocapitalizationType(TextAutocapitalizationType::None);
    m_field->addTarget(
        Guard(this),
        [this](Control*) {
            if (m_delegate)
                m_delegate->searchBarTextDidChange(this, text());
        },
        ControlEventEditingChanged);
    addSubview(m_field);
    layoutSubviews();
}

QString SearchBar::text() const
{
    const QString text = m_field->text();
    return text.isNull() ? QStringLiteral("") : text;
}

void SearchBar::setText(const QString& text)
{
    m_field->setText(text);
}

void SearchBar::layoutSubviews()
{
    const QRectF b = bounds();
    const double height = std::min(kFieldHeight, b.height());
    m_field->setFrame(QRectF(b.left() + kSideMargin, b.top() + (b.height() - height) / 2,
        std::max(0.0, b.width() - 2 * kSideMargin), height));
}

void SearchBar::drawRect(QPainter& painter, const QRectF&)
{
    const QRectF b = bounds();
    QLinearGradient gradient(b.topLeft(), b.bottomLeft());
    gradient.setColorAt(0, QColor(201, 208, 216));
    gradient.setColorAt(1, QColor(168, 178, 190));
    painter.fillRect(b, gradient);
    painter.setPen(QColor(135, 145, 158));
    painter.drawLine(QPointF(b.left(), b.bottom() - 0.5), QPointF(b.right(), b.bottom() - 0.5));
}
