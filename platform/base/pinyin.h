// Pinyin of Chinese text for sorting and search, through ICU's Han-to-Latin
// transliteration: each Chinese character by its first reading, in lower case and
// without tones (ü as u); every other character stays as it is. Safe from any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace pf {

// A CJK unified ideograph (U+4E00 to U+9FFF) or one of its extensions.
bool isChineseCharacter(char32_t c);
bool containsChinese(std::string_view text);

// One syllable per Chinese character; each run of other characters between them is one piece
// of its own: "钓鱼abc 1" -> {"diao", "yu", "abc 1"}. Invalid UTF-8 reads as U+FFFD.
std::vector<std::string> pinyinSyllables(std::string_view text);
// The first letter of each Chinese character's syllable, other characters unchanged:
// "张三abc" -> "zsabc".
std::string pinyinInitials(std::string_view text);
// The syllables run together: "张三abc" -> "zhangsanabc".
std::string pinyinJoined(std::string_view text);
// The letter a sorted list files the text under: the upper-case first letter of its joined
// form when that is A to Z, else "#".
std::string pinyinIndexLetter(std::string_view text);

}  // namespace pf
