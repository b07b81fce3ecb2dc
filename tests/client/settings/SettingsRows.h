// Finds the visible generic row showing a title, for the settings screen tests.
#pragma once

#include <string>

#include "client/core/TDXDataText.h"
#include "client/widgets/TDXTableViewCell.h"
#include "platform/ui/UITestDriver.h"

inline TDXTableViewCellOne* settingsRow(const pf::UITestDriver& driver, const std::string& title) {
    for (auto* v : driver.findAll(
             [](pf::UIView& v) { return dynamic_cast<TDXTableViewCellOne*>(&v) != nullptr; })) {
        auto* cell = dynamic_cast<TDXTableViewCellOne*>(v);
        auto t = cell->titleIfAny();
        if (t && t->originalMsgText() && t->originalMsgText()->showText() == title) return cell;
    }
    return nullptr;
}
