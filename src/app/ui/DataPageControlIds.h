#pragma once
// The control numbers of the data page (dialog 140): the translator finds each
// control's text by its number, the page and its tests find the controls. The
// other dialogs number their controls on their own (the same number can name
// another control there), so these names live in a namespace of the page's own.
namespace datapage {

// The groups.
inline constexpr int IDC_CUSTOMER_FRAME = 1080;
inline constexpr int IDC_MEDIUM_FRAME = 1079;
inline constexpr int IDC_FLOW_FRAME = 1081;
inline constexpr int IDC_CONVERTED_FRAME = 1091;

// Customer data: each label and its field.
inline constexpr int IDC_CUSTOMER_LBL = 1082;
inline constexpr int IDC_CUSTOMER = 1035;
inline constexpr int IDC_TAG_LBL = 1083;
inline constexpr int IDC_TAG = 1036;
inline constexpr int IDC_CUST_REF_LBL = 1084;
inline constexpr int IDC_CUST_REF = 1037;
inline constexpr int IDC_PA_NO_LBL = 1097;
inline constexpr int IDC_PA_NO = 1041;
inline constexpr int IDC_VK_NO_LBL = 1098;
inline constexpr int IDC_VK_NO = 1043;
inline constexpr int IDC_POS_LBL = 1099;
inline constexpr int IDC_POS = 1044;

// The medium: state, name and formula with their lookup buttons.
inline constexpr int IDC_AGGREGATE_LBL = 1085;
inline constexpr int IDC_AGGREGATE = 1001;
inline constexpr int IDC_MEDIUM_NAME_LBL = 1086;
inline constexpr int IDC_MEDIUM_NAME = 1002;
inline constexpr int IDC_SEARCH_NAME = 1016;
inline constexpr int IDC_FORMULA_LBL = 1087;
inline constexpr int IDC_FORMULA = 1003;
inline constexpr int IDC_SEARCH_FORMULA = 1017;
inline constexpr int IDC_UNIT_LBL = 1089;
inline constexpr int IDC_REFERENCE_LBL = 1090;

// Each process value: the typed value, its unit and reference, and the
// converted value's unit, reference and display.
inline constexpr int IDC_TEMPERATURE_LBL = 1088;
inline constexpr int IDC_TEMPERATURE = 1004;
inline constexpr int IDC_TEMPERATURE_UNIT = 1005;
inline constexpr int IDC_TEMPERATURE_UNIT_CALC = 1039;
inline constexpr int IDC_TEMPERATURE_CALC = 1023;
inline constexpr int IDC_PRESSURE_LBL = 1092;
inline constexpr int IDC_PRESSURE = 1006;
inline constexpr int IDC_PRESSURE_UNIT = 1007;
inline constexpr int IDC_PRESSURE_REF = 1015;
inline constexpr int IDC_PRESSURE_UNIT_CALC = 1040;
inline constexpr int IDC_PRESSURE_REF_CALC = 1029;
inline constexpr int IDC_PRESSURE_CALC = 1024;
inline constexpr int IDC_DENSITY_LBL = 1093;
inline constexpr int IDC_DENSITY = 1008;
inline constexpr int IDC_DENSITY_UNIT = 1009;
inline constexpr int IDC_DENSITY_REF = 1014;
inline constexpr int IDC_DENSITY_UNIT_CALC = 1034;
inline constexpr int IDC_DENSITY_REF_CALC = 1033;
inline constexpr int IDC_DENSITY_CALC = 1025;
inline constexpr int IDC_VISCOSITY_LBL = 1094;
inline constexpr int IDC_VISCOSITY = 1010;
inline constexpr int IDC_VISCOSITY_UNIT = 1011;
inline constexpr int IDC_VISCOSITY_UNIT_CALC = 1038;
inline constexpr int IDC_VISCOSITY_CALC = 1026;
inline constexpr int IDC_MOL_WEIGHT_TXT = 1042;
inline constexpr int IDC_MOL_WEIGHT = 1066;
inline constexpr int IDC_MOL_WEIGHT_UNIT = 1201;
inline constexpr int IDC_RATIO_HEATS_TXT = 1032;
inline constexpr int IDC_RATIO_HEATS = 1022;
inline constexpr int IDC_COMP_FACTOR_TXT = 1031;
inline constexpr int IDC_COMP_FACTOR = 1013;

// The maximum flow.
inline constexpr int IDC_FLOW_TYPE_LBL = 1095;
inline constexpr int IDC_FLOW_TYPE = 1018;
inline constexpr int IDC_VOLUME_REF_TXT = 1030;
inline constexpr int IDC_VOLUME_REF = 1019;
inline constexpr int IDC_FLOW_MAX_LBL = 1096;
inline constexpr int IDC_FLOW_MAX = 1020;
inline constexpr int IDC_FLOW_UNIT = 1021;
inline constexpr int IDC_QMAX_CALC = 1028;

inline constexpr int IDC_CALCULATE_METERES = 1067;

}  // namespace datapage
