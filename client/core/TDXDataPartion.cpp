#include "client/core/TDXDataPartion.h"

#include <cstdio>
#include <sstream>

#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"

std::string TDXDataPartion::textShow() const {
    if (textShow_) return *textShow_;
    return std::to_string(static_cast<long long>(code));
}

uint8_t TDXDataPartion::afType() const {
    return code == 0 ? 0 : static_cast<uint8_t>(TDXCode::bits(code, 34, 5));
}

bool TDXDataPartion::isFish() const {
    return TDXCode::isProductFish(code);
}
bool TDXDataPartion::isCar() const {
    return TDXCode::isProductCar(code);
}

namespace {

std::vector<std::string> splitComma(const std::string& s) {
    std::vector<std::string> out;
    std::stringstream ss(s);
    std::string item;
    while (std::getline(ss, item, ',')) out.push_back(item);
    return out;
}

uint8_t lowByte(const std::string& item) {
    return static_cast<uint8_t>(std::strtol(item.c_str(), nullptr, 10));
}

}  // namespace

std::string TDXDataPartion::textAnalyze() {
    auto& src = TDXDataText::sources();
    if (type == kFishSeal) {
        if (src.hideSign && src.hideSign()) {
            setName(" ");
            return " ";
        }
        if (textDecode && !textDecode->empty()) {
            std::optional<TDXDataSign> sign = TDXDataText::getSealSign(code);
            std::string out;
            auto items = splitComma(*textDecode);
            for (size_t i = 0; i < items.size(); ++i) {
                std::string name = src.signName ? src.signName(lowByte(items[i])) : std::string();
                if (name.empty())
                    out += "[空章]";
                else if (sign && sign->signWeek == i + 1)
                    out += "[" + name + ",ff9800]";
                else
                    out += "[" + name + "]";
            }
            return out;
        }
    } else if (type == kEntitySeal) {
        if (textDecode && !textDecode->empty()) {
            std::string out;
            auto items = splitComma(*textDecode);
            for (size_t i = 0; i < items.size(); ++i) {
                char buf[32];
                std::snprintf(buf, sizeof buf, i == 0 ? "[boatx%02d]" : "[boat%02d]",
                              lowByte(items[i]));
                out += buf;
            }
            return out;
        }
    }
    return textDecode ? *textDecode : textShow();
}

std::shared_ptr<TDXDataPartion> TDXDataPartion::copySelf() const {
    auto p = std::make_shared<TDXDataPartion>();
    p->type = type;
    p->code = code;
    p->code2 = code2;
    p->range = range;
    p->textShow_ = textShow();
    p->textDecode = textDecode;
    p->color = color;
    p->textTag = textTag;
    p->fontSize = fontSize;
    p->textConfig = textConfig;
    p->elementCode = elementCode;
    p->isReplaced = isReplaced;
    if (dataIcon) p->dataIcon = std::make_shared<const TDXBytes>(*dataIcon);
    return p;
}
