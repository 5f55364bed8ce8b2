#pragma once
// The texts of a menu level: its own caption and its entries, submenus keyed
// by their position and items by their command number in one map.
#include "framework/CTranslatorTextArray.h"

#include <map>
#include <memory>

struct CTranslatorMenu {
    CTranslatorTextArray caption;
    std::map<int, std::unique_ptr<CTranslatorMenu>> children;

    // The child entry of that key, made empty when missing.
    CTranslatorMenu& Child(int key)
    {
        auto& child = children[key];
        if (!child)
            child = std::make_unique<CTranslatorMenu>();
        return *child;
    }

    const CTranslatorMenu* FindChild(int key) const
    {
        const auto found = children.find(key);
        return found == children.end() ? nullptr : found->second.get();
    }
};
