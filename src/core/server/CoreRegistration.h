#pragma once
// Registration of the core server in the registry (HKEY_CLASSES_ROOT): the
// class, its two ProgIDs, the type-library keys and the interface key that the
// type-library registration writes on Windows. Each function writes or removes
// its keys in one update of the hive that registration writes to (the user's,
// or the machine's at install): a failure leaves nothing half-written, and a
// key that only the other hive holds is neither removed nor an obstacle.
#include "platform/com/Guid.h"

#include <string>
#include <string_view>

// Writes every key of the server for the program at executablePath. False
// when a write failed (read-only or damaged registry) or the path cannot be
// registered (see CanBeLocalServerPath).
bool RegisterCoreServer(const std::string& executablePath);

// False for a path that the LocalServer32 command line cannot hold: one with
// both a blank (which needs quotes) and a quote (which would end them early).
bool CanBeLocalServerPath(std::string_view path);

// Removes the class, both ProgIDs, the type library and the interface key.
// False when a key is left behind.
bool UnregisterCoreServer();

// Writes the class keys. A program gets LocalServer32 (its path quoted when
// it holds a blank, as the command line it is), a shared library
// InProcServer32 with ThreadingModel "Both". Answers 0, or E_FAIL when a
// write failed or a program's path cannot be registered.
long RegisterCoClass(const std::string& modulePath, const CLSID& clsid, std::string_view description,
                     std::string_view versionIndependentProgId, std::string_view progId, const GUID& libid);

// Removes the class key, both ProgID keys and the type-library key. Answers 0,
// or E_FAIL when one of them is left behind.
long UnregisterCoClass(const CLSID& clsid, std::string_view versionIndependentProgId, std::string_view progId,
                       const GUID& libid);

// Removes Interface\{iid} with all its subkeys; false when it is left behind.
bool UnregisterInterface(const IID& iid);
