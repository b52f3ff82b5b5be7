/*
 * Gives the base view a warm grey background and one centred, transparent label with the
 * application's name, sized to the root's bounds.
 */
#include "core/app/PlaceholderShelfScreen.h"

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/View.h"

void PlaceholderShelfScreen::loadView()
{
    ViewController::loadView();
    const std::shared_ptr<View> root = view();
    root->setBackgroundColor(QColor(236, 232, 224));
    auto label = std::make_shared<Label>(QRectF(QPointF(), root->bounds().size()));
    // Flexible width and height keep the label covering the root as the root resizes when the
    // device turns.
    label->setAutoresizingMask(View::FlexibleWidth | View::FlexibleHeight);
    label->setText(QStringLiteral("Inkwarden"));
    label->setFont(Font::boldSystemFontOfSize(28));
    label->setTextColor(QColor(120, 112, 100));
    label->setTextAlignment(TextAlignment::Center);
    label->setBackgroundColor(Qt::transparent);
    root->addSubview(label);
}
