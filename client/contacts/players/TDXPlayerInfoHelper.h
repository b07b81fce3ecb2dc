// The fixed display tables of a profile's personal fields: star signs, zodiac animals and
// sexes, each indexed by the value the player record keeps (0 is "" and means not set).
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

class TDXPlayerInfoHelper {
public:
    static const std::vector<std::string>& getHorosCopeDatas();
    static const std::vector<std::string>& getPersonAnimals();
    static const std::vector<std::string>& getPersonSexs();

    // The text at an index; nothing outside the table.
    static std::optional<std::string> getHorosCopeWithIndex(size_t index);
    static std::optional<std::string> getPersonAnimalWithIndex(size_t index);
    static std::optional<std::string> getPersonSexWithIndex(size_t index);
    // The index of a text; nothing when the text is not in the table.
    static std::optional<size_t> getHorosCopeIndex(const std::string& text);
    static std::optional<size_t> getPersonAnimalIndex(const std::string& text);
    static std::optional<size_t> getPersonSexIndex(const std::string& text);
};
