/*
 * Builds the labels and alerts that the service settings screens use, and holds two small helpers:
 * committing the shared store and trimming typed text. Each label gets a transparent background so
 * the screen's own background colour shows through.
 */
#include "sharing/ServiceScreenStyle.h"

#include "core/store/DataServices.h"
#include "core/store/StoreStack.h"
#include "platform/services/StringTable.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

std::shared_ptr<Label> ServiceScreenStyle::caption(const QRectF& frame, const QString& text)
{
    auto label = std::make_shared<Label>(frame);
    label->setText(text);
    label->setFont(Font::boldSystemFontOfSize(14));
    label->setTextColor(captionColor());
    label->setBackgroundColor(Qt::transparent);
    return label;
}

std::shared_ptr<Label> ServiceScreenStyle::message(const QRectF& frame)
{
    auto label = std::make_shared<Label>(frame);
    label->setFont(Font::systemFontOfSize(15));
    label->setTextColor(QColor(40, 44, 52));
    label->setNumberOfLines(0);
    label->setBackgroundColor(Qt::transparent);
    return label;
}

void ServiceScreenStyle::alert(const QString& key)
{
    // The message and the single button are both looked up in the string table; no other buttons
    // are given.
    auto alert = std::make_shared<AlertView>(QString(), localized(key), nullptr, localized("OK"), QStringList());
    alert->show();
}

void ServiceScreenStyle::commit()
{
    // Without a store stack nothing is committed and nothing is reported.
    if (StoreStack* store = DataServices::sharedDataServices().storeStack())
        store->commitDataChanges();
}

QString ServiceScreenStyle::trimBlanksAndTabs(const QString& text)
{
    auto blank = [](QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\t'); };
    qsizetype begin = 0;
    qsizetype end = text.size();
    // Only spaces and tabs are removed: "\t a b \n" becomes "a b \n" because the newline stops the
    // scan from the end, and all-blank text gives "".
    while (begin < end && blank(text[begin]))
        ++begin;
    while (end > begin && blank(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}
