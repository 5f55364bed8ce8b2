// zentrobalt-core: the calculation core, a local server started by its client
// through the COM layer; "REGSERVER" or "UNREGSERVER" only (un)registers it.
#include "core/server/CoreServerMain.h"

int main(int argc, char** argv)
{
    return zb::CoreServerMain({argv + 1, argv + argc});
}
