#pragma once
// The simulated keyboard on screen: a grid of keys (letters, or digits and punctuation) in its
// keys area, below the input accessory that Keyboard places at its top. A tap on a key types into
// the first responder when the finger lifts; touches on the keys go nowhere else.
#include "platform/ui/TextInputTraits.h"
#include "platform/ui/View.h"

#include <QList>

class Keyboard;

class KeyboardView : public View {
    Q_OBJECT
public:
    enum class KeyKind { Character, Backspace, Return, Shift, Layout, Space, Hide };
    struct Key {
        KeyKind kind;
        QString text; // what a character key types
        QRectF rect; // in this view's coordinates
    };

    explicit KeyboardView(Keyboard* keyboard);

    // Where the keys lie, in this view's coordinates; an empty area shows none.
    void setKeysArea(const QRectF& area);
    QRectF keysArea() const { return m_area; }
    void setTraits(const TextInputTraits& traits);
    bool isShifted() const { return m_shift; }
    bool showsDigits() const { return m_digits; }

    QList<Key> keys() const { return m_keys; }
    // The key that types `text` (case ignored), or the first of a kind; a null rect when none.
    QRectF rectOfKey(const QString& text) const;
    QRectF rectOfKey(KeyKind kind) const;

    void drawRect(QPainter& painter, const QRectF& rect) override;
    void touchesBegan(const TouchSet& touches, Event* event) override;
    void touchesMoved(const TouchSet& touches, Event* event) override;
    void touchesEnded(const TouchSet& touches, Event* event) override;
    void touchesCancelled(const TouchSet& touches, Event* event) override;

private:
    void layoutKeys();
    int keyAt(const QPointF& point) const;
    void press(const Key& key);
    void setPressed(int index);

    Keyboard* m_keyboard;
    QRectF m_area;
    TextInputTraits m_traits;
    bool m_shift = false;
    bool m_digits = false;
    int m_pressed = -1;
    QList<Key> m_keys;
};
