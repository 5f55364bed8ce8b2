#pragma once
// A session on an open data source, on which commands run.
#include <memory>

#include "platform/com/HResult.h"
#include "platform/oledb/DataSource.h"

namespace zb {

class Session {
public:
    // E_UNEXPECTED when the data source is not open.
    HRESULT Open(const DataSource& dataSource);
    void Close() { m_connection.reset(); }
    bool IsOpen() const { return m_connection != nullptr; }

    const std::shared_ptr<sqlite3>& Connection() const { return m_connection; }

private:
    std::shared_ptr<sqlite3> m_connection;
};

}  // namespace zb
