#pragma once
// Built-in resources that the program finds by number (the translator table,
// the report template, its logo...) are Qt resources under the prefix
// "/rcdata" whose alias is the decimal number: ":/rcdata/145".
//
// A subsystem adds its own with qt_add_resources on its target, for example
//   set_source_files_properties(template.xml PROPERTIES QT_RESOURCE_ALIAS 143)
//   qt_add_resources(zb_reports reports_rcdata PREFIX /rcdata FILES template.xml)
#include <QByteArray>
#include <QString>

namespace zb {

// ":/rcdata/<number>".
QString ResourcePath(int number);

// The bytes of resource <number>; a null QByteArray when there is none.
QByteArray LoadResourceData(int number);

}  // namespace zb
