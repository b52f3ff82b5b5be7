#pragma once
// What one notebook page shows, as the page renderer draws it: its paper, its ink, its text boxes
// and its footer. Plain values: whoever shows, prints or exports a page fills one.
#include <QImage>
#include <QString>
#include <memory>

class View;

class PageContent {
public:
    QString paperGUID; // drawn through the paper catalogue's plain query; empty: the fallback paper
    bool paper = true; // false: nothing under the ink (an export without its page layout)
    QImage ink; // the writing area (736 x 864 points, the page's top), at any scale
    std::shared_ptr<View> text; // read-only text boxes over the ink (OffscreenTextLayerView), or none
    QString pageNumber;
    QString notebookTitle;
    QString date; // already in the user's short date style
    bool penConnected = false; // the smart-pen indicator in the footer
};
