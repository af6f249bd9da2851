/*
 * Builds the form for correcting one word and carries the submitted spelling to the lexicon and
 * then to the handoff file in the data folder. The button and Enter both start save(), which
 * checks the text, locks the button and awaits _addAndHandOver(); success leaves through _end(),
 * failure unlocks the form and shows an error. _chooseLanguage() changes m_language, which the
 * next save() sends. These coroutines run detached from the signals that start them, so their
 * awaits go through m_lifetime, which keeps them from touching a destroyed widget.
 */
#include "panel/correction/correction_view.h"

#include <QCoreApplication>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "cloud/backend.h"
#include "config/app_config.h"
#include "core/data_folder.h"
#include "handoff/correction_handoff.h"
#include "l10n/l10n.h"
#include "panel/shell/card.h"
#include "panel/shell/choose.h"
#include "panel/shell/dictation_languages.h"
#include "panel/shell/footer.h"
#include "panel/shell/row.h"
#include "ui/palette.h"

namespace orvane {

namespace {

// Runs while the constructor initialises its members, so a failed load must not throw: the empty
// list makes initialLanguage() settle on its default.
std::vector<std::string> configuredLanguages() {
    try {
        return AppConfig::load().languageCodes();
    } catch (const std::exception&) {
        return {};  // a damaged configuration: the default language
    }
}

// A selection over several lines, as the single-line field shows it.
QString oneLine(QString word) {
    // The pair goes first so that it becomes one space: "a\r\nb" gives "a b", where replacing each
    // character alone would give two spaces.
    word.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    word.replace(QChar(u'\n'), QChar(u' ')).replace(QChar(u'\r'), QChar(u' '));
    return word;
}

// The word as the sentence quotes it: cut to a part of the window's width when longer (the
// field below holds all of it).
QString shownWord(const QString& word, const QFontMetrics& metrics) {
    // Measured in pixels of the given font, not in characters.
    constexpr int widest = 240;
    return metrics.elidedText(word, Qt::ElideRight, widest);
}

}  // namespace

QString CorrectionView::initialLanguage(const std::vector<std::string>& configuredCodes) {
    // Several codes name no single dictionary, so {"de", "nl"} gives "fr", while {"de"} gives "de"
    // if dictationLanguages() offers it.
    if (configuredCodes.size() == 1) {
        const QString code = QString::fromStdString(configuredCodes.front());
        for (const ChoiceSheet::Option& option : dictationLanguages())
            if (option.key == code) return code;
    }
    return QStringLiteral("fr");
}

CorrectionView::CorrectionView(Account& account, QString word, QWidget* parent)
    : QWidget(parent),
      m_account(account),
      m_word(oneLine(std::move(word))),
      m_language(initialLanguage(configuredLanguages())) {
    const AppLocalizations& t = orvane::tr();
    setAutoFillBackground(true);
    palette::setColour(*this, QPalette::Window, palette::windowGrey);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 20, 16, 16);
    layout->setSpacing(0);

    auto* sentence = new QLabel;
    sentence->setFont(palette::font(15));
    // The font is set before this line because the word is cut with the label's own metrics.
    sentence->setText(t.correctionSentence(shownWord(m_word, sentence->fontMetrics())));
    sentence->setWordWrap(true);
    // The word is the user's selection: as plain text, a "<b>" in it is shown and not interpreted
    // as markup.
    sentence->setTextFormat(Qt::PlainText);
    sentence->setContentsMargins(4, 0, 4, 10);
    layout->addWidget(sentence);

    auto* card = new Card(Card::formIndent);
    m_spelling = new QLineEdit(m_word);
    m_spelling->setObjectName("spelling");
    m_spelling->setFrame(false);
    m_spelling->setFont(palette::font(16));
    m_spelling->setMinimumHeight(44);
    m_spelling->setTextMargins(10, 0, 10, 0);
    m_spelling->setStyleSheet(QStringLiteral("QLineEdit { background: transparent; }"));
    m_spelling->selectAll();
    // Named by the sentence above it, which says what to type there.
    m_spelling->setAccessibleName(t.correctionSentence(m_word));
    card->add(m_spelling);
    Row::Content dictionary;
    dictionary.icon = Icons::Icon::book;
    dictionary.tile = palette::darkBlue;
    dictionary.title = t.correctionDictionary();
    dictionary.value = dictationLanguageName(m_language);
    dictionary.action = [this] { detach(_chooseLanguage()); };
    dictionary.opensPage = false;
    m_dictionary = new Row(dictionary);
    card->add(m_dictionary);
    layout->addWidget(card);
    layout->addWidget(new Footer(t.correctionFooter()));

    m_error = new QLabel;
    m_error->setWordWrap(true);
    m_error->setAlignment(Qt::AlignCenter);
    m_error->setFont(palette::font(14));
    palette::setColour(*m_error, QPalette::WindowText, palette::red);
    m_error->setContentsMargins(0, 12, 0, 12);
    layout->addWidget(m_error);

    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(12);
    auto* cancel = new QPushButton(t.cancel());
    m_correct = new QPushButton(t.correctionCorrect());
    m_correct->setDefault(true);
    for (QPushButton* button : {cancel, m_correct}) {
        button->setMinimumHeight(36);
        button->setFont(palette::font(15));
        button->setCursor(Qt::PointingHandCursor);
        buttons->addWidget(button, 1);
    }
    cancel->setStyleSheet(QStringLiteral("QPushButton { background: white; border: none; border-radius: 8px; }"
                                         "QPushButton:pressed { background: %1; }")
                              .arg(palette::windowGrey.darker(108).name()));
    m_correct->setStyleSheet(QStringLiteral("QPushButton { background: %1; color: white; border: none;"
                                            " border-radius: 8px; }"
                                            "QPushButton:disabled { background: %2; }")
                                 .arg(palette::darkBlue.name(), palette::grey.name()));
    layout->addLayout(buttons);
    layout->addStretch(1);

    connect(cancel, &QPushButton::clicked, this, [this] { _end(); });
    connect(m_correct, &QPushButton::clicked, this, [this] { detach(save()); });
    // Enter does not go through the button, so disabling the button does not stop it; m_saving
    // does.
    connect(m_spelling, &QLineEdit::returnPressed, this, [this] { detach(save()); });
    m_spelling->setFocus();
}

CorrectionView::~CorrectionView() = default;

QString CorrectionView::error() const { return m_error->text(); }

// onEnd is looked up at each call, so it can be set after construction. QCoreApplication::exit()
// only tells the event loop to stop and then returns, so callers keep running after this.
void CorrectionView::_end() {
    if (onEnd)
        onEnd();
    else
        QCoreApplication::exit(0);
}

void CorrectionView::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        _end();
    else
        QWidget::keyPressEvent(event);
}

Future<void> CorrectionView::_chooseLanguage() {
    const std::optional<QString> chosen = co_await m_lifetime.guard(choose(this, dictationLanguages(), m_language));
    // A dismissed choice leaves the language and the row as they were; otherwise both change
    // together, the key in m_language and its name in the row.
    if (!chosen) co_return;
    m_language = *chosen;
    m_dictionary->setValue(dictationLanguageName(m_language));
}

// The parameters are taken by value because the coroutine uses them after it has been suspended.
// The lexicon comes first: if adding the word throws, the write is skipped and the exception
// reaches save().
Future<void> CorrectionView::_addAndHandOver(QString spelling, std::string language) {
    Backend backend(m_account);
    // Once the window is gone nothing is written: the pill takes the correction as cancelled.
    co_await m_lifetime.guard(backend.addToLexicon(language, spelling.toStdString()));
    const CorrectionHandoff handoff{spelling, language};
    handoff.write(dataFolder());
}

Future<void> CorrectionView::save() {
    if (m_saving) co_return;
    const AppLocalizations& t = orvane::tr();
    const QString spelling = m_spelling->text().trimmed();
    // The comparison is case-sensitive, so "paris" corrected to "Paris" is accepted. m_saving is
    // still false here, so there is nothing to undo.
    if (spelling.isEmpty() || spelling == m_word) {
        m_error->setText(t.correctionEmpty());
        co_return;
    }
    m_saving = true;
    m_error->clear();
    m_correct->setText(t.correctionSaving());
    m_correct->setEnabled(false);
    // The language is passed as a copy: the dictionary row stays usable during a save, and a
    // choice made then does not affect the running one.
    Future<void> handedOver = _addAndHandOver(spelling, m_language.toStdString());
    // failureOf() turns an exception into a value, so one await covers both outcomes.
    const std::exception_ptr failed = co_await m_lifetime.guard(failureOf(std::move(handedOver)));
    if (!failed) {
        // m_saving stays true and the button disabled, so another Enter before the process ends
        // cannot add the word twice.
        _end();
        co_return;
    }
    // Undoes the lock taken above so that the user can try again; the field keeps the typed
    // spelling.
    m_saving = false;
    m_correct->setText(t.correctionCorrect());
    m_correct->setEnabled(true);
    m_error->setText(t.correctionFailed());
}

}  // namespace orvane
