/*
 * Shows one group's settings in a popover anchored at the group tile, and holds that popover's
 * lifetime in one unique_ptr. presentGroupSettings builds the settings controller and the popover,
 * and both delegate back here. The settings later use delegate calls to ask for a reposition, a
 * close or an ungroup. Every close goes through dismissGroupSettingsPopover, which hands the
 * popover off so that the member is empty at once.
 */
#include "shelf/ShelfGroupSettingsController.h"

#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/PopoverArrowDirection.h"
#include "platform/ui/PopoverController.h"
#include "platform/ui/TableView.h"
#include "shelf/GroupSettingsViewController.h"
#include "shelf/ShelfItemView.h"

ShelfGroupSettingsController::ShelfGroupSettingsController(DataServices& services, std::function<void(ShelfItemView*)> ungroup)
    : m_services(services)
    , m_ungroup(std::move(ungroup))
{
}

ShelfGroupSettingsController::~ShelfGroupSettingsController()
{
    // The delegate is cleared before the unanimated dismissal, so no callback from it reaches an
    // object that is being destroyed.
    if (m_groupSettingsPopover) {
        m_groupSettingsPopover->setDelegate(nullptr);
        m_groupSettingsPopover->dismissPopoverAnimated(false);
    }
}

bool ShelfGroupSettingsController::isShowing() const
{
    return m_groupSettingsPopover && m_groupSettingsPopover->isPopoverVisible();
}

void ShelfGroupSettingsController::presentGroupSettings(ShelfItemView* tile)
{
    dismissGroupSettingsPopover();
    auto settings = std::make_shared<GroupSettingsViewController>(m_services, TableViewStyle::Grouped);
    settings->setDelegate(this);
    // An aliasing pointer: it shares ownership of the tile's view while pointing at its
    // ShelfItemTile side, so the settings keep the tile alive for as long as they hold it.
    std::shared_ptr<View> shared = tile->shared_from_this();
    settings->setShelfItemView(std::shared_ptr<ShelfItemTile>(shared, static_cast<ShelfItemTile*>(tile)));
    m_groupSettingsPopover = std::make_unique<PopoverController>(std::make_shared<NavigationController>(settings));
    m_groupSettingsPopover->setDelegate(this);
    // Done before anchoring, so that in edit mode the edit button has been made and presentAt can
    // point at it.
    tile->applyButtonSettings();
    presentAt(tile);
}

void ShelfGroupSettingsController::presentAt(ShelfItemView* tile)
{
    // Falls back to the cover image when the tile's buttons were never made.
    const QRectF from = tile->editButton() ? tile->editButton()->frame() : tile->shelfItemImage()->frame();
    m_groupSettingsPopover->presentPopoverFromRect(from, tile, PopoverArrowDirectionLeft | PopoverArrowDirectionRight, true);
}

void ShelfGroupSettingsController::groupSettingsRepositionPopover(GroupSettingsViewController* settings)
{
    // Does nothing when no popover is open or when the settings' tile is not a shelf tile view.
    auto* tile = settings ? dynamic_cast<ShelfItemView*>(settings->shelfItemView().get()) : nullptr;
    if (m_groupSettingsPopover && tile)
        presentAt(tile);
}

void ShelfGroupSettingsController::groupSettingsDismissPopover(GroupSettingsViewController*)
{
    dismissGroupSettingsPopover();
}

// The settings inside the popover may be the caller: the popover goes at the end of the turn.
void ShelfGroupSettingsController::dismissGroupSettingsPopover()
{
    if (m_groupSettingsPopover)
        PopoverController::dismissAndReleaseAtEndOfTurn(std::move(m_groupSettingsPopover));
}

void ShelfGroupSettingsController::groupSettingsUngroupRequestedForGroup(GroupSettingsViewController*, ShelfItemTile* group)
{
    dismissGroupSettingsPopover();
    // When the group is not a shelf tile view, or no function was handed in, only the popover
    // closes.
    if (auto* tile = dynamic_cast<ShelfItemView*>(group); tile && m_ungroup)
        m_ungroup(tile);
}

void ShelfGroupSettingsController::popoverControllerDidDismissPopover(PopoverController* popover)
{
    // A callback from a popover that was already handed off or replaced does not clear the current
    // one.
    if (popover == m_groupSettingsPopover.get())
        m_groupSettingsPopover.reset();
}
