#pragma once
// Message boxes that only tell something, held back until a window is on the
// screen: a project opened from the command line is read before the main
// window shows, and what its opening tells is to come over the window that
// shows the project, as it does through File > Open. A box that asks is
// shown at once by the service that was in use before.
#include "platform/ui/MessageBoxService.h"

#include <QObject>

#include <string>
#include <vector>

class QWidget;

class HeldMessageBoxes : public QObject, public zb::MessageBoxService {
public:
    HeldMessageBoxes();
    ~HeldMessageBoxes() override;

    int Show(std::string_view text, std::string_view caption, unsigned flags) override;

    // Shows the held boxes now, through the service in use.
    void ShowNow();
    // Shows them once the window is exposed, through the service in use then.
    void ShowOnceExposed(QWidget& window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct Box {
        std::string text;
        std::string caption;
        unsigned flags;
    };

    void ShowSoon();

    zb::MessageBoxService& m_asking;
    std::vector<Box> m_held;
};
