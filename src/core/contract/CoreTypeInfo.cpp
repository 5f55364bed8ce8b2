/*
 * Builds the type information of IZentrobalt_Core from its interface identifier and a table
 * pairing each of the interface's dispatch ids with its method name; the proxy's GetTypeInfo hands
 * this same description out.
 */
#include "core/contract/CoreTypeInfo.h"

#include "core/contract/IZentrobalt_Core.h"
#include "platform/com/TypeInfo.h"

namespace zb {

ComPtr<ITypeInfo> CoreTypeInfo()
{
    // The pairs mirror CoreDispId one to one, so a method added to the interface needs its row
    // here to be described by name.
    return TypeInfo::Create(IID_IZentrobalt_Core,
                            {
                                {DISPID_SetInputVariable, "SetInputVariable"},
                                {DISPID_GetResultVariable, "GetResultVariable"},
                                {DISPID_UpdateDatabase, "UpdateDatabase"},
                                {DISPID_CalculateRaw, "CalculateRaw"},
                                {DISPID_ConvertToCustom, "ConvertToCustom"},
                                {DISPID_RoundResults, "RoundResults"},
                                {DISPID_GetActiveCalculationsCount, "GetActiveCalculationsCount"},
                                {DISPID_ClearResults, "ClearResults"},
                                {DISPID_GetDatabaseStatus, "GetDatabaseStatus"},
                                {DISPID_TransformResults, "TransformResults"},
                            });
}

}  // namespace zb
