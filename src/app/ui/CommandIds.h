/*
 * Gives each command a fixed number as a compile-time constant, so every file that includes this
 * header agrees on the value. Renumbering a command loses its translated menu text, because the
 * translator looks texts up by number.
 */
#pragma once
// Command numbers of the menu, the accelerators and the toolbar; the
// translator finds menu texts by them.
inline constexpr int ID_FILE_NEW = 57600;
inline constexpr int ID_FILE_OPEN = 57601;
inline constexpr int ID_FILE_SAVE = 57603;
inline constexpr int ID_FILE_SAVE_AS = 57604;
inline constexpr int ID_FILE_PRINT_SETUP = 57606;
inline constexpr int ID_FILE_PRINT = 57607;
inline constexpr int ID_FILE_MRU_FILE1 = 57616;
inline constexpr int ID_APP_ABOUT = 57664;
inline constexpr int ID_APP_EXIT = 57665;
inline constexpr int ID_HELP = 57670;
// The edit commands are not in numeric order; only each value matters, not where its line stands.
inline constexpr int ID_EDIT_UNDO = 57643;
inline constexpr int ID_EDIT_CUT = 57635;
inline constexpr int ID_EDIT_COPY = 57634;
inline constexpr int ID_EDIT_PASTE = 57637;
inline constexpr int ID_NEXT_PANE = 57680;
inline constexpr int ID_PREV_PANE = 57681;
inline constexpr int ID_VIEW_TOOLBAR = 59392;
inline constexpr int ID_VIEW_STATUS_BAR = 59393;
inline constexpr int ID_FILE_PRINT_DIALOG = 32772;

// The toolbar's own commands form one unbroken run, 16129 to 16139, away from the standard numbers
// above.
inline constexpr int ID_TOOLBAR_NEW = 16129;
inline constexpr int ID_TOOLBAR_OPEN = 16130;
inline constexpr int ID_TOOLBAR_SAVE = 16131;
inline constexpr int ID_SHOW_PRESELECTION = 16132;
inline constexpr int ID_SHOW_DATA = 16133;
inline constexpr int ID_SHOW_METERS = 16134;
inline constexpr int ID_TOOLBAR_PRINT = 16135;
inline constexpr int ID_TOOLBAR_PDF = 16136;
inline constexpr int ID_TOOLBAR_EMAIL = 16137;
inline constexpr int ID_SHOW_SETTINGS = 16138;
inline constexpr int ID_TOOLBAR_HELP = 16139;
