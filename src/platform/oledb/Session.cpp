/*
 * Copies the data source's shared connection, keeping it alive while the session holds it.
 */
#include "platform/oledb/Session.h"

namespace zb {

HRESULT Session::Open(const DataSource& dataSource)
{
    if (!dataSource.IsOpen())
        return E_UNEXPECTED;
    m_connection = dataSource.Connection();
    return S_OK;
}

}  // namespace zb
