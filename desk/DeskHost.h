#pragma once
// What the desk asks of the application that shows it: the hand-over values the shelf's closing
// book reads, the finder it presents and dropping the finder's filter of the notebook, the switch
// back to the shelf, the social network's posting sheet, the tweet composer and its account, and
// the action sheet that a rotation leaves pointing at the wrong place.
// The application delegate answers (through the screen it makes); tests record the calls.
#include <QImage>
#include <QRectF>
#include <QString>
#include <memory>

class ActionSheet;
class ShelfItem;
class TweetComposeViewController;
class View;
class ViewController;

class DeskHost {
public:
    virtual ~DeskHost() = default;

    // How the page was held when the desk closed (read by the closing book).
    virtual void setBookClosingOrientation(bool isInverted, bool alwaysInPortrait) = 0;
    virtual void setPageImageForBookClosing(const QImage& image) = 0;
    // The finder of the notebook, opened on its page `currentPage` (the finder lives above the
    // desk, so the application makes it); none when there is no finder. `currentPageThumbnail`
    // is the fresh picture of a page changed just before (null when it was not changed).
    virtual std::shared_ptr<ViewController> makeFinder(
        ShelfItem* notebook, int currentPage, const QImage& currentPageThumbnail)
    {
        Q_UNUSED(notebook);
        Q_UNUSED(currentPage);
        Q_UNUSED(currentPageThumbnail);
        return nullptr;
    }
    // Forgets the finder's filters of the notebook (key: the URI of its object ID).
    virtual void removeSearchCache(const QString& notebookKey) = 0;
    // Shows the shelf and releases the desk on a later turn.
    virtual void switchToShelf() = 0;
    // The social network's posting sheet over `frame` with the page's picture (the sharing layer
    // is above the desk, so the application makes it); none where there is none.
    virtual std::shared_ptr<View> makeSocialPostingSheet(const QRectF& frame, const QImage& picture)
    {
        Q_UNUSED(frame);
        Q_UNUSED(picture);
        return nullptr;
    }
    // Whether an account to tweet through is set up (the services lie above the desk, so the
    // application knows); the send menu asks before the tweet is chosen.
    virtual bool canSendTweet() { return false; }
    // The platform's tweet composer sending through that account; none without an account.
    virtual std::shared_ptr<TweetComposeViewController> makeTweetComposer() { return nullptr; }
    // Dismisses the application's visible action sheet (with its cancel index), if any.
    virtual void dismissVisibleActionSheet() { }
    // The action sheet the desk shows now (null when it has gone), which a rotation dismisses.
    virtual void setVisibleActionSheet(ActionSheet* sheet) { }
};
