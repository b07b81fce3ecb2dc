#include "client/messages/chat/TDXBoardBoat.h"

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXBoardBase.h"
#include "client/messages/chat/TDXBoardDraw.h"
#include "client/messages/chat/TDXChatArt.h"
#include "client/messages/model/TDXMsgEventRecords.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

using namespace TDXBoardDraw;

namespace {

// Paper rows cover the full width; a tap opens the paper (29).
void drawPaperRow(TDXBoardBase& board, TDXDataBoatTeam& team, double top, double W) {
    auto row = std::make_shared<pf::UIButton>(pf::CGRect(0, top, W, 45));
    row->setTag(29);
    row->addTarget(board.sharedAs<TDXBoardBase>(), &TDXBoardBase::actionClick,
                   pf::UIControlEventTouchUpInside);
    board.addSubview(row);
    auto paper = team.txtPaper();
    paper->numberOfline = 2;
    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect(11.5, 0, 45, 45));
    setImageDataText(*icon, paper);
    row->addSubview(icon);
    auto text = TDXRichTextView::initWithTDXDataText(paper, nullptr, {68, 0, W - 79.5, 45});
    row->addSubview(text);
    if (paper->needPullText()) {
        std::weak_ptr<TDXRichTextView> weak = text;
        paper->pullDataWithConfig([weak](bool, const std::shared_ptr<TDXDataText>& t) {
            if (auto v = weak.lock()) v->redrawViewWithTDXDataText(t);
        });
    }
}

void drawStage(TDXBoardBase& board, TDXDataBoatTeam& team, double W) {
    auto& t = TDXThemeConfig::sharedInstance();
    const pf::CGSize s = pictureSize("ic_board_boat_info");
    picture(board, {W / 2 - s.width / 2, 11.5, s.width, s.height}, "ic_board_boat_info");
    board.deltaY += s.height + 11.5;
    separator(board, {11.5, board.deltaY, W - 23, 0.5});
    board.deltaY += 11.5;
    label(board, {11.5, board.deltaY, W - 23, 20},
          format("您目前排名第%s", TDXBoardBoat::rankNumeral(team.crtRank).c_str()),
          t.color_Btn_Orange(), t.font_15(), pf::NSTextAlignment::Center);
    board.deltaY += 30.75;
    const uint32_t left = team.leftTime;
    label(board, {11.5, board.deltaY, W - 23, 16},
          format("剩余时间：%02u：%02u：%02u", left / 3600, (left % 3600) / 60, left % 60),
          t.color_Content(), t.font_13(), pf::NSTextAlignment::Center);
    // The paper row lies over the time line, as the stage card has no room below it.
    if (team.paperCode != 0) drawPaperRow(board, team, board.deltaY, W);
    auto look =
        button(board, board.frameRightAction, "查", t.color_ffffff(), t.font_Chat_Desc(), 24);
    board.color_action_bg = t.color_Btn_Blue();
    board.updateActionBtnStyle(*look, true);
}

void drawResult(TDXBoardBase& board, TDXDataBoatTeam& team, double W) {
    auto& t = TDXThemeConfig::sharedInstance();
    const int64_t own = team.mArrTeams.empty() ? 0 : team.mArrTeams.front().first;
    int64_t distance = 0;
    for (auto& [code, dist] : team.mArrBoats)
        if (code == own) distance = dist;
    const pf::CGSize s = pictureSize("ic_board_boat_result");
    picture(board, {(W - s.width) / 2, 0, s.width, s.height}, "ic_board_boat_result");
    const bool award = team.teamOther == static_cast<uint64_t>(own);
    const double o = award ? 0 : 10;
    label(board, {11.5, 90 + o, W - 23, 20},
          format("恭喜本队获得第%s名", TDXBoardBoat::rankNumeral(team.crtRank).c_str()),
          t.color_ff9800(), t.font_15(), pf::NSTextAlignment::Center);
    label(board, {11.5, 110 + o, W - 23, 16},
          format("总行程：%llum", static_cast<unsigned long long>(distance) / 100),
          t.color_ff9800(), t.font_Content(), pf::NSTextAlignment::Center);
    if (award)
        label(board, {11.5, 130, W - 23, 16}, "最佳技术奖", t.color_ff9800(), t.font_Content(),
              pf::NSTextAlignment::Center);
    // The look button sits on the picture's foot and ends with the card (picture + 5).
    auto look = std::make_shared<pf::UIButton>(pf::CGRect(W / 2 - 16, s.height - 24, 32, 29));
    look->setBackgroundImage(TDXChatArt::imageNamed("ic_board_btn_boat_look"),
                             pf::UIControlStateNormal);
    look->setTag(24);
    look->addTarget(board.sharedAs<TDXBoardBase>(), &TDXBoardBase::actionClick,
                    pf::UIControlEventTouchUpInside);
    board.addSubview(look);
}

void drawGame(TDXBoardBase& board, TDXDataMsg& m, TDXDataBoatTeam& team, double W, bool roomBoard) {
    auto& t = TDXThemeConfig::sharedInstance();
    label(board, {11.5, 11.5, W - 23, 20}, "龙舟大赛", t.color_ff9800(), t.font_Title_Big(),
          pf::NSTextAlignment::Center);
    const pf::CGSize s = pictureSize("ic_board_boat_game");
    picture(board, {W / 2 - s.width / 2, board.deltaY + 15, s.width, s.height},
            "ic_board_boat_game");
    board.deltaY += s.height + 20 + 11.5;
    const bool salt = team.game && team.game->isSalt;
    auto caption = TDXDataText::initWithText(format("%s奖励克数（g）", salt ? "[银鱼]" : "[金鱼]"));
    auto captionView =
        TDXRichTextView::initWithTDXDataText(caption, nullptr, {11.5, board.deltaY, W - 23, 17});
    captionView->textColor = t.color_Content();
    captionView->font = t.font_Content();
    board.addSubview(captionView);
    board.deltaY += 26.5;
    auto reward = label(board, {0, board.deltaY, W, 20}, "", t.color_16a8ef(), t.font_Title(),
                        pf::NSTextAlignment::Center);
    TDXDataBoatGame::getGameFishInfo(
        team.game ? team.game->fishReward : 0,
        [&reward](const std::vector<uint32_t>&, uint32_t, uint32_t, uint32_t total) {
            reward->setText(format("%u", total));
        });
    board.deltaY += 31.5;

    const pf::UIColor done = t.color_Btn_Disabled();
    auto b1 = button(board, {W / 4 - 25, board.deltaY, 50, 22}, "赛龙舟",
                     m.flagOperated != 0 ? done : t.color_16a8ef(), t.font_Chat_Desc(), 25);
    board.color_action_bg = pf::UIColor::clearColor();
    board.color_action_border = t.color_16a8ef();
    auto set = [&b1](const std::string& title, int64_t tag) {
        b1->setTitle(title, pf::UIControlStateNormal);
        b1->setTag(tag);
    };
    if (m.msgType == 39) {
        b1->setFrame({W / 2 - 45, board.deltaY, 90, 22});
        if (roomBoard && m.flagOperated != 0)
            set("查看", 24);
        else
            set("抢龙舟", 26);
    } else if (m.msgType == 40) {
        if (team.leaderCode != 0 && team.leaderCode == TDXClientEnv::loginAccountCode()) {
            b1->setTitleColor(t.color_16a8ef(), pf::UIControlStateNormal);
            set("查看", 24);
        }
    } else if (m.flagOperated == 1) {
        b1->setTitleColor(t.color_16a8ef(), pf::UIControlStateNormal);
        set("查看", 24);
    } else if (m.flagOperated >= 2) {
        set("人满", 25);
    }
    board.updateActionBtnStyle(*b1, true);
    if (m.msgType != 39) {
        auto b2 = button(board, {3 * W / 4 - 25, board.deltaY, 50, 22}, "加油", std::nullopt,
                         t.font_Chat_Desc(), 27);
        if (team.isOrdered && m.msgSender != team.leaderCode) {
            b1->setHidden(true);
            b2->setFrame({W / 2 - 45, board.deltaY, 90, 22});
        }
        const pf::UIColor cheer = m.flagOperated_1 != 0 ? done : t.color_ff9800();
        board.color_action_border = cheer;
        b2->setTitleColor(cheer, pf::UIControlStateNormal);
        board.updateActionBtnStyle(*b2, true);
    }
    board.deltaY += 33.5;
    if (team.paperCode != 0) {
        separator(board, {0, board.deltaY, W, 0.5});
        board.deltaY += 8;
        drawPaperRow(board, team, board.deltaY, W);
        board.deltaY += 56.5;
    } else {
        board.deltaY += 5.75;
    }
}

}  // namespace

namespace TDXBoardBoat {

std::string rankNumeral(uint32_t rank) {
    static const char* const kNumerals[] = {"一", "二", "三", "四", "五",
                                            "六", "七", "八", "九", "十"};
    return rank >= 1 && rank <= 10 ? kNumerals[rank - 1] : "";
}

void drawBoat(TDXBoardBase& board, TDXDataMsg& m, const pf::CGRect& rect, bool roomBoard) {
    board.deltaY = 11.5;
    auto team = m.boatTeam ? m.boatTeam : TDXData::init<TDXDataBoatTeam>();
    const double W = rect.size.width;
    if (m.msgType == 37) return drawStage(board, *team, W);
    if (m.msgType == 38) return drawResult(board, *team, W);
    drawGame(board, m, *team, W, roomBoard);
}

}  // namespace TDXBoardBoat
