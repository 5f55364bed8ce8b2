#pragma once
// The texts of one dialog: its caption and its controls by control number.
#include "framework/CTranslatorTextArray.h"

#include <unordered_map>

struct CTranslatorDialog {
    CTranslatorTextArray caption;
    std::unordered_map<int, CTranslatorTextArray> controls;
};
