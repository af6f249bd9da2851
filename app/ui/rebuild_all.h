#pragma once

namespace orvane {

// Redraws every open screen of this process in the current interface language, at once, and
// gives each window the default locale that useLanguage set.
// Every widget receives a QEvent::LanguageChange, parents before their children; a screen
// that shows texts answers it in changeEvent by reading them again from `tr` (building its
// content again from its state where that is simpler). Call it after useLanguage.
void rebuildAll();

}  // namespace orvane
