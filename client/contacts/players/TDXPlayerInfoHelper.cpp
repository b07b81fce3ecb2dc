#include "client/contacts/players/TDXPlayerInfoHelper.h"

#include <algorithm>

namespace {

std::optional<std::string> at(const std::vector<std::string>& table, size_t index) {
    if (index >= table.size()) return std::nullopt;
    return table[index];
}

std::optional<size_t> indexOf(const std::vector<std::string>& table, const std::string& text) {
    auto it = std::find(table.begin(), table.end(), text);
    if (it == table.end()) return std::nullopt;
    return static_cast<size_t>(it - table.begin());
}

}  // namespace

const std::vector<std::string>& TDXPlayerInfoHelper::getHorosCopeDatas() {
    static const std::vector<std::string> k = {"",       "白羊座", "金牛座", "双子座", "巨蟹座",
                                               "狮子座", "处女座", "天秤座", "天蝎座", "射手座",
                                               "摩羯座", "水瓶座", "双鱼座"};
    return k;
}

const std::vector<std::string>& TDXPlayerInfoHelper::getPersonAnimals() {
    static const std::vector<std::string> k = {"",   "鼠", "牛", "虎", "兔", "龙", "蛇",
                                               "马", "羊", "猴", "鸡", "狗", "猪"};
    return k;
}

const std::vector<std::string>& TDXPlayerInfoHelper::getPersonSexs() {
    static const std::vector<std::string> k = {"", "男", "女"};
    return k;
}

std::optional<std::string> TDXPlayerInfoHelper::getHorosCopeWithIndex(size_t index) {
    return at(getHorosCopeDatas(), index);
}
std::optional<std::string> TDXPlayerInfoHelper::getPersonAnimalWithIndex(size_t index) {
    return at(getPersonAnimals(), index);
}
std::optional<std::string> TDXPlayerInfoHelper::getPersonSexWithIndex(size_t index) {
    return at(getPersonSexs(), index);
}
std::optional<size_t> TDXPlayerInfoHelper::getHorosCopeIndex(const std::string& text) {
    return indexOf(getHorosCopeDatas(), text);
}
std::optional<size_t> TDXPlayerInfoHelper::getPersonAnimalIndex(const std::string& text) {
    return indexOf(getPersonAnimals(), text);
}
std::optional<size_t> TDXPlayerInfoHelper::getPersonSexIndex(const std::string& text) {
    return indexOf(getPersonSexs(), text);
}
