// A row of a settings-style list described as data: title, value, switch state, the screen it
// opens and the key-value record that carries its news.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "client/core/TDXData.h"

class TDXDataText;
class TDXKeyValue;
namespace pf {
class UIViewController;
}

class TDXDataCell : public TDXDataKind<TDXDataCell> {
public:
    // Element codes from this value up name an element, not a count.
    static constexpr uint64_t kElementCodeFloor = 1000001;

    TDXDataCell();

    std::string title;
    std::shared_ptr<void> content;
    bool hasSecondVC = false;
    // The screen selecting the row opens; empty when none.
    std::function<std::shared_ptr<pf::UIViewController>()> classVC;
    std::string classCell = "TDXTableViewCellOneSmall";
    int8_t dataType = 0;  // 2: a switch row
    uint8_t oprType = 0;
    uint32_t redDotKey = 0;

    const std::shared_ptr<TDXKeyValue>& kv() const { return kv_; }
    void setKv(const std::shared_ptr<TDXKeyValue>& kv);
    std::shared_ptr<TDXDataText> valueText();
    void setValueText(const std::shared_ptr<TDXDataText>& t) { valueText_ = t; }

    std::shared_ptr<TDXDataText> titleText() const;
    bool hasNew() const;
    uint32_t unReadCount() const;

private:
    std::shared_ptr<TDXKeyValue> kv_;
    std::shared_ptr<TDXDataText> valueText_;
};
