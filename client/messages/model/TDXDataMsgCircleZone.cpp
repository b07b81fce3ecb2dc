// What a post means in each feed: the zone parsers of the friends', game, work, residential
// and fish-letter feeds, the display texts a post builds on first read, the wave tools of tide
// posts, and the release of pictures and icons when a feed cell is reused.
#include <cstdio>

#include "client/core/TDXCode.h"
#include "client/foundation/TDXDate.h"
#include "client/foundation/TDXLModeAddress.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/model/TDXDataCircleRecords.h"
#include "client/messages/model/TDXDataMediaTag.h"
#include "client/messages/model/TDXDataMsg.h"
#include "client/messages/model/TDXMsgEventRecords.h"

namespace {

struct ZoneTag {
    static constexpr uint16_t kResult = 0x2;
    static constexpr uint16_t kGamer = 0x5;
    static constexpr uint16_t kProduct = 0xA;
    static constexpr uint16_t kLiveParent = 0xF;
    static constexpr uint16_t kAccount = 0x30;
    static constexpr uint16_t kPaperEntity = 0x31;
    static constexpr uint16_t kLesson = 0x37;
    static constexpr uint16_t kPaperCode = 0x3B;
    static constexpr uint16_t kLocation = 0x3C;
    static constexpr uint16_t kMonth = 0x81;
    static constexpr uint16_t kDaily = 0x83;
    static constexpr uint16_t kLongitude = 0xB1;
    static constexpr uint16_t kLatitude = 0xB2;
    static constexpr uint16_t kEntityLatitude = 0xB3;
    static constexpr uint16_t kEntityLongitude = 0xB4;
    static constexpr uint16_t kName = 0x100;
    static constexpr uint16_t kRecord = 0x28B;
    static constexpr uint16_t kMemo = 0x28A;
    static constexpr uint16_t kFinishTime = 0x290;
    static constexpr uint16_t kDesc = 0x292;
    static constexpr uint16_t kFlag = 0x294;
    static constexpr uint16_t kWorker = 0x295;
    static constexpr uint16_t kKind = 0x296;
    static constexpr uint16_t kDepart = 0x29B;
    static constexpr uint16_t kCount = 0x29D;
    static constexpr uint16_t kStart = 0x29E;
    static constexpr uint16_t kEnd = 0x29F;
    static constexpr uint16_t kMissionFinal = 0x2A8;
    static constexpr uint16_t kSearch = 0x2B0;
    static constexpr uint16_t kClass = 0x2B4;
    static constexpr uint16_t kFirst = 0x2B8;
    static constexpr uint16_t kSecond = 0x2B9;
    static constexpr uint16_t kGold = 0x2BA;
    static constexpr uint16_t kTimeStart = 0x2BC;
    static constexpr uint16_t kTimeEnd = 0x2BD;
    static constexpr uint16_t kMode = 0x2C0;
    static constexpr uint16_t kLimit = 0x2C2;
    static constexpr uint16_t kContent = 0x2CE;
    static constexpr uint16_t kSubmit = 0x2E3;
    static constexpr uint16_t kStudyPaper = 0x2EB;
    static constexpr uint16_t kOnTotal = 0x2ED;
    static constexpr uint16_t kSchedule = 0x313;
    static constexpr uint16_t kDish = 0x334;
    static constexpr uint16_t kTitle = 0x347;
    static constexpr uint16_t kHide = 0x348;
    static constexpr uint16_t kCost = 0x349;
    static constexpr uint16_t kRoom = 0x800;
    static constexpr uint16_t kSponsor = 0x907;
    static constexpr uint16_t kOptionID = 0x3;
    static constexpr uint16_t kOption = 0xA05;
    static constexpr uint16_t kTaken = 0xA0A;
    static constexpr uint16_t kCub = 0x1100;
    static constexpr uint16_t kPhoto = 0x8408;
    static constexpr uint16_t kEntity = 0x840D;
    static constexpr uint16_t kMD5 = 0x860F;
};

// Pull tags of residential pictures.
constexpr uint8_t kPullActivity = 1, kPullNotice = 2, kPullVote = 3, kPullPost = 4;

// Every value of a repeated tag, copied so that later seeks cannot disturb the walk.
std::vector<TDXBytes> allValues(TDXTLV& t, uint16_t tag) {
    std::vector<TDXBytes> out;
    for (bool more = t.seekTag(tag); more; more = t.nextTLV()) {
        const auto v = t.currentValue();
        out.emplace_back(v.begin(), v.end());
    }
    return out;
}

// The pictures of a residential record: each element is a TLV with the record and its MD5.
void addPhotos(TDXTLV& t, uint8_t pullTag, std::vector<std::shared_ptr<TDXData>>& into) {
    for (auto& item : allValues(t, ZoneTag::kPhoto)) {
        TDXTLV one(item);
        auto tag = std::make_shared<TDXDataMediaTag>();
        if (auto rec = one.seekData(ZoneTag::kPhoto))
            tag->updateWithData(std::make_shared<const TDXBytes>(std::move(*rec)));
        tag->mD5_32 = one.seekString(ZoneTag::kMD5);
        tag->pullTag = pullTag;
        into.push_back(tag);
    }
}

// A packed list cut into whole entries of one row class; a trailing partial entry is dropped.
template <class Row>
std::vector<std::shared_ptr<TDXDataWorkerScore>> rowsOf(const TDXBytes& data, uint64_t entity) {
    std::vector<std::shared_ptr<TDXDataWorkerScore>> out;
    const std::span<const uint8_t> all(data);
    for (size_t off = 0; off + Row::kEntrySize <= all.size(); off += Row::kEntrySize) {
        auto row = TDXData::initWithData<Row>(all.subspan(off, Row::kEntrySize));
        row->setEntityCode(entity);
        out.push_back(row);
    }
    return out;
}

std::string formatted(const char* f, int v) {
    char buf[64];
    std::snprintf(buf, sizeof buf, f, v);
    return buf;
}

TDXColor themeColor(pf::UIColor c) {
    return tdxColorFromColor(c);
}

}  // namespace

void TDXDataMsgCircle::parsePaper(TDXTLV& ext) {
    auto& m = media();
    m->setEntityCode(ext.seekLargeInt(ZoneTag::kPaperEntity));
    m->setPaperCode(ext.seekLargeInt(ZoneTag::kPaperCode));
    m->text = ext.seekString(ZoneTag::kDesc);
}

void TDXDataMsgCircle::parseMoreFriend(TDXTLV& ext, TDXDataText&) {
    if (msgClass == 7 && msgType == 32) parsePaper(ext);
}

void TDXDataMsgCircle::parseMoreBarb(TDXTLV&, TDXDataText&) {
    if (msgClass == 19 && msgType == 32) setCircleType(kCircleBarb);
}

void TDXDataMsgCircle::appendSelfCopy(uint8_t type) {
    auto copy = init();
    copy->isFreeCopy = true;
    copy->updateWithTlv(tlvData.get());
    copy->setCircleType(type);
    appendSub(copy);
}

void TDXDataMsgCircle::parseMoreWork(TDXTLV& ext, TDXDataText&) {
    auto& m = media();
    m->setEntityCode(ext.seekLargeInt(ZoneTag::kEntity));
    if (msgClass == 7 && msgType == 32) parsePaper(ext);
    if (msgClass != 18) return;
    switch (msgType) {
        case 31:
        case 32:
            if (msgType == 31) {
                workMainType = 1;
                workDepartName = ext.seekString(ZoneTag::kName);
                // The copy that lists the post as its own first clock-in keeps its type when
                // parsed again.
                if (isFreeCopy)
                    setCircleType(kCircleClockIn);
                else
                    appendSelfCopy(kCircleClockIn);
            } else {
                setCircleType(kCircleClockIn);
            }
            workerCode = ext.seekLargeInt(ZoneTag::kWorker);
            m->setEntityCode(ext.seekLargeInt(ZoneTag::kEntity));
            workOnTotal = ext.seekInt(ZoneTag::kOnTotal);
            workOnLate = ext.seekByte(ZoneTag::kFirst);
            workLatitude = static_cast<int32_t>(ext.seekInt(ZoneTag::kLatitude));
            workLongitude = static_cast<int32_t>(ext.seekInt(ZoneTag::kLongitude));
            m->locDesc = ext.seekString(ZoneTag::kDesc);
            workClockType = ext.seekByte(ZoneTag::kKind);
            if (ext.seekByte(ZoneTag::kFlag) != 0) {
                isEntityLocaion = true;
                entityLatitude = static_cast<int32_t>(ext.seekInt(ZoneTag::kEntityLatitude));
                entityLongitude = static_cast<int32_t>(ext.seekInt(ZoneTag::kEntityLongitude));
            }
            break;
        case 33:
        case 34: {
            workerCode = ext.seekLargeInt(ZoneTag::kWorker);
            workReward = ext.seekByte(ZoneTag::kFirst);
            const uint8_t submit = ext.seekByte(ZoneTag::kSubmit);
            workSubType = submit == 1 ? 2 : submit == 2 ? 0 : 1;
            if (workSubType == 0 || workSubType == 1)
                workerCode = ext.seekLargeInt(ZoneTag::kAccount);
            workSubmitType = ext.seekByte(ZoneTag::kKind);
            workDepart = ext.seekInt(0xA11);
            if (msgType == 33)
                workMainType = 2;
            else
                setCircleType(kCircleDiarySubmit);
            break;
        }
        case 35:
            workMainType = 3;
            m->setEntityCode(ext.seekLargeInt(ZoneTag::kEntity));
            if (auto daily = ext.seekData(ZoneTag::kDaily)) {
                isDailyScore = true;
                mDicCache["daily"] = rowsOf<TDXDataWorkerScore>(*daily, m->entityCode());
                if (auto month = ext.seekData(ZoneTag::kMonth))
                    mDicCache["month"] = rowsOf<TDXDataWorkerScore>(*month, m->entityCode());
            } else if (auto month = ext.seekData(ZoneTag::kMonth)) {
                mDicCache["month"] = rowsOf<TDXDataWorkerScore>(*month, m->entityCode());
            }
            break;
        case 37:
            workMainType = 4;
            if (auto rows = ext.seekData(ZoneTag::kSearch)) {
                mArrResults.clear();
                for (auto& r : rowsOf<TDXDataWorkSearch>(*rows, m->entityCode()))
                    mArrResults.push_back(std::static_pointer_cast<TDXDataWorkSearch>(r));
            }
            workDepartName = ext.seekString(ZoneTag::kName);
            workSearchStartTime = ext.seekInt(ZoneTag::kTimeStart);
            workSearchEndTime = ext.seekInt(ZoneTag::kTimeEnd);
            workSearchType = ext.seekByte(ZoneTag::kKind);
            workSearchMode = ext.seekByte(ZoneTag::kMode);
            workSearchEntityCode = ext.seekLargeInt(ZoneTag::kEntity);
            workSearchClockType = ext.seekByte(ZoneTag::kClass);
            break;
        case 38:
        case 39:
            if (msgType == 38) {
                workMainType = 5;
                workDepart = ext.seekInt(ZoneTag::kDepart);
                workDepartName = ext.seekString(ZoneTag::kName);
                diarySchedule = ext.seekString(ZoneTag::kSchedule);
                if (isFreeCopy)
                    setCircleType(kCircleDiary);
                else
                    appendSelfCopy(kCircleDiary);
            } else {
                setCircleType(kCircleDiary);
            }
            workerCode = ext.seekLargeInt(ZoneTag::kWorker);
            m->setEntityCode(ext.seekLargeInt(ZoneTag::kEntity));
            break;
        case 40:
            workMainType = 3;
            m->setEntityCode(ext.seekLargeInt(ZoneTag::kEntity));
            workerCode = ext.seekLargeInt(ZoneTag::kWorker);
            diaryScoreDate = ext.seekInt(ZoneTag::kMonth) + 1;
            workDepart = ext.seekInt(ZoneTag::kDepart);
            workDepartName = ext.seekString(ZoneTag::kName);
            if (auto ranks = ext.seekData(ZoneTag::kRecord)) {
                isDailyScore = true;
                mDicCache["daily"] = rowsOf<TDXDataWorkerRank>(*ranks, m->entityCode());
            }
            break;
        case 41:
        case 42:
            m->setEntityCode(ext.seekLargeInt(ZoneTag::kEntity));
            workerCode = ext.seekLargeInt(ZoneTag::kWorker);
            if (msgType == 41) {
                workMainType = 6;
                m->setPaperCode(ext.seekLargeInt(ZoneTag::kStudyPaper));
                fishCount = ext.seekInt(ZoneTag::kFirst);
                studyScore = ext.seekInt(ZoneTag::kSecond);
            } else {
                setCircleType(kCirclePaper);
                result = ext.seekInt(ZoneTag::kResult) != 0;
            }
            break;
        case 43: {
            workMainType = 8;
            auto mission = std::make_shared<TDXDataWorkMission>();
            mission->missionEntity = ext.seekLargeInt(ZoneTag::kEntity);
            mission->missionSponsor = ext.seekLargeInt(ZoneTag::kWorker);
            mission->missionStartTime = ext.seekInt(ZoneTag::kTimeStart);
            mission->missionFinalTime = ext.seekInt(ZoneTag::kTimeEnd);
            mission->missionScore = ext.seekInt(ZoneTag::kSecond);
            mission->missionRoomEx = ext.seekLargeInt(ZoneTag::kRoom);
            mission->missionMessageCode = msgCode;
            TDXTLV texts(ext.seekData(ZoneTag::kDesc).value_or(TDXBytes{}));
            mission->missionTitle = texts.seekString(ZoneTag::kName);
            mission->missionStart = texts.seekString(ZoneTag::kTimeStart);
            mission->missionFinal = texts.seekString(ZoneTag::kMissionFinal);
            mission->missionContent = texts.seekString(ZoneTag::kDesc);
            dataMisssion = mission;
            break;
        }
        case 44:
            if (ext.seekByte(ZoneTag::kTaken) != 1) setCircleType(kCircleMissionTaken);
            break;
        case 45:
            setCircleType(kCircleMissionDone);
            lessonName = ext.seekString(ZoneTag::kLesson);
            mArrGamer.clear();
            for (auto& v : allValues(ext, ZoneTag::kFirst))
                mArrGamer.push_back(TDXData::initWithData<TDXDataWorkMissionGamer>(v));
            mArrTaskMemo.clear();
            for (auto& v : allValues(ext, ZoneTag::kMemo))
                mArrTaskMemo.push_back(TDXData::initWithData<TDXDataWorkMissionMemo>(v));
            break;
        case 46:
        case 47:
            setCircleType(msgType == 46 ? kCircleReward : kCircleRewardExtra);
            missionScore = ext.seekInt(ZoneTag::kCount);
            missionLession = ext.seekString(ZoneTag::kLesson);
            missionGamer = ext.seekLargeInt(ZoneTag::kAccount);
            msgSender = missionGamer;
            break;
        default:
            break;
    }
}

void TDXDataMsgCircle::parseMorePart(TDXTLV& ext, TDXDataText& txt) {
    auto& theme = TDXThemeConfig::sharedInstance();
    if (msgClass == 10 && msgType == 32) {
        auto cub = std::make_shared<TDXDataGift>();
        cub->ownerCode = msgSender;
        if (auto record = ext.seekData(ZoneTag::kCub)) {
            cub->giftCode = TDXPacked(*record).u64(0);
            cub->updateWithData(std::make_shared<const TDXBytes>(std::move(*record)));
        }
        cub->name = ext.seekString(ZoneTag::kName);
        gift = cub;
        const std::string desc = ext.seekString(ZoneTag::kDesc);
        txt.addText(desc.empty() ? "小伙伴们，帮忙喂我的小崽崽吧....." : desc);
    }
    if (msgClass == 3) txt.addText("鱼塔来了");
    if (msgClass == 6) {
        if (msgType == 32 && msgRelated != 0) setCircleType(14);
        if (msgType == 33 || msgType == 41) setCircleType(13);
        if (msgType == 44) {
            setCircleType(14);
            fishGold = ext.seekInt(ZoneTag::kGold);
            msgSender = ext.seekLargeInt(ZoneTag::kGamer);
            txt.addText(formatted("给鱼塘加鱼%dg", static_cast<int>(fishGold + fishSeliver)));
        }
    }
    if (msgClass == 7 && msgType == 32) parsePaper(ext);
    if (msgClass == 5 && msgType == 38) {
        mArrPayShare.clear();
        for (auto& v : allValues(ext, ZoneTag::kRecord)) {
            TDXTLV item(v);
            auto shop = std::make_shared<TDXDataMsgSysShop>();
            shop->productID = item.seekLargeInt(ZoneTag::kProduct);
            shop->count = item.seekInt(ZoneTag::kCount);
            mArrPayShare.push_back(shop);
        }
        txt.addText("小伙伴们,我在道具商城消费,忍不住炫一下!");
    }
    if (msgClass == 2) {
        if (msgType == 34) {
            const std::string desc = ext.seekString(ZoneTag::kDesc);
            if (!desc.empty()) {
                txt.addText(desc);
            } else {
                const TDXColor red = themeColor(theme.color_f44336());
                txt.addText("表说我没有告诉你,");
                txt.addText("渔乡小铺", red);
                txt.addText("发福利啦!");
                txt.addText("去xx市xx县(区)", red);
                txt.addText("捞一捞,有惊喜哦!");
            }
        } else {
            txt.addText("鱼网消息来了");
        }
    }
    if (msgClass == 29 && msgType == 32) setCircleType(18);
    if (msgClass == 27 && msgType == 34) {
        txt.addText("嘿嘿，今天运气倍儿好又获得一道菜品：“");
        txt.addFish(TDXCode::getFishCode(ext.seekShort(ZoneTag::kDish)), "",
                    themeColor(theme.color_16a8ef()));
        txt.addText("”。");
    }
}

void TDXDataMsgCircle::parseMoreLive(TDXTLV& ext, TDXDataText&) {
    if (msgClass != 30 || msgType < 36 || msgType > 43) return;
    switch (msgType) {
        case 36:
        case 37:
        case 38: {
            std::shared_ptr<TDXDataLiveSecBase> sec;
            if (msgType == 36)
                sec = std::make_shared<TDXDataLiveSecBase>();
            else if (msgType == 37)
                sec = std::make_shared<TDXDataLiveActivity>();
            else
                sec = std::make_shared<TDXDataLiveVote>();
            if (auto d = ext.seekData(ZoneTag::kRecord))
                sec->updateWithData(std::make_shared<const TDXBytes>(std::move(*d)));
            sec->liveCode = ext.seekLargeInt(ZoneTag::kEntity);
            sec->playerCode = ext.seekLargeInt(ZoneTag::kWorker);
            sec->title = ext.seekString(ZoneTag::kTitle);
            sec->content = ext.seekString(ZoneTag::kContent);
            sec->liveParent = ext.seekLargeInt(ZoneTag::kLiveParent);
            sec->sponsor = ext.seekLargeInt(ZoneTag::kSponsor);
            if (msgType != 38)
                addPhotos(ext, msgType == 36 ? kPullNotice : kPullActivity, sec->mArrPhoto);
            if (auto* act = dynamic_cast<TDXDataLiveActivity*>(sec.get())) {
                act->startTime = ext.seekInt(ZoneTag::kStart);
                act->endTime = ext.seekInt(ZoneTag::kEnd);
                act->longitude = static_cast<int32_t>(ext.seekInt(ZoneTag::kLongitude));
                act->latitude = static_cast<int32_t>(ext.seekInt(ZoneTag::kLatitude));
                act->limit = ext.seekInt(ZoneTag::kLimit);
                act->cost = ext.seekInt(ZoneTag::kCost);
                act->location = ext.seekString(ZoneTag::kLocation);
                act->actType = ext.seekByte(ZoneTag::kClass);
                act->finishTime = ext.seekInt(ZoneTag::kFinishTime);
                act->paperCode = ext.seekLargeInt(ZoneTag::kStudyPaper);
                act->isReconment = ext.seekByte(ZoneTag::kFlag) != 0;
                act->roomCode = ext.seekLargeInt(ZoneTag::kRoom);
            }
            if (msgType == 38) {
                sec->endTime = ext.seekInt(ZoneTag::kFinishTime);
                sec->isMulti = ext.seekByte(ZoneTag::kFlag) != 0;
                sec->isHide = ext.seekByte(ZoneTag::kHide) != 0;
                for (auto& v : allValues(ext, ZoneTag::kSearch)) {
                    TDXTLV o(v);
                    auto option = std::make_shared<TDXDataLiveVoteInfo>();
                    option->mID = o.seekInt(ZoneTag::kOptionID);
                    option->desc = o.seekString(ZoneTag::kOption);
                    option->count = o.seekInt(ZoneTag::kCount);
                    addPhotos(o, kPullVote, option->mArrPhoto);
                    sec->mArrPhoto.push_back(option);
                }
            } else {
                msgSenderName_ = TDXDataText::init();
                msgSenderName_->addCodeLive(msgFrom, "");
                txtLive_ = TDXDataText::init();
                txtLive_->addCode(msgSender, "");
            }
            liveSecB = sec;
            break;
        }
        case 39: {
            auto sec = std::make_shared<TDXDataLiveSecBase>();
            sec->liveCode = ext.seekLargeInt(ZoneTag::kAccount);
            sec->title = ext.seekString(ZoneTag::kTitle);
            sec->content = ext.seekString(ZoneTag::kContent);
            addPhotos(ext, kPullPost, sec->mArrPhoto);
            liveSecB = sec;
            break;
        }
        case 40:
            setCircleType(kCircleLike);
            actCount = ext.seekInt(ZoneTag::kCount);
            break;
        case 41:
        case 42:
            setCircleType(kCircleLiveJoin);
            break;
        case 43:
            setCircleType(kCircleLike);
            actCount = 1;
            isHide = ext.seekByte(ZoneTag::kHide) != 0;
            break;
        default:
            break;
    }
}

std::shared_ptr<TDXDataText> TDXDataMsgCircle::replyToName() {
    if (!replyToName_)
        replyToName_ =
            TDXDataText::initWithCode(msgReceiver, partionType(), media()->entityCode(), "");
    return replyToName_;
}

std::shared_ptr<TDXDataText> TDXDataMsgCircle::workerTxt() {
    if (!workerTxt_)
        workerTxt_ = TDXDataText::initWithCode(workerCode, TDXDataPartion::kWorkMember,
                                               media()->entityCode(), "");
    return workerTxt_;
}

std::shared_ptr<TDXDataText> TDXDataMsgCircle::workerRankTxt() {
    if (workerRankTxt_) return workerRankTxt_;
    static const std::map<uint8_t, const char*> kLabels = {
        {2, "晚到"},  {3, "堵车"},  {4, "天气"},  {5, "迟到"},  {7, "加班"},
        {8, "关门"},  {9, "早走"},  {10, "早退"}, {11, "出差"}, {12, "休假"},
        {13, "请假"}, {14, "病假"}, {15, "旷工"},
    };
    auto& theme = TDXThemeConfig::sharedInstance();
    workerRankTxt_ = TDXDataText::initWithCode(workerCode, TDXDataPartion::kWorkMember,
                                               media()->entityCode(), "");
    auto label = kLabels.find(workClockType);
    workerRankTxt_->addLabel(0, label == kLabels.end() ? "" : label->second,
                             themeColor(theme.color_ffffff()), std::nullopt,
                             themeColor(theme.color_ff9800()), 3.0);
    return workerRankTxt_;
}

std::shared_ptr<TDXDataText> TDXDataMsgCircle::componyTxt() {
    if (!componyTxt_) {
        componyTxt_ = TDXDataText::init();
        componyTxt_->addCodeCompany(media()->entityCode(), "");
    }
    return componyTxt_;
}

std::shared_ptr<TDXDataText> TDXDataMsgCircle::paperTxt() {
    if (!paperTxt_) {
        paperTxt_ = TDXDataText::init();
        paperTxt_->addCodePaper(media()->paperCode(), "");
    }
    return paperTxt_;
}

std::shared_ptr<TDXDataText> TDXDataMsgCircle::addressText() {
    if (!addressText_) {
        addressText_ = TDXDataText::init();
        addressText_->numberOfline = 0;
        addressText_->addText("[位置]");
        addressText_->addLocationLon(workLongitude, workLatitude, false, media()->locDesc);
    }
    return addressText_;
}

std::shared_ptr<TDXDataText> TDXDataMsgCircle::txtLive() {
    if (!txtLive_) {
        txtLive_ = TDXDataText::init();
        txtLive_->addCodeLive(msgFrom, "");
    }
    return txtLive_;
}

std::string TDXDataMsgCircle::disTanceText() {
    if (!isEntityLocaion) return "";
    if (disTanceText_) return *disTanceText_;
    distance =
        TDXLModeAddress::distance(workLongitude, workLatitude, entityLongitude, entityLatitude);
    char buf[32];
    if (distance > 1000)
        std::snprintf(buf, sizeof buf, "%.1fkm", distance / 1000);
    else
        std::snprintf(buf, sizeof buf, "%dm", static_cast<int>(distance));
    disTanceText_ = buf;
    return *disTanceText_;
}

std::string TDXDataMsgCircle::workAwardName() const {
    switch (workReward) {
        case 0:
            return "金杯";
        case 1:
            return "银杯";
        case 2:
            return "铜杯";
        default:
            return "未知";
    }
}

std::optional<std::string> TDXDataMsgCircle::workSubmitText() const {
    if (workMainType != 2) return std::nullopt;
    switch (workSubmitType) {
        case 1:
            return "烦劳";
        case 2:
            return "快乐";
        case 3:
            return "勤劳";
        case 4:
            return "进步";
        default:
            return "成就";
    }
}

std::string TDXDataMsgCircle::workSearchTimeStart() const {
    return TDXDate::date2StringWithInterval(workSearchStartTime, int8_t{7});
}

std::string TDXDataMsgCircle::workSearchTimeEnd() const {
    return TDXDate::date2StringWithInterval(workSearchEndTime, int8_t{7});
}

namespace {

struct WaveTool {
    uint16_t type;
    const char* name;
    const char* image;
};
constexpr WaveTool kWaveTools[] = {
    {16, "牌", "ic_tide_poker"},    {17, "风", "ic_tide_wind"},    {18, "水", "ic_tide_water"},
    {21, "鱼绳", "ic_tide_string"}, {22, "鱼", "ic_tide_leather"}, {23, "气", "ic_tide_air"},
    {24, "油", "ic_tide_oil"},      {25, "锁", "ic_tide_leather"}, {32, "工兵", "ic_tide_GB"},
    {33, "排长", "ic_tide_PZ"},     {34, "连长", "ic_tide_LZ"},    {35, "营长", "ic_tide_YZ"},
    {36, "团长", "ic_tide_TuanZ"},  {37, "旅长", "ic_tide_LVZ"},   {38, "师长", "ic_tide_SZ"},
    {39, "军长", "ic_tide_JZ"},     {40, "司令", "ic_tide_SL"},    {41, "炸弹", "ic_tide_ZD"},
    {42, "地雷", "ic_tide_DL"},     {43, "军旗", "ic_tide_JQ"},    {44, "鱼饵", "ic_tide_bait"},
    {45, "鱼胶", "ic_tide_glue"},
};

const WaveTool* waveTool(uint16_t type) {
    for (auto& t : kWaveTools)
        if (t.type == type) return &t;
    return nullptr;
}

}  // namespace

std::string TDXDataMsgCircle::getWaveToolName(uint16_t waveType) {
    auto* t = waveTool(waveType);
    return t ? t->name : "";
}

std::string TDXDataMsgCircle::getWaveToolImageName(uint16_t waveType) {
    auto* t = waveTool(waveType);
    return t ? t->image : "";
}

void TDXDataMsgCircle::prepareForReuse() {
    TDXDataMsg::prepareForReuse();
    if (auto items = getMediaArrayWithClass(TDXDataMedia::kPicture)) {
        for (auto& item : *items) {
            item->media()->mediaData.reset();
            if (item->mediaNormal_) item->mediaNormal_->mediaData.reset();
            if (item->mediaRaw_) item->mediaRaw_->mediaData.reset();
        }
    }
    if (paperTxt_) paperTxt_->dataIcon.reset();
    auto dropIcons = [](const std::vector<std::shared_ptr<TDXDataWorkerScore>>& rows) {
        for (auto& r : rows)
            if (r && r->nameText) r->nameText->dataIcon.reset();
    };
    for (const char* key : {"daily", "month"}) {
        auto it = mDicCache.find(key);
        if (it == mDicCache.end()) continue;
        if (auto* rows =
                std::any_cast<std::vector<std::shared_ptr<TDXDataWorkerScore>>>(&it->second))
            dropIcons(*rows);
    }
    for (auto& r : mArrResults)
        if (r && r->nameText) r->nameText->dataIcon.reset();
    setAllChanged();
}
