#include "client/contacts/charms/TDXCharmNames.h"

#include "client/core/TDXDataPlayer.h"
#include "client/foundation/TDXThemeConfig.h"

namespace TDXCharmNames {

namespace {

constexpr std::array<std::array<const char*, 10>, 4> kAttributes = {{
    {"漂亮", "帅气", "幽默", "可爱", "沉稳", "大气", "骚包", "逗逼", "呆萌", "达人"},
    {"爽快", "风度", "温柔", "贤惠", "睿智", "亲和", "真诚", "君子", "愤青", "有为"},
    {"志同", "默契", "拍档", "良师", "益友", "同窗", "发小", "战友", "损友", "携手"},
    {"闺蜜", "死党", "红颜", "蓝颜", "灵犀", "莫逆", "死鬼", "手足", "忘年", "贵人"},
}};
constexpr std::array<const char*, 4> kLevelNames = {"鱼缘符", "鱼邻符", "鱼伴符", "鱼亲符"};
constexpr std::array<const char*, 8> kSignImages = {
    "ic_yuzhang_conch", "ic_yuzhang_shell", "ic_yuzhang_starfish", "ic_yuzhang_moon",
    "ic_yuzhang_sun",   "ic_yuzhang_star",  "ic_yuzhang_galaxy",   "ic_yuzhang_fishemperor"};
constexpr std::array<const char*, 5> kRelationNames = {"热度", "鱼缘", "鱼邻", "鱼伴", "鱼亲"};

bool validLevel(int64_t level) {
    return level >= 1 && level <= 4;
}

}  // namespace

std::string getSymbolNameWithType(int64_t kind, std::optional<pf::UIColor>* color) {
    const auto& theme = TDXThemeConfig::sharedInstance();
    // The group by range; a colour even for kinds in a group's gap, as the ranges say.
    pf::UIColor c;
    if (kind > 905) {
        if (color) color->reset();
        return {};
    }
    if (kind < 858) {
        c = theme.color_ff7573();
    } else if (kind <= 873) {
        c = theme.color_59d7a9();
    } else if (kind <= 889) {
        c = theme.color_ffae20();
    } else {
        c = theme.color_43c6f3();
    }
    if (color) *color = c;
    // The player record owns the names; the theme owns the colours.
    return kind < 0 ? std::string() : TDXDataPlayer::getSymbolNameWithType(uint16_t(kind), nullptr);
}

const std::array<const char*, 10>* attributesOfLevel(int64_t level) {
    return validLevel(level) ? &kAttributes[static_cast<size_t>(level - 1)] : nullptr;
}

std::string levelName(int64_t level) {
    return validLevel(level) ? kLevelNames[static_cast<size_t>(level - 1)] : "";
}

std::string levelIcon(int64_t level) {
    static constexpr std::array<const char*, 4> kIcons = {"ic_symbol_level01", "ic_symbol_level02",
                                                          "ic_symbol_level03", "ic_symbol_level04"};
    return validLevel(level) ? kIcons[static_cast<size_t>(level - 1)] : "";
}

std::string levelPrompt(int64_t level) {
    return validLevel(level) ? "给" + levelName(level) + "选择个属性吧" : "";
}

std::string getSignNameWithType(int64_t type) {
    return type >= 0 && type <= 8 ? TDXDataPlayer::getSignNameWithType(uint8_t(type)) : "";
}

std::string signImageName(int64_t type) {
    return type >= 1 && type <= 8 ? kSignImages[static_cast<size_t>(type - 1)] : "";
}

std::optional<int> heatTier(uint32_t heat) {
    for (int t = 3; t >= 0; --t)
        if (heat >= kLevelHeat[static_cast<size_t>(t)]) return t;
    return std::nullopt;
}

std::string relationName(uint32_t heat) {
    auto tier = heatTier(heat);
    return kRelationNames[tier ? static_cast<size_t>(*tier + 1) : 0];
}

uint32_t heatStillNeeded(uint32_t heat) {
    for (uint32_t threshold : kLevelHeat)
        if (heat < threshold) return threshold - heat;
    return 0;
}

}  // namespace TDXCharmNames
