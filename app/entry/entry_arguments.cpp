/*
 * Looks up each option on its own, so unknown arguments are skipped without an error.
 */
#include "entry/entry_arguments.h"

namespace orvane {

EntryArguments EntryArguments::parse(const QStringList& args) {
    EntryArguments parsed;
    parsed.kind = processKindFor(args);
    parsed.selfTest = args.contains(QStringLiteral("--selftest"), Qt::CaseSensitive);
    const qsizetype correct = args.indexOf(QStringLiteral("--correct"));
    // The next argument is taken as it stands: "--correct --panel" yields the text "--panel" and
    // also selects the panel.
    if (correct >= 0 && correct + 1 < args.size()) parsed.correctionText = args[correct + 1];
    return parsed;
}

}  // namespace orvane
