#pragma once

#include <QVariant>
#include <QWidget>
#include <memory>
#include <optional>
#include <vector>

#include "core/future.h"
#include "panel/shell/choice_sheet.h"

namespace orvane {

class Notice;
class Page;

// The content of the settings window: the root view, the pages pushed above it (each covers
// the whole window, slid in from the right), short notices at the bottom and the choice
// sheet. The root view is never popped; replacing it discards every page.
class Navigator : public QWidget {
    Q_OBJECT
public:
    explicit Navigator(QWidget* parent = nullptr);
    ~Navigator() override;

    void setRoot(QWidget* root);
    QWidget* root() const { return m_root; }

    // Shows `page` above the current screen; its result (none when closed without one) once
    // it closes.
    Future<std::optional<QVariant>> push(Page* page);
    Page* top() const { return m_pages.empty() ? nullptr : m_pages.back(); }
    int depth() const { return static_cast<int>(m_pages.size()); }

    // A short notice at the bottom of the window that disappears by itself.
    void notify(const QString& text);
    Notice* notice() const { return m_notice; }

    // Lets the user pick one of `options`; none when they cancel.
    Future<std::optional<QString>> choose(std::vector<ChoiceSheet::Option> options, const QString& current);

    // Page transitions animate unless switched off (screenshots, tests).
    void setAnimated(bool animated) { m_animated = animated; }

protected:
    void resizeEvent(QResizeEvent*) override;

private:
    void _close(Page* page, std::optional<QVariant> result);

    QWidget* m_root = nullptr;
    std::vector<Page*> m_pages;
    Notice* m_notice;
    bool m_animated = true;
};

}  // namespace orvane
