#pragma once

#include "l10n/app_localizations.h"

namespace orvane {

// The English texts ("en").
const AppLocalizations& appLocalizationsEn();

}  // namespace orvane
