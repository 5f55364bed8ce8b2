#pragma once
// The COM run time: apartments, object creation by class identifier, and the
// class objects of a local server.
//
// In-process servers: CoCreateInstance with CLSCTX_INPROC_SERVER reads the
// library path from HKEY_CLASSES_ROOT\CLSID\{clsid}\InprocServer32 (default
// value), loads the library (never unloaded again, so objects from it stay
// valid for the life of the process), asks its exported DllGetClassObject for
// the class factory and lets the factory create the object.
//
// Local servers: CoCreateInstance with CLSCTX_LOCAL_SERVER reads the command
// line from CLSID\{clsid}\LocalServer32, starts that program connected by a
// socket pair ("-Embedding <descriptor>" is appended to its arguments), waits
// for the program to register its class object, has the object created there
// and answers a proxy for the interface (see RpcProxy.h and RpcStub.h).
//
// CoInitialize/CoUninitialize only keep count of the calling thread's
// initialisations; nothing else depends on them.
#include <cstdint>

#include "platform/com/Guid.h"
#include "platform/com/HResult.h"
#include "platform/com/Unknown.h"

constexpr uint32_t CLSCTX_INPROC_SERVER = 0x1;
constexpr uint32_t CLSCTX_LOCAL_SERVER = 0x4;
constexpr uint32_t CLSCTX_REMOTE_SERVER = 0x10;

// Every registered class object serves any number of objects.
constexpr uint32_t REGCLS_MULTIPLEUSE = 1;

// S_OK for the thread's first initialisation, S_FALSE when already initialised.
HRESULT CoInitialize(void* reserved = nullptr);
void CoUninitialize();

// Creates an object of a registered class. In-process is tried first when the
// context allows it, then local server. Failures: E_POINTER (no out pointer),
// E_INVALIDARG (no usable context), REGDB_E_CLASSNOTREG (no server key for the
// context), CO_E_DLLNOTFOUND (library file missing), CO_E_ERRORINDLL (not a
// loadable library or no DllGetClassObject), CO_E_SERVER_EXEC_FAILURE (server
// program did not start or did not register its class in time),
// CLASS_E_NOAGGREGATION (outer object for a local server), E_NOINTERFACE (no
// proxy registered for the interface), or the answer of the class factory.
HRESULT CoCreateInstance(const CLSID& clsid, IUnknown* outer, uint32_t context, const IID& iid, void** object);

// Local server side. A program started by CoCreateInstance finds its client
// connection in its own command line ("-Embedding <descriptor>"); every class
// object it registers is announced to the client, which then has its objects
// created through it. Registering adds a reference to the class object;
// revoking releases it. CO_E_OBJNOTREG for an unknown cookie.
HRESULT CoRegisterClassObject(const CLSID& clsid, IUnknown* classObject, uint32_t context, uint32_t flags,
                              uint32_t* cookie);
HRESULT CoRevokeClassObject(uint32_t cookie);

// Ends zb::RunMessageLoop (LocalServer.h) with the exit code, from any thread.
void PostQuitMessage(int exitCode);
