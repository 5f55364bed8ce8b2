#pragma once
// A command on a session with its rowset and accessor, in the manner of the
// OLE DB consumer templates: Command<TAccessor> derives from its accessor, so
// the bound values are read straight off the command object.
//
// Two kinds of accessor:
// - DynamicAccessor (or a class derived from it): the columns are learned
//   from the result. A move that fetches no row leaves the buffer as it was.
// - A fixed row record with public fields, a column map (see ColumnBinder.h),
//   ClearRecord() and a DefaultCommand() text used when Open gets no text.
//   Every move clears the record first, so after a move that fetched no row
//   every field reads 0 or empty.
//
//     zb::Command<CMeterTypesAccessor> types;
//     if (SUCCEEDED(types.Open(session)))
//         while (types.MoveNext() == S_OK)
//             use(types.Id, types.TALVEN);
//
// Moves answer S_OK on a row and DB_S_ENDOFROWSET past either end (RowSet.h).
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/com/HResult.h"
#include "platform/oledb/ColumnBinder.h"
#include "platform/oledb/DbValue.h"
#include "platform/oledb/DynamicAccessor.h"
#include "platform/oledb/RowSet.h"
#include "platform/oledb/Session.h"

namespace zb {

template <class TAccessor> class Command : public TAccessor {
    static constexpr bool kDynamic = std::is_base_of_v<DynamicAccessor, TAccessor>;

public:
    // Runs the text (a fixed record's DefaultCommand() when empty) with its
    // parameters and binds the accessor. On failure nothing stays open.
    HRESULT Open(const Session& session, std::string_view text = {}, const std::vector<DbValue>& parameters = {})
    {
        Close();
        if (text.empty()) {
            if constexpr (kDynamic)
                return E_INVALIDARG;
            else
                text = TAccessor::DefaultCommand();
        }
        HRESULT hr = m_rowset.Open(session, text, parameters);
        if (SUCCEEDED(hr))
            hr = Bind();
        if (FAILED(hr))
            Close();
        return hr;
    }

    void Close()
    {
        m_rowset.Close();
        if constexpr (kDynamic)
            this->UnbindColumns();
    }

    bool IsOpen() const { return m_rowset.IsOpen(); }

    HRESULT MoveFirst() { return Move(&RowSet::MoveFirst); }
    HRESULT MoveNext() { return Move(&RowSet::MoveNext); }
    HRESULT MovePrev() { return Move(&RowSet::MovePrev); }
    HRESULT MoveLast() { return Move(&RowSet::MoveLast); }

    // Fixed records: the ordinals of the current row whose value did not
    // convert to its field (the field then reads 0 or empty).
    const std::vector<DBORDINAL>& UnconvertedColumns() const { return m_unconverted; }
    // The name of a result column and the current row's value in it as text;
    // empty out of range or off a row. For messages about a row.
    std::string ResultColumnName(DBORDINAL ordinal) const
    {
        const auto& columns = m_rowset.Columns();
        return ordinal >= 1 && ordinal <= columns.size() ? columns[ordinal - 1].name : std::string();
    }
    std::string CurrentCellText(DBORDINAL ordinal) const
    {
        const DbRow* row = m_rowset.CurrentRow();
        return row && ordinal >= 1 && ordinal <= row->size() ? DbValueToText((*row)[ordinal - 1]) : std::string();
    }

private:
    HRESULT Bind()
    {
        if constexpr (kDynamic) {
            this->BindColumns(m_rowset);
            return S_OK;
        } else {
            ColumnBinder check = ColumnBinder::ForCheck(m_rowset.Columns().size());
            this->ColumnMap(check);
            return check.Result();
        }
    }

    HRESULT Move(HRESULT (RowSet::*step)())
    {
        if constexpr (!kDynamic)
            this->ClearRecord();
        m_unconverted.clear();
        const HRESULT hr = (m_rowset.*step)();
        if (hr == S_OK) {
            if constexpr (kDynamic) {
                this->FetchRow(*m_rowset.CurrentRow());
            } else {
                ColumnBinder fill = ColumnBinder::ForRow(*m_rowset.CurrentRow());
                this->ColumnMap(fill);
                m_unconverted = fill.Unconverted();
            }
        }
        return hr;
    }

    RowSet m_rowset;
    std::vector<DBORDINAL> m_unconverted;
};

}  // namespace zb
