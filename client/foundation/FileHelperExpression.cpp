
#include "client/foundation/FileHelper.h"
#include "client/foundation/TDXAppSettings.h"
#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXLModeChatMore.h"
#include "platform/base/approot.h"
#include "platform/base/files.h"
#include "platform/base/number.h"
#include "platform/dispatch/queue.h"

namespace {

using List = std::vector<std::shared_ptr<TDXLModeBase>>;

std::string L(const char* key) {
    return TDXBundle::localizedString(key, "Localizable_Mirel");
}

template <class T>
std::shared_ptr<T> mode(int8_t eType, std::string title, std::string image, std::string file) {
    auto m = std::make_shared<T>();
    m->eType = eType;
    m->title = std::move(title);
    m->imageName = std::move(image);
    m->fileName = std::move(file);
    return m;
}

std::shared_ptr<TDXLModeChatMoreFish> fishGroup(std::string title, const char* image,
                                                const char* file, uint32_t type) {
    auto g = mode<TDXLModeChatMoreFish>(54, std::move(title), image, file);
    g->fishType = type;
    return g;
}

int64_t indexDispOf(int64_t n) {
    switch (n) {
        case 6:
        case 11:
        case 14:
            return 4;
        case 7:
        case 15:
            return 6;
        case 9:
        case 10:
            return 5;
        case 18:
            return 8;
        default:
            return 1;
    }
}

// The numbers of one entry: a range, a single number, or a pair's value.
std::pair<int64_t, int64_t> span(const FileHelper::ConfigEntry& e) {
    return {pf::longLongValue(e.first), pf::longLongValue(e.second)};
}

void write(const List& list, const TDXLModeChatMore& file, bool global) {
    FileHelper::writeArrayToFile(list, file, global);
}

}  // namespace

std::shared_ptr<TDXLModeChatMore> FileHelper::getModeWithChatExpType(int64_t kind) {
    switch (kind) {
        case 0:
            return mode<TDXLModeChatMore>(0, "基础表情", "", "Animate");
        case 1:
            return mode<TDXLModeChatMore>(1, "更多展开", "", "More");
        case 54:
            return mode<TDXLModeChatMore>(54, L("strMoreFish"), "", "Fish");
        case 55:
            return mode<TDXLModeChatMoreFish>(55, L("strMoreSence"), "", "Sence");
        case 56:
            return mode<TDXLModeChatMore>(56, L("strMoreGame"), "", "Game");
        case 90:
            return mode<TDXLModeChatMoreFish>(54, L("strMoreFishFavorite"), "ic_chat_fish_favorite",
                                              "Favorite");
        case 91:
            return mode<TDXLModeChatMoreFish>(54, L("吃货鱼"), "ic_chat_fish_cate", "Cate");
        case 92:
            return mode<TDXLModeChatMoreFish>(54, L("顾客鱼"), "ic_chat_fish_spot", "Spot");
        default:
            return std::make_shared<TDXLModeChatMore>();
    }
}

void FileHelper::checkExpressionData(std::function<void()> done) {
    auto more = getModeWithChatExpType(1);
    std::string a = more->fileNameConfig_Full(), g = more->fileNameConfigGloble_Full();
    if (!a.empty() && isFileExist(a) && isFileExist(g)) {
        if (done) done();
        return;
    }
    pf::globalQueue()->async([done = std::move(done)] {
        copyExpressionImageToGloble();
        if (done) done();
    });
}

void FileHelper::copyExpressionImageToGloble() {
    std::string g = TDXLModeChatMore::globalExpressionFolder();
    if (isFileExist(g)) deleteFileAtPath(g, true);
    std::string src = TDXBundle::pathForResource("Expression", "bundle");
    pf::makeDirectories(pf::clientFolder());
    if (!src.empty()) pf::copyTree(pf::pathJoin(src, "Expression"), g);
    for (bool global : {true, false}) {
        if (!global && TDXLModeChatMore::accountExpressionFolder().empty()) break;
        createdAnimate(global);
        createdFishModel(global);
        createdMore(global);
        createdFishSence(global);
        createdGame(global);
    }
}

std::optional<std::vector<FileHelper::ConfigEntry>> FileHelper::getConfigWithType(int64_t type) {
    pf::Json cfg = TDXAppSettings::getExpPlistInfo("exp_fish_config");
    const pf::Json* v = pf::jsonMember(cfg, std::to_string(type));
    if (!v || !v->is_string() || v->get<std::string>().empty()) return std::nullopt;
    std::string text = v->get<std::string>();
    std::vector<ConfigEntry> out;
    size_t i = 0;
    while (i <= text.size()) {
        size_t e = text.find(',', i);
        std::string piece = text.substr(i, e == std::string::npos ? std::string::npos : e - i);
        i = e == std::string::npos ? text.size() + 1 : e + 1;
        if (piece.empty()) continue;
        ConfigEntry c;
        if (auto colon = piece.find(':'); colon != std::string::npos) {
            c.isPair = true;
            c.first = c.second = piece.substr(colon + 1);
        } else if (auto tilde = piece.find('~'); tilde != std::string::npos) {
            c.first = piece.substr(0, tilde);
            c.second = piece.substr(tilde + 1);
        } else {
            c.first = c.second = piece;
        }
        out.push_back(c);
    }
    if (out.empty()) return std::nullopt;
    return out;
}

void FileHelper::createItems(int64_t, int64_t from, int64_t to, List& list,
                             const TDXLModeChatMore& group) {
    // Bounded so a malformed range cannot run away.
    for (int64_t t = from; t <= to && t - from < 10000; ++t) {
        auto item = mode<TDXLModeChatMoreFish>(102, "", "", group.fileName);
        item->fishType = uint32_t(t);
        list.push_back(item);
    }
}

void FileHelper::initExpFish(int64_t type, const TDXLModeChatMore& group, bool global) {
    auto entries = getConfigWithType(type);
    if (!entries) return;
    List list;
    for (const auto& e : *entries) {
        auto [a, b] = span(e);
        createItems(type, a, b, list, group);
    }
    if (!list.empty()) write(list, group, global);
}

void FileHelper::createdAnimate(bool global) {
    auto own =
        mode<TDXLModeChatMoreSub>(10, L("strExpTidemar"), "ic_chat_animate_tidemar", "Tidemar");
    auto anim = mode<TDXLModeChatMoreSub>(10, L("strExpAnimit"), "ic_animate001", "Animate");
    auto deleteKey = [] {
        auto d = mode<TDXLModeChatMoreAnimate>(100, "D", "chat_expression_delete_nor", "Tidemar");
        return d;
    };
    if (auto entries = getConfigWithType(2002)) {
        pf::Json titles = TDXAppSettings::getExpPlistInfo("exp_tidemar");
        List items;
        int64_t p = 0;
        for (const auto& e : *entries) {
            auto [a, b] = span(e);
            for (int64_t n = a; n <= b && n - a < 10000; ++n) {
                if (p >= 1 && p % 20 == 0) items.push_back(deleteKey());
                std::string name = "df" + std::to_string(n);
                items.push_back(mode<TDXLModeChatMoreAnimate>(100, pf::jsonString(titles, name),
                                                              name, "Tidemar"));
                ++p;
            }
        }
        items.push_back(deleteKey());
        write(items, *own, global);
    }
    if (auto entries = getConfigWithType(2001)) {
        pf::Json titles = TDXAppSettings::getExpPlistInfo("exp_animation");
        List items;
        for (const auto& e : *entries) {
            auto [a, b] = span(e);
            for (int64_t n = a; n <= b && n - a < 10000; ++n) {
                // Pictures: ic_animate001 ic_animate002 ic_animate003 ic_animate004
                // Pictures: ic_animate005 ic_animate006 (the edition's numbers under 2001)
                char name[32];
                snprintf(name, sizeof name, "ic_animate%03lld", (long long)n);
                auto item = mode<TDXLModeChatMoreAnimate>(101, pf::jsonString(titles, name), name,
                                                          "Animate");
                item->indexDisp = indexDispOf(n);
                items.push_back(item);
            }
        }
        write(items, *anim, global);
    }
    write({own, anim}, *getModeWithChatExpType(0), global);
}

void FileHelper::createdFishModel(bool global) {
    auto common = fishGroup("常用鱼典", "ic_chat_fish_favorite", "Common", 1001);
    auto cate = fishGroup(L("吃货鱼"), "ic_chat_fish_cate", "Cate", 1002);
    auto spot = fishGroup(L("顾客鱼"), "ic_chat_fish_spot", "Spot", 1003);
    for (const auto& g : {common, cate, spot}) initExpFish(g->fishType, *g, global);
    write({common, cate, spot}, *getModeWithChatExpType(54), global);
}

void FileHelper::createdMore(bool global) {
    struct Row {
        int8_t e;
        const char* key;
        const char* image;
        const char* file;
    } rows[] = {{50, "strMorePic", "ic_chat_more_pic", ""},
                {51, "strMoreVideo", "ic_chat_more_video", ""},
                {53, "strMoreMap", "ic_chat_more_map", ""},
                {52, "strMoreCard", "ic_chat_more_card", ""},
                {54, "strMoreFish", "ic_chat_more_shop", "Fish"},
                {55, "strMoreSence", "ic_chat_more_sence", "sence"},
                {56, "strMoreGame", "ic_chat_more_game", "game"},
                {57, "strMoreCollect", "ic_chat_more_collect", "collect"},
                {58, "strMoreTrace", "ic_chat_more_trace", ""}};
    List items;
    for (auto& r : rows) items.push_back(mode<TDXLModeChatMoreSub>(r.e, L(r.key), r.image, r.file));
    write(items, *getModeWithChatExpType(1), global);
}

void FileHelper::createdFishSence(bool global) {
    auto scene = mode<TDXLModeChatMoreFish>(55, "", "", "Sence");
    initExpFish(1100, *scene, global);
}

void FileHelper::createdGame(bool global) {
    auto poker = mode<TDXLModeChatMoreSub>(104, L("strMorePoker"), "ic_chat_game_poker", "Game");
    write({poker}, *getModeWithChatExpType(56), global);
}
