#pragma once
// Registration of the core server in the registry (HKEY_CLASSES_ROOT): the
// class, its two ProgIDs, the type-library keys and the interface key that the
// type-library registration writes on Windows.
#include "platform/com/Guid.h"

#include <string>
#include <string_view>

// Writes every key of the server for the program at executablePath.
void RegisterCoreServer(const std::string& executablePath);

// Removes the class, both ProgIDs, the type library and the interface key.
void UnregisterCoreServer();

// Writes the class keys. A program gets LocalServer32, a shared library
// InProcServer32 with ThreadingModel "Both". Answers 0.
long RegisterCoClass(const std::string& modulePath, const CLSID& clsid,
                     std::string_view description, std::string_view versionIndependentProgId,
                     std::string_view progId, const GUID& libid);

// Removes the class key, both ProgID keys and the type-library key. Answers 0.
long UnregisterCoClass(const CLSID& clsid, std::string_view versionIndependentProgId,
                       std::string_view progId, const GUID& libid);

// Removes Interface\{iid} with all its subkeys.
void UnregisterInterface(const IID& iid);
