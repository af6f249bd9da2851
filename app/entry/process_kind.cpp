/*
 * Picks the process kind from the argument list and decodes raw argument bytes into that list.
 */
#include "entry/process_kind.h"

#include <QStringDecoder>

namespace orvane {

ProcessKind processKindFor(const QStringList& args) {
    return args.contains(QStringLiteral("--panel"), Qt::CaseSensitive) ? ProcessKind::panel : ProcessKind::pill;
}

QStringList decodeArguments(const std::vector<std::string>& utf8Arguments) {
    QStringList args;
    for (const std::string& bytes : utf8Arguments) {
        // A fresh stateless decoder for each argument keeps an error or a cut-off sequence from
        // carrying over into the next one.
        QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
        QString text = utf8.decode(QByteArrayView(bytes.data(), qsizetype(bytes.size())));
        // The empty text holds the bad argument's place, so later arguments keep their positions.
        args << (utf8.hasError() ? QString() : text);
    }
    return args;
}

}  // namespace orvane
