#pragma once
// The flags and answers of message boxes, with their Windows names and values
// (global, like the result codes), and what they mean for the buttons.
#include <vector>

// Buttons (the low four bits of the flags).
constexpr unsigned MB_OK = 0x00000000u;
constexpr unsigned MB_OKCANCEL = 0x00000001u;
constexpr unsigned MB_ABORTRETRYIGNORE = 0x00000002u;
constexpr unsigned MB_YESNOCANCEL = 0x00000003u;
constexpr unsigned MB_YESNO = 0x00000004u;
constexpr unsigned MB_RETRYCANCEL = 0x00000005u;
constexpr unsigned MB_CANCELTRYCONTINUE = 0x00000006u;
constexpr unsigned MB_TYPEMASK = 0x0000000Fu;

// Icons.
constexpr unsigned MB_ICONHAND = 0x00000010u;
constexpr unsigned MB_ICONQUESTION = 0x00000020u;
constexpr unsigned MB_ICONEXCLAMATION = 0x00000030u;
constexpr unsigned MB_ICONASTERISK = 0x00000040u;
constexpr unsigned MB_ICONERROR = MB_ICONHAND;
constexpr unsigned MB_ICONSTOP = MB_ICONHAND;
constexpr unsigned MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr unsigned MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr unsigned MB_ICONMASK = 0x000000F0u;

// Default button.
constexpr unsigned MB_DEFBUTTON1 = 0x00000000u;
constexpr unsigned MB_DEFBUTTON2 = 0x00000100u;
constexpr unsigned MB_DEFBUTTON3 = 0x00000200u;
constexpr unsigned MB_DEFBUTTON4 = 0x00000300u;
constexpr unsigned MB_DEFMASK = 0x00000F00u;

// Modality and window placement; kept for callers, no effect on the answer.
constexpr unsigned MB_APPLMODAL = 0x00000000u;
constexpr unsigned MB_SYSTEMMODAL = 0x00001000u;
constexpr unsigned MB_TASKMODAL = 0x00002000u;
constexpr unsigned MB_SETFOREGROUND = 0x00010000u;
constexpr unsigned MB_TOPMOST = 0x00040000u;

// Answers.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;
constexpr int IDTRYAGAIN = 10;
constexpr int IDCONTINUE = 11;

namespace zb {

// The answers of the buttons that the flags ask for, left to right.
std::vector<int> MessageBoxButtons(unsigned flags);

// The answer of the default button; the first button when the default names
// a button that is not there.
int MessageBoxDefaultAnswer(unsigned flags);

}  // namespace zb
