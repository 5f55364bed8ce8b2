#pragma once
// The main program's global objects of units and substances, built during
// static initialisation and living until exit.
#include "physical/CSubstanceDatabase.h"
#include "physical/CUserUnits.h"

extern CSubstanceDatabase g_substanceDb;
extern CUserUnits g_userUnits;
