/*
 * Builds, draws and operates the simulated keyboard's key grid. layoutKeys turns the rows from
 * letterRows or digitRows into key rectangles across m_area, measured in key units, and drawRect
 * paints them in m_traits' appearance. The touch handlers hit-test the first touch with keyAt to
 * track the pressed key, and touchesEnded hands the key under the lifted finger to press. press
 * forwards typing to the Keyboard's deliver methods or toggles shift and the layout. Shift applies
 * to one character and then clears; switching the layout rebuilds the grid and also clears shift.
 */
#include "platform/ui/KeyboardView.h"

#include "platform/ui/Font.h"
#include "platform/foundation/Geometry.h"
#include "platform/ui/Keyboard.h"
#include "platform/ui/StringDrawing.h"

#include <QPainter>
#include <QPainterPath>

namespace {

// One key's definition: its kind, the text it types (empty for keys that type nothing), and its
// width in key units, where 1 is a letter key.
struct KeySpec {
    KeyboardView::KeyKind kind;
    QString text;
    double units;
};

using Kind = KeyboardView::KeyKind;

// One row of keys, laid left to right after the indent.
struct RowSpec {
    double indent; // in key units
    std::vector<KeySpec> keys;
};

// One width-1 Character key for each QChar, in order.
std::vector<KeySpec> characters(const QString& chars)
{
    std::vector<KeySpec> out;
    for (QChar c : chars)
        out.push_back({ Kind::Character, QString(c), 1 });
    return out;
}

// Each row's indent plus key units adds up to kRowUnits. For example, row 1 is 0.5 + 9 letters + 2
// for Return = 11.5, and row 3 is 1.5 + 7 + 1.5 + 1.5.
std::vector<RowSpec> letterRows()
{
    std::vector<RowSpec> rows(4);
    rows[0].keys = characters(QStringLiteral("qwertyuiop"));
    rows[0].keys.push_back({ Kind::Backspace, {}, 1.5 });
    rows[1].indent = 0.5;
    rows[1].keys = characters(QStringLiteral("asdfghjkl"));
    rows[1].keys.push_back({ Kind::Return, QStringLiteral("\n"), 2 });
    rows[2].keys.push_back({ Kind::Shift, {}, 1 });
    for (const KeySpec& k : characters(QStringLiteral("zxcvbnm,.")))
        rows[2].keys.push_back(k);
    rows[2].keys.push_back({ Kind::Shift, {}, 1.5 });
    rows[3].keys = { { Kind::Layout, {}, 1.5 }, { Kind::Space, QStringLiteral(" "), 7 },
        { Kind::Layout, {}, 1.5 }, { Kind::Hide, {}, 1.5 } };
    return rows;
}

// Same four-row shape as letterRows, and every row again totals 11.5 units. Row 2 is ten width-1
// characters plus a 1.5-wide underscore key.
std::vector<RowSpec> digitRows()
{
    std::vector<RowSpec> rows(4);
    rows[0].keys = characters(QStringLiteral("1234567890"));
    rows[0].keys.push_back({ Kind::Backspace, {}, 1.5 });
    rows[1].indent = 0.5;
    rows[1].keys = characters(QStringLiteral("-/:;()$&@"));
    rows[1].keys.push_back({ Kind::Return, QStringLiteral("\n"), 2 });
    rows[2].keys = characters(QStringLiteral("%#+='\"!?,."));
    rows[2].keys.push_back({ Kind::Character, QStringLiteral("_"), 1.5 });
    rows[3].keys = { { Kind::Layout, {}, 1.5 }, { Kind::Space, QStringLiteral(" "), 7 },
        { Kind::Layout, {}, 1.5 }, { Kind::Hide, {}, 1.5 } };
    return rows;
}

// Each row spans exactly this many units, so its last key ends at the right margin.
constexpr double kRowUnits = 11.5;

} // namespace

KeyboardView::KeyboardView(Keyboard* keyboard)
    : m_keyboard(keyboard)
{
    setMultipleTouchEnabled(false);
}

void KeyboardView::setKeysArea(const QRectF& area)
{
    m_area = area;
    layoutKeys();
}

void KeyboardView::setTraits(const TextInputTraits& traits)
{
    m_traits = traits;
    setNeedsDisplay();
}

// Any old layout is dropped first, including the pressed key, so an empty area leaves no keys and
// nothing pressed. A key is units * unit - gap wide and the next one starts units * unit further
// on. The row therefore covers 11.5 * unit = width - 2 * margin + gap, and its last key ends one
// margin from the right. Example with a 768 × 264 area: gap = margin = 8, unit = 760 / 11.5 ≈
// 66.09, and rowHeight = (264 - 16 - 24) / 4 = 56.
void KeyboardView::layoutKeys()
{
    m_keys.clear();
    m_pressed = -1;
    setNeedsDisplay();
    if (m_area.width() <= 0 || m_area.height() <= 0)
        return;
    const double gap = std::round(m_area.width() / 96);
    const double margin = gap;
    const double rowHeight = (m_area.height() - 2 * margin - 3 * gap) / 4;
    const double unit = (m_area.width() - 2 * margin + gap) / kRowUnits;
    const auto rows = m_digits ? digitRows() : letterRows();
    for (size_t r = 0; r < rows.size(); ++r) {
        double x = m_area.left() + margin + rows[r].indent * unit;
        const double y = m_area.top() + margin + double(r) * (rowHeight + gap);
        for (const KeySpec& spec : rows[r].keys) {
            const double width = spec.units * unit - gap;
            m_keys << Key { spec.kind, spec.text, QRectF(x, y, width, rowHeight) };
            x += width + gap;
        }
    }
}

// Only Character keys are searched, case-insensitively, so "Q" finds the q key; space and Return
// cannot be found by their text.
QRectF KeyboardView::rectOfKey(const QString& text) const
{
    for (const Key& key : m_keys)
        if (key.kind == KeyKind::Character && key.text.compare(text, Qt::CaseInsensitive) == 0)
            return key.rect;
    return Geometry::nullRect();
}

// Returns the first key of that kind in row order; for Shift and Layout that is the left one.
QRectF KeyboardView::rectOfKey(KeyKind kind) const
{
    for (const Key& key : m_keys)
        if (key.kind == kind)
            return key.rect;
    return Geometry::nullRect();
}

// Each key's hit area reaches 3 points past its edges into the gap. Where two hit areas overlap,
// the key earlier in m_keys wins.
int KeyboardView::keyAt(const QPointF& point) const
{
    for (int i = 0; i < m_keys.size(); ++i)
        if (Geometry::contains(m_keys[i].rect.adjusted(-3, -3, 3, 3), point))
            return i;
    return -1;
}

// Repaints only when the pressed key really changes, so finger moves within one key cost nothing.
void KeyboardView::setPressed(int index)
{
    if (index == m_pressed)
        return;
    m_pressed = index;
    setNeedsDisplay();
}

// Face colours are chosen in a fixed order, so later cases override earlier ones: plain or dark,
// then a blue Return for a non-default return key type, then lit Shift, and finally the pressed
// key is darkened on top of whichever colour won. With a 264-high area the labels are round(264 /
// 11) = 24 points, and the layout key's label is round(16.8) = 17.
void KeyboardView::drawRect(QPainter& painter, const QRectF&)
{
    if (m_area.isEmpty())
        return;
    const bool dark = m_traits.keyboardAppearance == KeyboardAppearance::Alert;
    QLinearGradient back(m_area.topLeft(), m_area.bottomLeft());
    back.setColorAt(0, dark ? QColor(62, 66, 74) : QColor(182, 186, 196));
    back.setColorAt(1, dark ? QColor(36, 38, 43) : QColor(140, 145, 158));
    painter.fillRect(m_area, back);

    const double fontSize = std::round(m_area.height() / 11);
    const Font letters = Font::systemFontOfSize(fontSize);
    const Font symbols = Font::fontWithName(QStringLiteral("DejaVuSans"), fontSize);
    const Font small = Font::systemFontOfSize(std::round(fontSize * 0.7));
    const bool specialReturn = m_traits.returnKeyType != ReturnKeyType::Default;
    for (int i = 0; i < m_keys.size(); ++i) {
        const Key& key = m_keys[i];
        const bool character = key.kind == KeyKind::Character || key.kind == KeyKind::Space;
        QColor face = character ? QColor(250, 250, 252) : QColor(208, 212, 220);
        if (dark)
            face = character ? QColor(112, 116, 124) : QColor(80, 84, 92);
        if (key.kind == KeyKind::Return && specialReturn)
            face = QColor(52, 120, 246);
        if (key.kind == KeyKind::Shift && m_shift)
            face = QColor(250, 250, 252);
        if (i == m_pressed)
            face = face.darker(130);
        QPainterPath path;
        path.addRoundedRect(key.rect, 5, 5);
        painter.fillPath(path.translated(0, 1), QColor(0, 0, 0, 90)); // the key's edge
        painter.fillPath(path, face);

        QString label;
        Font font = symbols;
        switch (key.kind) {
        case KeyKind::Character:
            label = m_shift ? key.text.toUpper() : key.text;
            font = letters;
            break;
        case KeyKind::Backspace:
            label = QStringLiteral("\u232B");
            break;
        case KeyKind::Return:
            label = QStringLiteral("\u23CE");
            break;
        case KeyKind::Shift:
            label = QStringLiteral("\u21E7");
            break;
        case KeyKind::Layout:
            label = m_digits ? QStringLiteral("ABC") : QStringLiteral("123");
            font = small;
            break;
        case KeyKind::Hide:
            label = QStringLiteral("\u2328");
            break;
        case KeyKind::Space:
            break;
        }
        // The space key has no label, and a font that failed to load draws none.
        if (label.isEmpty() || font.isNull())
            continue;
        const QColor ink = (dark || (key.kind == KeyKind::Return && specialReturn)) ? Qt::white : Qt::black;
        painter.setPen(ink);
        const QSizeF size = StringDrawing::sizeWithFont(label, font);
        const QPointF at(key.rect.center().x() - size.width() / 2, key.rect.center().y() - size.height() / 2);
        StringDrawing::drawAtPoint(painter, label, at, font);
    }
}

// Multiple touch is off, so only the first touch is followed.
void KeyboardView::touchesBegan(const TouchSet& touches, Event*)
{
    setPressed(keyAt(touches.first()->locationInView(this)));
}

void KeyboardView::touchesMoved(const TouchSet& touches, Event*)
{
    setPressed(keyAt(touches.first()->locationInView(this)));
}

// The key typed is the one under the finger when it lifts, not where it went down; lifting outside
// every key types nothing.
void KeyboardView::touchesEnded(const TouchSet& touches, Event*)
{
    const int index = keyAt(touches.first()->locationInView(this));
    setPressed(-1);
    if (index >= 0 && index < m_keys.size())
        press(m_keys[index]);
}

void KeyboardView::touchesCancelled(const TouchSet&, Event*)
{
    setPressed(-1);
}

// weak_from_this only works because the view is held by a shared_ptr (Keyboard's m_view). The lock
// keeps it alive while m_shift and the layout are changed after the deliver call.
void KeyboardView::press(const Key& key)
{
    // The keyboard may go away while it types (a Return that ends editing): keep this view.
    const auto keep = weak_from_this().lock();
    switch (key.kind) {
    // Shift lasts for one character and is cleared after the text is delivered.
    case KeyKind::Character:
        m_keyboard->deliverText(m_shift ? key.text.toUpper() : key.text);
        if (m_shift) {
            m_shift = false;
            setNeedsDisplay();
        }
        break;
    case KeyKind::Space:
    case KeyKind::Return:
        m_keyboard->deliverText(key.text);
        break;
    case KeyKind::Backspace:
        m_keyboard->deliverBackspace();
        break;
    case KeyKind::Shift:
        m_shift = !m_shift;
        setNeedsDisplay();
        break;
    // Rebuilding the grid also resets the pressed key, and shift is cleared with it.
    case KeyKind::Layout:
        m_digits = !m_digits;
        m_shift = false;
        layoutKeys();
        break;
    case KeyKind::Hide:
        m_keyboard->deliverHide();
        break;
    }
}
