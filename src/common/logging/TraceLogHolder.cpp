/*
 * Closes the held log, then sets its global level to LEVEL_NONE.
 */
#include "common/logging/TraceLogHolder.h"

#include "common/logging/TraceLog.h"

TraceLogHolder::~TraceLogHolder()
{
    if (!m_log)
        return;
    m_log->Close();
    m_log->SetLevel(LEVEL_NONE);
}
