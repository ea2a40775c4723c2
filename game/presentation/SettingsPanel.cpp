/*
 * Swaps the title and settings panels, skipping one that is not set.
 */
#include "game/presentation/SettingsPanel.h"

#include "engine/core/World.h"

namespace game {

// Asks about the whole hierarchy: an active panel under an inactive parent is not shown.
bool SettingsPanel::shown() const { return pnl_settings && pnl_settings->activeInHierarchy(); }

void SettingsPanel::Open() {
    if (pnl_start) pnl_start->setActive(false);
    if (pnl_settings) pnl_settings->setActive(true);
}

void SettingsPanel::Close() {
    if (pnl_settings) pnl_settings->setActive(false);
    if (pnl_start) pnl_start->setActive(true);
}

} // namespace game
