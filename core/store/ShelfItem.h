/*
 * Declares the shelf item entity: its entity name, one stored key for each attribute and
 * relationship, a typed getter and setter for each attribute, add and remove forms for the to-many
 * relationships, and setters for the to-one ones. Number and boolean getters return std::optional,
 * so an unset value can be told from a stored one, while strings return a plain QString. Only the
 * passcode has a companion query and a fixed marker value, for a passcode that is stored but
 * cannot be decoded. Each key string is spelled exactly like its constant.
 */
#pragma once
// One entry of the shelf: a notebook (type 0), the user guide (type 1) or a group of notebooks (type 2).
#include "platform/objectstore/ManagedObject.h"

// Only forward-declared, because this header deals only in pointers to these types; the source
// file includes their headers where toOne and toMany need the full types.
class ApplicationDefaults;
class Page;

class ShelfItem : public ManagedObject {
public:
    static constexpr const char* kEntityName = "ShelfItem";

    // The stored names of its attributes and relationships: the data model and the accessors
    // both use these.
    struct Keys {
        static constexpr const char* title = "title";
        static constexpr const char* type = "type";
        static constexpr const char* orderOnShelf = "orderOnShelf";
        static constexpr const char* lastUpdated = "lastUpdated";
        static constexpr const char* currentPageIndex = "currentPageIndex";
        static constexpr const char* theme = "theme";
        static constexpr const char* paperTheme = "paperTheme";
        static constexpr const char* coverTheme = "coverTheme";
        static constexpr const char* groupNapkinColor = "groupNapkinColor";
        static constexpr const char* isInverted = "isInverted";
        // Read through the integer getter and also checked with isValueUnreadable, which is what
        // passcodeIsUnreadable() reports.
        static constexpr const char* passcode = "passcode";
        static constexpr const char* pinAttempts = "pinAttempts";
        static constexpr const char* pinLastTrial = "pinLastTrial";
        static constexpr const char* readOnly = "readOnly";
        static constexpr const char* alwaysInPortrait = "alwaysInPortrait";
        static constexpr const char* orientationLock = "orientationLock";
        static constexpr const char* lockedOrientation = "lockedOrientation";
        static constexpr const char* wristProtectionOn = "wristProtectionOn";
        static constexpr const char* zoomModeActive = "zoomModeActive";
        static constexpr const char* zoomFactor = "zoomFactor";
        static constexpr const char* zoomLineHeight = "zoomLineHeight";
        static constexpr const char* zoomWindowHeight = "zoomWindowHeight";
        static constexpr const char* zoomAutoscrollWidth = "zoomAutoscrollWidth";
        static constexpr const char* zoomMargin = "zoomMargin";
        static constexpr const char* defaultFontName = "defaultFontName";
        static constexpr const char* defaultFontSize = "defaultFontSize";
        // The relationship keys: pages and childShelfItems are read as to-many lists,
        // parentShelfItem and applicationDefaults as single objects, matching the accessors
        // declared below.
        static constexpr const char* pages = "pages";
        static constexpr const char* childShelfItems = "childShelfItems";
        static constexpr const char* parentShelfItem = "parentShelfItem";
        static constexpr const char* applicationDefaults = "applicationDefaults";
    };

    QString title();
    void setTitle(const QString& value);
    std::optional<int> type();
    void setType(std::optional<int> value);
    std::optional<double> orderOnShelf();
    void setOrderOnShelf(std::optional<double> value);
    std::optional<double> lastUpdated();
    void setLastUpdated(std::optional<double> value);
    std::optional<int> currentPageIndex();
    void setCurrentPageIndex(std::optional<int> value);
    std::optional<int> theme();
    void setTheme(std::optional<int> value);
    QString paperTheme();
    void setPaperTheme(const QString& value);
    QString coverTheme();
    void setCoverTheme(const QString& value);
    std::optional<int> groupNapkinColor();
    void setGroupNapkinColor(std::optional<int> value);
    std::optional<bool> isInverted();
    void setIsInverted(std::optional<bool> value);
    // A passcode that is stored but cannot be read (its key file is missing or damaged) is never
    // "no passcode": passcode() then gives kUnreadablePasscode, which no typed passcode matches,
    // so the notebook stays locked; passcodeIsUnreadable() tells the shelf to say why
    // (StorePassphrase::problemMessage()).
    static constexpr int kUnreadablePasscode = -1;
    std::optional<int> passcode();
    void setPasscode(std::optional<int> value);
    // This is the only way to tell a passcode that cannot be read from a real one, because
    // passcode() gives the same -1 in that case.
    bool passcodeIsUnreadable();
    std::optional<int> pinAttempts();
    void setPinAttempts(std::optional<int> value);
    std::optional<double> pinLastTrial();
    void setPinLastTrial(std::optional<double> value);
    std::optional<bool> readOnly();
    void setReadOnly(std::optional<bool> value);
    std::optional<bool> alwaysInPortrait();
    void setAlwaysInPortrait(std::optional<bool> value);
    std::optional<bool> orientationLock();
    void setOrientationLock(std::optional<bool> value);
    std::optional<int> lockedOrientation();
    void setLockedOrientation(std::optional<int> value);
    std::optional<bool> wristProtectionOn();
    void setWristProtectionOn(std::optional<bool> value);
    std::optional<bool> zoomModeActive();
    void setZoomModeActive(std::optional<bool> value);
    // zoomFactor and zoomMargin are float while zoomLineHeight is double; changing one of these
    // types means changing its pair of declarations here and its accessors in the source together.
    std::optional<float> zoomFactor();
    void setZoomFactor(std::optional<float> value);
    std::optional<double> zoomLineHeight();
    void setZoomLineHeight(std::optional<double> value);
    std::optional<int> zoomWindowHeight();
    void setZoomWindowHeight(std::optional<int> value);
    std::optional<int> zoomAutoscrollWidth();
    void setZoomAutoscrollWidth(std::optional<int> value);
    std::optional<float> zoomMargin();
    void setZoomMargin(std::optional<float> value);
    QString defaultFontName();
    void setDefaultFontName(const QString& value);
    std::optional<double> defaultFontSize();
    void setDefaultFontSize(std::optional<double> value);
    // Each to-many relationship has a single-object form and a list form; the list forms loop over
    // the same underlying call the single forms make, one object at a time.
    QList<Page*> pages();
    void addPagesObject(Page* value);
    void removePagesObject(Page* value);
    void addPages(const QList<Page*>& values);
    void removePages(const QList<Page*>& values);
    QList<ShelfItem*> childShelfItems();
    void addChildShelfItemsObject(ShelfItem* value);
    void removeChildShelfItemsObject(ShelfItem* value);
    void addChildShelfItems(const QList<ShelfItem*>& values);
    void removeChildShelfItems(const QList<ShelfItem*>& values);
    // To-one relationships have only a getter and a setter, with no add or remove forms.
    ShelfItem* parentShelfItem();
    void setParentShelfItem(ShelfItem* value);
    ApplicationDefaults* applicationDefaults();
    void setApplicationDefaults(ApplicationDefaults* value);
};
