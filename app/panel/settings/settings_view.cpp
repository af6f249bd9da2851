/*
 * Shows the settings list and carries out what its rows start: choices, dialogs, pages and logging
 * out. What is shown lives in members (account preferences, local config, microphones, update,
 * Kleos access); a change goes into those first, then _redraw builds the whole list anew from
 * them. Account changes are shown at once and taken back if the backend refuses them, while local
 * ones are written to the config file and read back. Rows are named after their keys, which is how
 * focus finds its way back after a rebuild. The view's coroutines wait through m_lifetime.guard,
 * so that an answer arriving after the log-out or the end of the view does not touch it.
 */
#include "panel/settings/settings_view.h"

#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <tuple>

#include "cloud/account.h"
#include "input/shortcut.h"
#include "l10n/l10n.h"
#include "panel/kleos/kleos_page.h"
#include "panel/recordings/recordings_page.h"
#include "panel/settings/setting_options.h"
#include "panel/settings/shortcut_dialog.h"
#include "panel/settings/texts_by_language_page.h"
#include "panel/shell/card.h"
#include "panel/shell/choose.h"
#include "panel/shell/dictation_languages.h"
#include "panel/shell/footer.h"
#include "panel/shell/header.h"
#include "panel/shell/navigator.h"
#include "panel/shell/open_in_browser.h"
#include "panel/shell/row.h"
#include "panel/shell/version.h"
#include "platform/platform.h"
#include "ui/elided_label.h"
#include "ui/palette.h"
#include "ui/rebuild_all.h"

namespace orvane {

namespace {

using namespace settingOptions;

// Shared by the cards' margins and the account line, which keeps them aligned.
constexpr int sideMargin = 16;

// Completes when `work` has, dropping its value.
template <class T>
Future<void> answered(Future<T> work) {
    // An exception from `work` passes through, so failureOf still sees the failure once the value
    // is dropped.
    co_await work;
}

QString shortcutLabel(const std::string& text) { return Shortcut::label(QString::fromStdString(text)); }

// The tile colours of the rows.
const QColor blueTile{0, 122, 255};
const QColor greenTile{52, 199, 89};
const QColor orangeTile{255, 149, 0};
const QColor purpleTile{175, 82, 222};
const QColor greyTile{142, 142, 147};
const QColor redTile{255, 59, 48};
const QColor tealTile{48, 176, 199};

// Builds one row named `name`, the name row() and _redraw look it up by. An empty `action` is
// allowed: the sound row passes one when there is no output to play on.
Row* makeRow(const QString& name, Icons::Icon icon, const QColor& tile, const QString& title,
             std::optional<QString> value, std::function<void()> action, bool opensPage) {
    Row::Content content;
    content.icon = icon;
    content.tile = tile;
    content.title = title;
    content.value = std::move(value);
    content.action = std::move(action);
    content.opensPage = opensPage;
    // A shortcut cut short keeps its key ("…+Alt+V"), the part that tells one from another.
    content.keepValueEnd = name.endsWith(QStringLiteral("hotkey"));
    auto* row = new Row(std::move(content));
    row->setObjectName(name);
    return row;
}

// A person icon beside "You are logged in as:" and the address.
class AccountLine : public QWidget {
public:
    // The icon is painted, not laid out: the 28 px of spacing keep its place, from the same left
    // edge of 20 px. It ends at 44 and the texts start no earlier than 48.
    AccountLine(const QString& email, QWidget* parent = nullptr) : QWidget(parent) {
        auto* layout = new QHBoxLayout(this);
        layout->setContentsMargins(sideMargin + 4, 20, sideMargin, 12);
        layout->setSpacing(10);
        layout->addSpacing(28);
        auto* texts = new QVBoxLayout;
        texts->setSpacing(2);
        auto* lead = new QLabel(orvane::tr().settingsLoggedInAs());
        lead->setFont(palette::font(13));
        palette::setColour(*lead, QPalette::WindowText, palette::secondaryText);
        auto* address = new ElidedLabel(email, palette::text);
        address->setObjectName("email");
        address->setFont(palette::font(15));
        texts->addWidget(lead);
        texts->addWidget(address);
        layout->addLayout(texts, 1);
    }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        Icons::draw(p, Icons::Icon::person, QRectF(sideMargin + 4, height() / 2.0 - 10, 24, 24),
                    palette::secondaryText);
    }
};

}  // namespace

// Draws the list once before any load has answered, so it opens with the local rows filled in and
// the account card saying that it is loading. Each load then redraws it as it ends.
SettingsView::SettingsView(Account& account, Platform& platform, std::function<void()> signedOut, QWidget* parent)
    : QWidget(parent),
      m_account(account),
      m_platform(platform),
      m_signedOut(std::move(signedOut)),
      m_backend(std::make_unique<Backend>(account)),
      m_scroll(new QScrollArea(this)) {
    setAutoFillBackground(true);
    palette::setColour(*this, QPalette::Window, palette::windowGrey);
    // Must come before the first _redraw, which reads m_config and m_configError.
    _reloadConfig();
    m_scroll->setWidgetResizable(true);
    m_scroll->setFrameShape(QFrame::NoFrame);
    m_scroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Reaches the viewport and the content widget too, which would otherwise paint their own
    // background over the grey.
    m_scroll->setStyleSheet(QStringLiteral("QScrollArea, QScrollArea > QWidget > QWidget { background: %1; }")
                                .arg(palette::windowGrey.name()));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_scroll);
    _redraw();

    // Each time its window is the user's again.
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        // `focused` is null when the focus leaves the application. Comparing window handles leaves
        // out its other windows, so a dialog opening does not trigger a reload.
        if (focused && focused == window()->windowHandle()) detach(_reloadShared());
    });
    // These run side by side and may end in any order; each ends in one call of _loadDone.
    detach(_loadPreferences());
    detach(_loadKleos());
    detach(_loadUpdate());
    // Listing the devices is a plain blocking call, so it waits for the event loop instead of
    // holding up the constructor.
    QTimer::singleShot(0, this, [this] { _listMicrophones(); });
}

// Defined here, where Backend is a complete type, as std::unique_ptr needs in order to delete it.
SettingsView::~SettingsView() = default;

// --- Loads -------------------------------------------------------------------------------

Future<void> SettingsView::_loadPreferences() {
    Future<PlainValue> loading = m_backend->preferences();
    try {
        m_preferences = co_await m_lifetime.guard(loading);
    } catch (const std::exception& error) {
        // m_preferences stays empty, so _accountCard shows the unavailable text and offers no row
        // to edit.
        m_preferencesError = errorText(error);
    }
    // Reached after success and failure alike; a load that skipped it would keep m_loaded from
    // being set and _reloadShared from running.
    _loadDone();
}

Future<void> SettingsView::_loadKleos() {
    // Only whether the call succeeds matters here: the settings themselves are dropped, and any
    // failure leaves the Kleos section out.
    Future<void> loading = answered(m_backend->kleosSettings());
    const std::exception_ptr failed = co_await m_lifetime.guard(failureOf(std::move(loading)));
    if (!failed) m_kleosAvailable = true;
    _loadDone();
}

Future<void> SettingsView::_loadUpdate() {
    Future<std::optional<PublishedVersion>> checking = UpdateCheck::newerVersion();
    try {
        std::optional<PublishedVersion> newer = co_await m_lifetime.guard(checking);
        // No newer version is an ordinary answer and leaves the banner out, just as a failed check
        // does.
        if (newer) m_newerVersion = std::move(newer);
    } catch (const std::exception&) {
        // No banner.
    }
    _loadDone();
}

void SettingsView::_listMicrophones() {
    try {
        // Without a recorder the list stays empty, and the choice then holds the system microphone
        // alone.
        if (m_platform.recorder) m_inputDevices = m_platform.recorder->inputDevices();
    } catch (const std::exception&) {
        m_inputDevices.clear();  // the choice offers the system default alone
    }
    _loadDone();
}

void SettingsView::_loadDone() {
    // Redrawn before m_loaded is set, so whoever waits for it finds the list complete.
    _redraw();
    if (--m_loadsPending == 0) m_loaded.set();
}

Future<void> SettingsView::_reloadShared() {
    // Back in the window: the pill or a correction window may have changed config.json or
    // the preferences (a correction adds to the dictionaries). Redrawn only when something
    // differs, so that the list neither flickers nor loses its place.
    if (m_reloading || m_loadsPending > 0) co_return;
    // Holds across the wait below: activating the window again before the answer arrives starts no
    // second read.
    m_reloading = true;
    // A copy, because _reloadConfig overwrites m_config and the comparison needs the old one.
    const AppConfig before = m_config;
    _reloadConfig();
    bool changed = !(m_config == before);
    // A function rather than a value, since it is asked twice: before reading and again after the
    // wait, when a write may have begun.
    const auto writing = [this] {
        return std::any_of(m_writes.begin(), m_writes.end(), [](const auto& w) { return w.second.pending > 0; });
    };
    // While a write is pending, m_preferences holds a value the backend may not have yet, and a
    // fresh read would put the old one back on the row. Without preferences, only the config is
    // read again.
    if (m_preferences && !writing()) {
        Future<PlainValue> loading = m_backend->preferences();
        try {
            PlainValue fresh = co_await m_lifetime.guard(loading);
            // A write begun meanwhile knows better than this read.
            if (!writing() && fresh != *m_preferences) {
                m_preferences = std::move(fresh);
                changed = true;
            }
        } catch (const std::exception&) {
            // Shown as they were; the next activation tries again.
        }
    }
    // Also reached after a failed read; left set, it would block all later reloads.
    m_reloading = false;
    if (changed) _redraw();
}

// --- Account preferences -------------------------------------------------------------------

Future<void> SettingsView::choosePreference(std::string key, std::vector<ChoiceSheet::Option> options) {
    // The rows exist only once the preferences have loaded, but this method can also be called
    // directly.
    if (!m_preferences) co_return;
    // None when the value is missing or not a string; the sheet then gets the empty key as its
    // current one.
    const std::optional<QString> stored = storedText(*m_preferences, key);
    Future<std::optional<QString>> choosing = choose(this, std::move(options), stored.value_or(QString()));
    const std::optional<QString> chosen = co_await m_lifetime.guard(choosing);
    // Done before the check below, so that cancelling gives the focus back as well.
    _refocus(QString::fromStdString(key));
    // Picking the stored value again writes nothing. With no gender stored, the row already reads
    // "unspecified", yet picking that does write it, since none differs from "unspecified".
    if (!chosen || chosen == stored) co_return;
    Future<void> writing = _setPreference(key, chosen->toStdString());
    co_await m_lifetime.guard(writing);
}

// Shows the new value at once and writes it in the background, putting the last settled value back
// on failure. Say "A" is stored and "B" then "C" are chosen. If "B" fails first, the row keeps
// "C", the later write; if "C" then fails too, the row returns to "A". Had "B" succeeded first, a
// failing "C" would return to "B".
Future<void> SettingsView::_setPreference(std::string key, PlainValue value) {
    // Indexing by key throws on anything but an object or null, so preferences of another type
    // start again as an empty object.
    if (!m_preferences || !m_preferences->is_object()) m_preferences = PlainValue::object();
    KeyWrites& writes = m_writes[key];
    // The settled value is taken only when no write of this key is pending: during one, the map
    // already holds a value that is not confirmed.
    if (writes.pending++ == 0) {
        // Left empty when the key was absent, which tells the failure path to erase it rather than
        // restore a value.
        writes.settled.reset();
        if (m_preferences->contains(key)) writes.settled = (*m_preferences)[key];
    }
    // Numbers the writes of this key, so that an answer can tell whether a later one has started.
    const int mine = ++writes.latest;
    (*m_preferences)[key] = value;
    // Comes before the request, so the row changes without waiting for the backend.
    _redraw();
    Future<void> writing = m_backend->setPreference(key, value);
    // failureOf turns an exception into a value, so the count below goes down on failure too.
    const std::exception_ptr failed = co_await m_lifetime.guard(failureOf(std::move(writing)));
    KeyWrites& after = m_writes[key];
    --after.pending;
    if (!failed) {
        // No redraw is needed, as the row has shown this value since the write began.
        after.settled = std::move(value);
        co_return;
    }
    // Only this key goes back, and only when no later write of it has started: that one
    // decides what the row shows.
    if (mine == after.latest) {
        if (after.settled)
            (*m_preferences)[key] = *after.settled;
        else
            m_preferences->erase(key);
        _redraw();
    }
    // Shown for each failed write, even one whose value a later choice has already replaced on the
    // row.
    _notify(orvane::tr().settingsNotSaved());
}

Future<void> SettingsView::editFormulas() {
    if (!m_preferences) co_return;
    std::map<std::string, QString> texts;
    // A formula that is not a string appears as its JSON text, and a null one as an empty field.
    for (auto& [code, text] : storedTexts(*m_preferences, "closing_formulas")) texts[code] = text;
    Future<std::optional<QVariant>> editing = _push(
        new TextsByLanguagePage(texts, &AppLocalizations::settingsClosingFormula,
                                &AppLocalizations::settingsFormulaExplanation, &AppLocalizations::settingsNoFormula));
    const std::optional<QVariant> result = co_await m_lifetime.guard(editing);
    // None means that the page gave no result, or that there was no navigator to show it.
    if (!result) co_return;
    // The four languages are replaced; formulas stored for other languages (by another
    // app) are kept, since this page cannot show them.
    PlainValue formulas = PlainValue::object();
    // Read after the page has closed, not before it opened, because a reload may have replaced the
    // preferences in between.
    if (m_preferences->is_object() && m_preferences->contains("closing_formulas") &&
        m_preferences->at("closing_formulas").is_object())
        formulas = m_preferences->at("closing_formulas");
    // With {"fr": "A", "xx": "B"} stored and "C" returned for "fr", {"fr": "C", "xx": "B"} is
    // written.
    for (const auto& [code, text] : result->value<LanguageTexts>()) formulas[code] = text.toStdString();
    Future<void> writing = _setPreference("closing_formulas", std::move(formulas));
    co_await m_lifetime.guard(writing);
}

// Works from the backend's own answer for the dictionaries rather than from the copy in
// m_preferences. That copy is brought up to date on the way, so the row is right even if the
// editor is then cancelled.
Future<void> SettingsView::editLexicons() {
    if (!m_preferences) co_return;
    Future<std::map<std::string, std::string>> fetching = m_backend->lexicons();
    std::map<std::string, std::string> fetched;
    try {
        fetched = co_await m_lifetime.guard(fetching);
    } catch (const std::exception&) {
        // The editor does not open without the stored terms: saving from empty fields would
        // replace them.
        _notify(orvane::tr().settingsDictionariesUnavailable());
        co_return;
    }
    // The same content twice: `lexicons` is what gets stored, and `texts` is what the page edits.
    // `fetched` stays untouched for the comparison at the end.
    PlainValue lexicons = PlainValue::object();
    std::map<std::string, QString> texts;
    for (const auto& [code, text] : fetched) {
        lexicons[code] = text;
        texts[code] = QString::fromStdString(text);
    }
    if (!m_preferences->is_object()) m_preferences = PlainValue::object();
    (*m_preferences)["dictionaries"] = lexicons;
    // Only the display changes here; nothing is written until the editor returns a result.
    _redraw();

    Future<std::optional<QVariant>> editing = _push(new TextsByLanguagePage(
        texts, &AppLocalizations::settingsDictionaries, &AppLocalizations::settingsDictionariesExplanation,
        &AppLocalizations::settingsNoTerms));
    const std::optional<QVariant> result = co_await m_lifetime.guard(editing);
    if (!result) co_return;
    const LanguageTexts edited = result->value<LanguageTexts>();
    // Codes the page did not return keep their fetched text, since the whole map is written as one
    // value.
    for (const auto& [code, text] : edited) lexicons[code] = text.toStdString();
    // Waited for before the improvements below are asked for, as those start from what is stored.
    Future<void> writing = _setPreference("dictionaries", lexicons);
    co_await m_lifetime.guard(writing);
    // Each language whose terms changed is improved once; the backend works from the
    // stored text, and its failures change nothing here.
    for (const auto& [code, text] : edited) {
        // A language with no entry before counts as empty, so leaving its field empty is no
        // change.
        const auto before = fetched.find(code);
        const QString old = before == fetched.end() ? QString() : QString::fromStdString(before->second);
        // Blanks at either end do not count: "abc" edited to "abc " starts no improvement, while
        // "abc" to "abd" does. The calls are detached, so this method ends without waiting for
        // them.
        if (text.trimmed() != old.trimmed()) detach(m_backend->improveLexicon(code));
    }
}

// --- This computer ---------------------------------------------------------------------------

void SettingsView::_reloadConfig() {
    try {
        // If load() throws, the assignment does not happen and the handler sets both members.
        // m_configError is therefore null exactly when m_config came from the file.
        m_config = AppConfig::load();
        m_configError = nullptr;
    } catch (const std::exception&) {
        // The defaults are shown, under a line that says why.
        m_config = AppConfig();
        // Kept as an exception rather than a text, so its message can be made again at each redraw
        // in the language of that moment.
        m_configError = std::current_exception();
    }
}

// Returns false only when the write itself failed. True does not promise that the row shows the
// choice, because the file may still fail to load.
bool SettingsView::_setConfig(const std::string& key, const nlohmann::ordered_json& value) {
    try {
        // An object with this single key, such as {"insert_mode": "type"}.
        AppConfig::update(nlohmann::ordered_json{{key, value}});
    } catch (const std::exception& error) {
        // A file that does not decode is never overwritten.
        _notify(orvane::tr().settingsNotWritten(errorText(error)));
        return false;
    }
    // Read back rather than changed in memory, so the rows show what the file really yields.
    _reloadConfig();
    _redraw();
    // Written, but another key keeps the file from being used as a whole: the row cannot
    // show the choice, so the notice says why.
    if (m_configError) _notify(orvane::tr().configChoiceWaits(liveErrorText(m_configError)()));
    return true;
}

// Takes the key by value: the coroutine outlives the click that started it, and a reference could
// dangle across the wait.
Future<void> SettingsView::changeShortcut(std::string configKey) {
    const AppLocalizations& t = orvane::tr();
    std::string current;
    QString prompt;
    // All three shortcuts are gathered so that the dialog gets the two others along with their
    // uses, while the one for `configKey` becomes its starting value.
    const std::vector<std::tuple<std::string, std::string, ShortcutUse>> all{
        {"hotkey", m_config.hotkey(), ShortcutUse::dictation},
        {"paste_last_hotkey", m_config.pasteLastHotkey(), ShortcutUse::pasteLast},
        {"correct_hotkey", m_config.correctHotkey(), ShortcutUse::correct}};
    std::vector<ShortcutDialog::Other> others;
    for (const auto& [key, shortcut, use] : all) {
        if (key == configKey)
            current = shortcut;
        else
            others.push_back({QString::fromStdString(shortcut), use});
    }
    if (configKey == "hotkey")
        prompt = t.settingsPromptHotkey();
    else if (configKey == "paste_last_hotkey")
        prompt = t.settingsPromptPasteLast();
    else
        prompt = t.settingsPromptCorrect();
    auto* dialog =
        new ShortcutDialog(QString::fromStdString(current), prompt, *m_platform.hotkeys, window(), std::move(others));
    // The dialog deletes itself once closed, so the pointer must not be used after the wait below.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    Future<std::optional<QVariant>> asking = dialog->ask();
    const std::optional<QVariant> result = co_await m_lifetime.guard(asking);
    // By now a redraw may have replaced the row, so it is looked up again by its key.
    _refocus(QString::fromStdString(configKey));
    if (!result) co_return;
    const std::string chosen = result->toString().toStdString();
    // The same shortcut again leaves the file alone, unlike the choices in chooseLocal.
    if (chosen == current) co_return;
    _setConfig(configKey, chosen);
}

// One method for the local rows that offer a list. The first chain of cases picks the options and
// the current key, the second turns the chosen key into the type the file uses. A key with no case
// of its own in the first chain is treated as insert_mode, so a new row needs a case there.
Future<void> SettingsView::chooseLocal(std::string configKey) {
    Options options;
    QString current;
    if (configKey == "ui_language") {
        // Qualified because orvane has an appLanguages of its own, and the plain name would be
        // ambiguous.
        options = settingOptions::appLanguages();
        const QString configured = QString::fromStdString(m_config.uiLanguage());
        // A language not on the list selects "same as system", which is also what its row shows.
        current = labelOf(options, configured) ? configured : QString();
    } else if (configKey == "microphone") {
        options = {{QString(), orvane::tr().settingsSystemMicrophone()}};
        for (const AudioInputDevice& device : m_inputDevices)
            options.push_back({QString::fromStdString(device.id), QString::fromStdString(device.label)});
        // The id of a microphone that is not connected matches no option, so none is marked as
        // current.
        current = QString::fromStdString(m_config.microphone());
    } else if (configKey == "ready_sound") {
        options = readySound();
        // The file holds a boolean and the sheet works with text keys, so the value is translated
        // here and back again below.
        current = m_config.readySound() ? QStringLiteral("oui") : QStringLiteral("non");
    } else if (configKey == "dictation_mode") {
        options = dictationModes();
        const QString configured = QString::fromStdString(m_config.dictationMode());
        current = labelOf(options, configured) ? configured : QStringLiteral("toggle");
    } else if (configKey == "language_codes") {
        options = settingOptions::dictationLanguages();
        const auto& codes = m_config.languageCodes();
        // The sheet can select only one entry: ["fr"] selects "fr", while an empty list or ["fr",
        // "en"] selects "Automatic".
        current = codes.size() == 1 ? QString::fromStdString(codes.front()) : QString();
    } else {
        options = insertModes();
        current = QString::fromStdString(m_config.insertMode());
    }
    Future<std::optional<QString>> choosing = choose(this, std::move(options), current);
    const std::optional<QString> chosen = co_await m_lifetime.guard(choosing);
    // Comes before the choice is applied: _setConfig redraws, and _redraw passes the focus on to
    // the new row of the same name.
    _refocus(QString::fromStdString(configKey));
    if (!chosen) co_return;
    // A local choice is written even when it equals the stored one.
    if (configKey == "ui_language") {
        // Takes its own path, since the whole interface has to change and not just this row.
        _chooseAppLanguage(*chosen);
    } else if (configKey == "ready_sound") {
        _setConfig(configKey, *chosen == QStringLiteral("oui"));
    } else if (configKey == "language_codes") {
        nlohmann::ordered_json codes = nlohmann::ordered_json::array();
        // "Automatic" is written as [], and a language as a list of one, such as ["fr"].
        if (!chosen->isEmpty()) codes.push_back(chosen->toStdString());
        _setConfig(configKey, codes);
    } else {
        // For the microphone, the empty key is written as an empty string, meaning the system
        // default.
        _setConfig(configKey, chosen->toStdString());
    }
}

void SettingsView::_chooseAppLanguage(const QString& code) {
    // If the file could not be written, the interface keeps its language and so still agrees with
    // the file.
    if (!_setConfig("ui_language", code.toStdString())) return;
    // Must come before rebuildAll, so that what is rebuilt picks up the new texts.
    useLanguage(code.toStdString());
    rebuildAll();
}

// --- Helpers -------------------------------------------------------------------------------

Navigator* SettingsView::_navigator() const {
    // Searched for at each call rather than stored, so it follows the view if its parents change.
    // The nearest navigator wins.
    for (QWidget* w = parentWidget(); w; w = w->parentWidget())
        if (auto* navigator = qobject_cast<Navigator*>(w)) return navigator;
    return nullptr;
}

void SettingsView::_notify(const QString& text) {
    // Without a navigator around the view, the notice is dropped.
    if (Navigator* navigator = _navigator()) navigator->notify(text);
}

Future<std::optional<QVariant>> SettingsView::_push(Page* page) {
    if (Navigator* navigator = _navigator()) return navigator->push(page);
    // Nobody else would take the page, so it is deleted here. The answer is then none, which the
    // editors treat as cancelled.
    delete page;
    return Future<std::optional<QVariant>>::ready(std::nullopt);
}

void SettingsView::_refocus(const QString& rowName) {
    // A closing sheet or dialog hands the focus to whatever comes next; it belongs to the
    // row that opened it.
    if (Row* opener = row(rowName)) opener->setFocus(Qt::OtherFocusReason);
}

// Null before the first draw and for rows not shown at present. The pointer lasts only until the
// next redraw, so it should not be kept.
Row* SettingsView::row(const QString& name) const { return m_content ? m_content->findChild<Row*>(name) : nullptr; }

void SettingsView::changeEvent(QEvent* event) {
    // Texts are fixed when the rows are built, so a new language needs a new list.
    if (event->type() == QEvent::LanguageChange) _redraw();
    QWidget::changeEvent(event);
}

// --- The list ------------------------------------------------------------------------------

void SettingsView::_redraw() {
    // Read before the old list is taken out, which resets the scroll bar.
    const int scrolled = m_scroll->verticalScrollBar()->value();
    // The row that has the keyboard focus keeps it in the new list.
    QString focused;
    // (The window's focus child: while a dialog closes, the window is not yet active again.)
    if (QWidget* focus = window()->focusWidget(); focus && m_content && m_content->isAncestorOf(focus))
        focused = focus->objectName();
    // The old list may be running the tap that led here: it goes on the next turn.
    if (QWidget* old = m_scroll->takeWidget()) {
        // takeWidget hands the ownership back, so the old list has to be deleted from here.
        old->hide();
        old->deleteLater();
    }
    m_content = _buildContent();
    m_scroll->setWidget(m_content);
    // Gives the scroll bar its new range before the position is set: setValue limits to the range,
    // and a position of 400 would become 0 while the range is still empty.
    m_content->adjustSize();
    // If the new list is shorter, the view ends up at its end.
    m_scroll->verticalScrollBar()->setValue(scrolled);
    // Finds the widget by name in the new list. If it is no longer there, as with a row that was
    // left out this time, the focus is not restored.
    if (!focused.isEmpty())
        if (QWidget* again = m_content->findChild<QWidget*>(focused)) again->setFocus(Qt::OtherFocusReason);
}

// Builds the list from the members alone, without waiting for or changing anything, so it can run
// at any moment. Parts whose data has not arrived are left out or show a placeholder until the
// next redraw.
QWidget* SettingsView::_buildContent() {
    const AppLocalizations& t = orvane::tr();
    auto* content = new QWidget;
    auto* layout = new QVBoxLayout(content);
    layout->setContentsMargins(sideMargin, 16, sideMargin, 16);
    layout->setSpacing(0);

    if (m_newerVersion) {
        auto* banner = new Card(Card::rowIndent);
        // A local copy; the row's action captures the address by value, because it runs long after
        // this function has returned.
        const PublishedVersion newer = *m_newerVersion;
        banner->add(makeRow(
            QStringLiteral("update"), Icons::Icon::download, greenTile,
            t.settingsVersionAvailable(QString::fromStdString(newer.version)), t.settingsDownload(),
            [this, address = QString::fromStdString(newer.url)] {
                // Without a browser on the platform, a click does nothing.
                if (m_platform.browser) openInBrowser(*m_platform.browser, address);
            },
            true));
        layout->addWidget(banner);
        layout->addSpacing(16);
    }

    auto* recordings = new Card(Card::rowIndent);
    // RecordingsPage keeps a reference to m_backend, which this view owns, so the view has to
    // outlive the page.
    const std::function<void()> openRecordings = [this] { detach(_push(new RecordingsPage(*m_backend))); };
    recordings->add(makeRow(QStringLiteral("recordings"), Icons::Icon::cloud, blueTile, t.settingsRecordings(),
                            QString(), openRecordings, true));
    layout->addWidget(recordings);

    layout->addWidget(new Header(t.settingsTranscriptionHeader()));
    layout->addWidget(_accountCard());
    layout->addWidget(new Footer(t.settingsAccountFooter()));

    if (m_kleosAvailable) {
        layout->addWidget(new Header(t.settingsKleosHeader()));
        auto* kleos = new Card(Card::rowIndent);
        kleos->add(makeRow(
            QStringLiteral("kleos"), Icons::Icon::key, palette::darkBlue, t.kleosTitle(), QString(),
            [this] { detach(_push(new KleosPage(*m_backend))); }, true));
        layout->addWidget(kleos);
        layout->addWidget(new Footer(t.settingsKleosFooter()));
    }

    layout->addWidget(new Header(t.settingsComputerHeader()));
    // _configProblem rethrows nothing and needs a stored error, hence the check before calling it.
    if (m_configError) layout->addWidget(_configProblem());
    layout->addWidget(_localCard());
    layout->addWidget(new Footer(t.settingsComputerFooter()));
    layout->addWidget(_accountLine());
    layout->addWidget(_logOutCard());
    layout->addSpacing(12);
    layout->addWidget(new Version(m_account.environment()));
    // Takes up the spare height when the window is taller than the list, keeping the cards at
    // their own height.
    layout->addStretch(1);
    return content;
}

QWidget* SettingsView::_accountCard() {
    const AppLocalizations& t = orvane::tr();
    auto* card = new Card(Card::rowIndent);
    if (!m_preferences) {
        // No preferences and no error means that the load is still under way.
        auto* waiting = new QLabel(m_preferencesError ? t.settingsPreferencesUnavailable() : t.settingsLoading());
        waiting->setObjectName("preferencesState");
        waiting->setWordWrap(true);
        waiting->setFont(palette::font(15));
        waiting->setContentsMargins(16, 12, 16, 12);
        palette::setColour(*waiting, QPalette::WindowText, palette::secondaryText);
        card->add(waiting);
        // Returning before any row is made keeps the user from editing values that have not been
        // read.
        return card;
    }
    const PlainValue& prefs = *m_preferences;
    const auto choice = [&](const char* key, Icons::Icon icon, const QColor& tile, const QString& title,
                            const Options& options, const QString& otherwise) {
        // Example for the deletion period: a stored "period3" shows the two-week label, while a
        // missing value, a number or an unknown key shows `otherwise`.
        const std::optional<QString> stored = storedText(prefs, key);
        const QString value = (stored ? labelOf(options, *stored) : std::nullopt).value_or(otherwise);
        // The action copies the key and the options. `options` refers to a temporary list that is
        // gone once the call to `choice` ends, so capturing it by reference would dangle.
        card->add(makeRow(
            QString::fromLatin1(key), icon, tile, title, value,
            [this, key = std::string(key), options] { detach(choosePreference(key, options)); }, false));
    };
    choice("currency_format", Icons::Icon::euro, greenTile, t.settingsAmountFormat(), amountFormats(),
           t.settingsNotSet());
    choice("date_format", Icons::Icon::calendar, redTile, t.settingsDateFormat(), dateFormats(), t.settingsNotSet());
    // Having no gender stored is shown as "unspecified" rather than as "not set".
    choice("gender", Icons::Icon::person, purpleTile, t.settingsGender(), genders(), t.genderUnspecified());
    card->add(makeRow(
        QStringLiteral("closing_formulas"), Icons::Icon::pen, orangeTile, t.settingsClosingFormula(),
        closingFormulasValue(prefs), [this] { detach(editFormulas()); }, true));
    card->add(makeRow(
        QStringLiteral("dictionaries"), Icons::Icon::book, palette::darkBlue, t.settingsDictionaries(),
        dictionariesValue(prefs), [this] { detach(editLexicons()); }, true));
    // The key doubles as the name of the stored preference, so its spelling must stay as it is.
    choice("persistance_period", Icons::Icon::trash, greyTile, t.settingsAutomaticDeletion(), periods(),
           t.settingsNotSet());
    return card;
}

QWidget* SettingsView::_configProblem() {
    // The message is made now, in the current language; a redraw makes it again.
    auto* problem = new QLabel(liveErrorText(m_configError)() + QLatin1Char(' ') + orvane::tr().configShownDefaults());
    problem->setObjectName("configProblem");
    problem->setWordWrap(true);
    problem->setFont(palette::font(13));
    problem->setContentsMargins(16, 0, 16, 8);
    palette::setColour(*problem, QPalette::WindowText, palette::red);
    return problem;
}

// Builds the rows from m_config, which holds the defaults while m_configError is set. Where a
// value is not among the choices, its fallback here should match the one in chooseLocal, or the
// row and the sheet would disagree.
QWidget* SettingsView::_localCard() {
    const AppLocalizations& t = orvane::tr();
    auto* card = new Card(Card::rowIndent);
    const auto local = [&](const char* key, Icons::Icon icon, const QColor& tile, const QString& title,
                           const QString& value, std::function<void()> action) {
        card->add(makeRow(QString::fromLatin1(key), icon, tile, title, value, std::move(action), false));
    };
    const auto chooser = [this](const char* key) {
        // The key is copied into the action, which is called after this function has ended.
        return [this, key = std::string(key)] { detach(chooseLocal(key)); };
    };
    const auto shortcut = [this](const char* key) {
        return [this, key = std::string(key)] { detach(changeShortcut(key)); };
    };

    const QString language = QString::fromStdString(m_config.uiLanguage());
    // An empty language means following the system, so there is no name to look up.
    const std::optional<QString> languageName =
        language.isEmpty() ? std::nullopt : labelOf(settingOptions::appLanguages(), language);
    local("ui_language", Icons::Icon::globe, blueTile, t.settingsAppLanguage(),
          languageName.value_or(t.settingsSameAsSystem()), chooser("ui_language"));
    local("hotkey", Icons::Icon::keyboard, greyTile, t.settingsShortcut(), shortcutLabel(m_config.hotkey()),
          shortcut("hotkey"));
    const QString dictationMode = QString::fromStdString(m_config.dictationMode());
    // An unknown mode reads as "toggle", the same fallback the sheet selects.
    local("dictation_mode", Icons::Icon::keyboard, greyTile, t.settingsDictationMode(),
          labelOf(dictationModes(), dictationMode).value_or(t.dictationModeToggle()), chooser("dictation_mode"));
    local("paste_last_hotkey", Icons::Icon::keyboard, greyTile, t.settingsPasteLast(),
          shortcutLabel(m_config.pasteLastHotkey()), shortcut("paste_last_hotkey"));
    local("correct_hotkey", Icons::Icon::keyboard, greyTile, t.settingsCorrectWord(),
          shortcutLabel(m_config.correctHotkey()), shortcut("correct_hotkey"));

    QString microphone = t.settingsSystemMicrophone();
    // Matched by id, since the label is only for display. Until the devices have been listed, or
    // when the chosen one is not connected, the row names the system microphone.
    for (const AudioInputDevice& device : m_inputDevices) {
        if (device.id == m_config.microphone()) {
            microphone = QString::fromStdString(device.label);
            break;
        }
    }
    local("microphone", Icons::Icon::microphone, redTile, t.settingsMicrophone(), microphone, chooser("microphone"));

    // The sound member may be null, so it is tested before being asked for its outputs.
    const bool canSound = m_platform.sound && m_platform.sound->outputCount() > 0;
    const QString sound =
        !canSound ? t.settingsNoSoundOutput() : (m_config.readySound() ? t.settingsYes() : t.settingsNo());
    // With no output the row gets an empty action, so the setting can be seen but not changed.
    local("ready_sound", Icons::Icon::speaker, purpleTile, t.settingsReadySound(), sound,
          canSound ? chooser("ready_sound") : std::function<void()>());

    const auto& codes = m_config.languageCodes();
    // The same rule as in chooseLocal: anything but exactly one code reads as "Automatic".
    const QString dictation =
        codes.size() == 1 ? dictationLanguageName(QString::fromStdString(codes.front())) : t.settingsAutomatic();
    local("language_codes", Icons::Icon::book, tealTile, t.settingsDictationLanguage(), dictation,
          chooser("language_codes"));

    const QString mode = QString::fromStdString(m_config.insertMode());
    // An unknown mode is shown as it is written in the file, where the dictation mode falls back
    // to a known label.
    local("insert_mode", Icons::Icon::textCursor, orangeTile, t.settingsTextInsertion(),
          labelOf(insertModes(), mode).value_or(mode), chooser("insert_mode"));
    return card;
}

QWidget* SettingsView::_accountLine() {
    // With no address known, the line keeps its place with an empty address.
    return new AccountLine(QString::fromStdString(m_account.email().value_or(std::string())));
}

QWidget* SettingsView::_logOutCard() {
    auto* card = new Card(Card::rowIndent);
    auto* logOut = new QPushButton(orvane::tr().logOut());
    logOut->setObjectName("logOut");
    logOut->setFont(palette::font(16));
    logOut->setMinimumHeight(44);
    logOut->setCursor(Qt::PointingHandCursor);
    logOut->setFlat(true);
    logOut->setStyleSheet(QStringLiteral("QPushButton { color: %1; border: none; background: transparent; }")
                              .arg(palette::errorRed.name()));
    connect(logOut, &QPushButton::clicked, this, [this] {
        // Nothing under way may touch the view from here on, even before it is removed.
        m_lifetime.renew();
        m_account.signOut();
        // Last on purpose: the callback may remove this view, so no member may be used after it.
        m_signedOut();
    });
    card->add(logOut);
    return card;
}

}  // namespace orvane
