#pragma once
// One item of the edit menu: the title it shows and the action it sends along the first
// responder's chain (see Responder::performAction).
#include <QString>

struct MenuItem {
    QString title;
    QString action;

    bool operator==(const MenuItem& other) const = default;
};
