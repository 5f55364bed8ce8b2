#pragma once
// Declarations the report headers share without pulling in XML or painting.
namespace tinyxml2 {
class XMLElement;
}
namespace zb {
class DeviceContext;
}
class CReport;
class CReportPage;
class CReportItem;
