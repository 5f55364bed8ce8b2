/*
 * Turns the shared message-box flags into a QMessageBox. The icon bits choose the icon, and the
 * shared helpers give the buttons and the default. Each added button is remembered with its answer
 * code, so the clicked button can be turned back into that code.
 */
#include "app/ui/QtMessageBoxService.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

#include <map>

namespace zb {
namespace {

QMessageBox::Icon IconOf(unsigned flags)
{
    switch (flags & MB_ICONMASK) {
    case MB_ICONHAND: return QMessageBox::Critical;
    case MB_ICONQUESTION: return QMessageBox::Question;
    case MB_ICONEXCLAMATION: return QMessageBox::Warning;
    case MB_ICONASTERISK: return QMessageBox::Information;
    default: return QMessageBox::NoIcon;
    }
}

QMessageBox::StandardButton ButtonOf(int answer)
{
    // IDTRYAGAIN and IDCONTINUE have no Qt buttons of their own, so they reuse Retry and Ignore.
    static const std::map<int, QMessageBox::StandardButton> buttons = {
        {IDOK, QMessageBox::Ok},       {IDCANCEL, QMessageBox::Cancel},  {IDABORT, QMessageBox::Abort},
        {IDRETRY, QMessageBox::Retry}, {IDIGNORE, QMessageBox::Ignore},  {IDYES, QMessageBox::Yes},
        {IDNO, QMessageBox::No},       {IDTRYAGAIN, QMessageBox::Retry}, {IDCONTINUE, QMessageBox::Ignore},
    };
    // at() throws for an answer code that is missing from the table.
    return buttons.at(answer);
}

}  // namespace

int QtMessageBoxService::Show(std::string_view text, std::string_view caption, unsigned flags)
{
    QMessageBox box(IconOf(flags), QString::fromUtf8(caption.data(), static_cast<qsizetype>(caption.size())),
                    QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size())), QMessageBox::NoButton,
                    QApplication::activeWindow());
    std::map<QAbstractButton*, int> answers;
    const std::vector<int> buttons = MessageBoxButtons(flags);
    const int defaultAnswer = MessageBoxDefaultAnswer(flags);
    for (int answer : buttons) {
        QPushButton* button = box.addButton(ButtonOf(answer));
        answers[button] = answer;
        if (answer == defaultAnswer)
            box.setDefaultButton(button);
    }
    box.exec();
    const auto found = answers.find(box.clickedButton());
    // Closing the box with its window button answers like Cancel where there is one.
    if (found == answers.end()) {
        for (int answer : buttons)
            if (answer == IDCANCEL)
                return IDCANCEL;
        // With no Cancel among the buttons, closing gives the default answer. For example, Yes and
        // No with No as the default returns IDNO.
        return defaultAnswer;
    }
    return found->second;
}

}  // namespace zb
