#include "platform/device/address_book.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "platform/base/strings.h"

namespace pf {

namespace {

// A line's property name without its parameters and group, upper-cased.
std::string propertyName(std::string_view head) {
    const size_t semi = head.find(';');
    std::string_view name = head.substr(0, semi);
    const size_t dot = name.find('.');
    if (dot != std::string_view::npos) name = name.substr(dot + 1);
    std::string out(name);
    for (auto& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return out;
}

// Splits a structured value at unescaped ";" and removes the escapes.
std::vector<std::string> components(std::string_view value) {
    std::vector<std::string> out(1);
    for (size_t i = 0; i < value.size(); ++i) {
        const char c = value[i];
        if (c == '\\' && i + 1 < value.size()) {
            const char n = value[++i];
            out.back() += (n == 'n' || n == 'N') ? '\n' : n;
        } else if (c == ';') {
            out.emplace_back();
        } else {
            out.back() += c;
        }
    }
    return out;
}

// Unfolds continuation lines (a line starting with a space or tab continues the previous).
std::vector<std::string> unfold(std::string_view text) {
    std::vector<std::string> lines;
    std::string line;
    std::istringstream in{std::string(text)};
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty() && (line[0] == ' ' || line[0] == '\t') && !lines.empty())
            lines.back() += line.substr(1);
        else
            lines.push_back(line);
    }
    return lines;
}

}  // namespace

AddressBook::AddressBook() : folder_(defaultFolder()) {}

AddressBook::AddressBook(std::string folder) : folder_(std::move(folder)) {}

std::string AddressBook::defaultFolder() {
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg)
        return (std::filesystem::path(xdg) / "contacts").string();
    const char* home = std::getenv("HOME");
    return (std::filesystem::path(home ? home : ".") / ".local/share/contacts").string();
}

std::vector<AddressBookPerson> AddressBook::parseVCards(std::string_view text) {
    std::vector<AddressBookPerson> people;
    bool inCard = false;
    AddressBookPerson card;
    std::string formatted;
    for (const auto& line : unfold(text)) {
        const size_t colon = line.find(':');
        if (colon == std::string::npos) continue;
        const std::string name = propertyName(std::string_view(line).substr(0, colon));
        const std::string value = line.substr(colon + 1);
        if (name == "BEGIN" && equalsCaseInsensitive(trim(value), "VCARD")) {
            inCard = true;
            card = AddressBookPerson{};
            formatted.clear();
        } else if (!inCard) {
            continue;
        } else if (name == "END") {
            if (card.familyName.empty() && card.givenName.empty()) card.givenName = formatted;
            people.push_back(std::move(card));
            inCard = false;
        } else if (name == "N") {
            auto parts = components(value);
            card.familyName = trim(parts[0]);
            card.givenName = parts.size() > 1 ? trim(parts[1]) : std::string();
        } else if (name == "FN") {
            formatted = trim(components(value)[0]);
        } else if (name == "TEL") {
            std::string v = trim(value);
            if (v.rfind("tel:", 0) == 0) v = v.substr(4);
            if (!v.empty()) card.phones.push_back(v);
        }
    }
    return people;
}

std::vector<AddressBookPerson> AddressBook::people() const {
    namespace fs = std::filesystem;
    std::vector<AddressBookPerson> out;
    std::error_code ec;
    if (!fs::is_directory(folder_, ec)) return out;
    std::vector<fs::path> files;
    for (const auto& e : fs::directory_iterator(folder_, ec)) {
        if (!e.is_regular_file(ec)) continue;
        std::string ext = e.path().extension().string();
        for (auto& c : ext) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (ext == ".vcf") files.push_back(e.path());
    }
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
        std::ifstream in(f, std::ios::binary);
        std::stringstream ss;
        ss << in.rdbuf();
        auto cards = parseVCards(ss.str());
        out.insert(out.end(), cards.begin(), cards.end());
    }
    return out;
}

}  // namespace pf
