#pragma once
// A search bar: a rounded text field on a grey bar, with a placeholder and a clear button. Its
// text is never absent: an empty bar reads "".
#include "platform/foundation/DelegatePointer.h"
#include "platform/ui/SearchBarDelegate.h"
#include "platform/ui/TextField.h"
#include "platform/ui/View.h"


class SearchBar : public View {
    Q_OBJECT
public:
    static constexpr double kFieldHeight = 31;

    explicit SearchBar(const QRectF& frame = QRectF());

    QString text() const;
    // Sends nothing to the delegate.
    void setText(const QString& text);
    QString placeholder() const { return m_field->placeholder(); }
    void setPlaceholder(const QString& placeholder) { m_field->setPlaceholder(placeholder); }
    SearchBarDelegate* delegate() const { return m_delegate; }
    void setDelegate(SearchBarDelegate* delegate) { m_delegate = delegate; }

    // The embedded field (traits, first responder).
    TextField* textField() const { return m_field.get(); }

    void layoutSubviews() override;
    void drawRect(QPainter& painter, const QRectF& rect) override;

private:
    std::shared_ptr<TextField> m_field;
    DelegatePointer<SearchBarDelegate> m_delegate;
};
