/*
 * Defines the two global objects that the header declares extern.
 */
#include "physical/PhysicalGlobals.h"

CSubstanceDatabase g_substanceDb;
CUserUnits g_userUnits;
