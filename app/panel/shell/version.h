#pragma once

#include <QLabel>
#include <string>

namespace orvane {

class Environment;

// The version line, centred, grey, small; it names the environment unless it is production.
class Version : public QLabel {
    Q_OBJECT
public:
    explicit Version(const Environment& environment, QWidget* parent = nullptr);

    static QString text(const Environment& environment);

protected:
    void changeEvent(QEvent* event) override;

private:
    std::string m_environment;
};

}  // namespace orvane
