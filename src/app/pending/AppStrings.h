#pragma once
// STAND-IN, to be replaced by CWinAppEx::GetString and CWinAppEx::GetLanguage
// of src/framework when they are merged: the English texts of the translator
// strings that the project model and the sizing run show.
#include <string>

std::string AppGetString(int id);
std::string AppGetLanguage();
