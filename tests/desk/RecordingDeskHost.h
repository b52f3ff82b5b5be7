#pragma once
// Records what the desk asks of the application, with the values it passes.
#include "desk/DeskHost.h"
#include "platform/ui/TweetComposeViewController.h"
#include "platform/ui/View.h"

#include <QImage>
#include <QStringList>
#include <functional>
#include <memory>

struct RecordingDeskHost : DeskHost {
    void setBookClosingOrientation(bool inverted, bool upright) override
    {
        log << QStringLiteral("orientation %1 %2").arg(inverted).arg(upright);
    }
    void setPageImageForBookClosing(const QImage& image) override
    {
        closingImage = image;
        log << QStringLiteral("closing image %1").arg(image.isNull() ? "none" : "set");
    }
    std::shared_ptr<ViewController> makeFinder(ShelfItem*, int currentPage, const QImage& thumbnail) override
    {
        finderThumbnail = thumbnail;
        log << QStringLiteral("finder %1").arg(currentPage) + (thumbnail.isNull() ? "" : " with its picture");
        return finder ? finder() : nullptr;
    }
    void removeSearchCache(const QString& key) override { log << "forget " + key.section('/', -2); }
    void switchToShelf() override { log << "shelf"; }
    void dismissVisibleActionSheet() override { log << "dismiss action sheet"; }
    std::shared_ptr<View> makeSocialPostingSheet(const QRectF& frame, const QImage& picture) override
    {
        postedPicture = picture;
        log << QStringLiteral("posting sheet %1x%2").arg(frame.width()).arg(frame.height());
        return std::make_shared<View>(frame);
    }
    bool canSendTweet() override { return tweetAccount != nullptr; }
    std::shared_ptr<TweetComposeViewController> makeTweetComposer() override
    {
        log << "tweet composer";
        if (!tweetAccount)
            return nullptr;
        tweetComposer = std::make_shared<TweetComposeViewController>(tweetAccount);
        return tweetComposer;
    }
    QStringList log;
    std::shared_ptr<TweetAccount> tweetAccount; // the account tweets go through; none: not set up
    std::shared_ptr<TweetComposeViewController> tweetComposer; // the last one made
    QImage closingImage;
    QImage finderThumbnail;
    QImage postedPicture; // the page handed to the posting sheet // the current page's picture handed to the finder
    std::function<std::shared_ptr<ViewController>()> finder; // what makeFinder answers
};
