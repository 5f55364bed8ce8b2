#pragma once
// The process-wide state of a local server program: its registered class
// objects, the client connection, the objects exported to the client with
// their stubs, and the quit request of the message loop.
#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/com/ComPtr.h"
#include "platform/com/RpcConnection.h"
#include "platform/com/RpcStub.h"
#include "platform/files/UniqueFd.h"

namespace zb {

class LocalServerHost {
public:
    static LocalServerHost& Instance();

    HRESULT RegisterClassObject(const CLSID& clsid, IUnknown* classObject, uint32_t& cookie);
    HRESULT RevokeClassObject(uint32_t cookie);
    void PostQuit(int exitCode);
    int RunLoop();

private:
    struct ClassEntry {
        uint32_t cookie;
        CLSID clsid;
        ComPtr<IUnknown> classObject;
    };
    // The stub goes before the object reference it uses.
    struct ExportedObject {
        ComPtr<IUnknown> object;
        std::unique_ptr<RpcStub> stub;
    };

    LocalServerHost();

    RpcConnection* Connection();
    bool Send(const RpcMessage& message);
    bool TakeQuit(int& exitCode);
    void DrainWake();
    std::optional<RpcMessage> Dispatch(const RpcMessage& request);
    RpcMessage CreateObject(const RpcMessage& request);
    RpcMessage CallObject(const RpcMessage& request);
    RpcMessage ReleaseObject(const RpcMessage& request);
    ComPtr<IUnknown> FindClassObject(const CLSID& clsid);
    void Rundown();

    std::mutex m_mutex;  // class table and sending
    std::vector<ClassEntry> m_classes;
    uint32_t m_nextCookie = 1;
    bool m_connectionLooked = false;
    RpcConnection m_connection;

    std::map<uint32_t, ExportedObject> m_objects;  // loop thread only
    uint32_t m_nextObjectId = 1;

    std::atomic<bool> m_quit{false};
    std::atomic<int> m_quitCode{0};
    UniqueFd m_wake;
};

}  // namespace zb
