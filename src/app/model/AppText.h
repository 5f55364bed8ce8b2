#pragma once
// Texts by number and the user-interface language of the running application;
// empty texts and "en" while there is no application object (tools and tests
// that use the model alone).
#include <string>

std::string ProgramText(unsigned id);
std::string ProgramLanguage();
