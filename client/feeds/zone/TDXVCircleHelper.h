// What the feed rows say of a post's sub-records (likes and other actions, comments, notices,
// props, work-circle events) as one display text, and how high a post's picture block is. The
// row heights and the row drawers both ask, so the same input always gives the same text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "client/messages/model/TDXDataMsgCircle.h"

class TDXDataText;

namespace TDXVCircleHelper {

// The text of `items` for the action type: likes (10, 11), comments (3), a notice's own circle
// type, props (30). With getRepText (a post in its detail page) a comment's text starts on
// the line after the colon. Names are the records' own name texts, recoloured in place.
std::shared_ptr<TDXDataText> analyzeTextObj(const std::vector<TDXCircle>& items, int64_t actionType,
                                            bool getRepText);
// The friends who brought each prop of a tide post, one prop a line.
std::shared_ptr<TDXDataText> analyzeTextObj(const std::vector<TDXCircle>& items,
                                            int64_t actionType);
// The name of a prop kind ("未知" for kinds without one); empty for the kind never shown.
std::string propName(uint16_t waveType);
// Height of the picture block for pictures of side `width`: one picture its own display
// height, then one, two or three rows of squares with 5 pt between rows.
double getImageDisplayHeight(TDXDataMsg& post, double width);

}  // namespace TDXVCircleHelper
