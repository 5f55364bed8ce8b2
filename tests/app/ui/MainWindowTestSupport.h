#pragma once
#include "app/ui/CZentrobalt.h"

CZentrobalt& TestApp();

// Registers the modules and the build's core server in the test's registry
// and runs the real start-up, without the user units of the tests before;
// the main window, or null when start-up failed.
CMainFrame* StartMainWindow();
