/*
 * Answers for the Windows build, so AppLocalizations picks the Windows wording.
 */
#include "l10n/system_wording.h"

namespace orvane {

bool systemIsWindows() { return true; }

}  // namespace orvane
