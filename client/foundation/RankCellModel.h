// What a ranking cell shows: the head picture addresses (one on the right for pairs), a title
// and a subtitle.
#pragma once

#include <string>

struct RankCellModel {
    std::string strHeadUrl;
    std::string rightHeadUrl;
    std::string strTitle;
    std::string strSubTitle;
};
