// Screens built from the platform views the way the client builds its screens:
// the message list (navigation bar, search bar, a table of chat rows, tab bar),
// a 200-view card page, and a table of variable-height text rows. Shared by the
// benchmarks and the headless rendering test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"
#include "platform/ui/UIViewController.h"

namespace pf::sample {

inline UIColor hex(const char* h) {
    return UIColor::colorWithHex(h, UIColor::blackColor());
}

// A chat row: round avatar with an initial, name, last message, time and an unread badge.
class ChatCell : public UITableViewCell {
public:
    ChatCell() : UITableViewCell(UITableViewCellStyle::Default, "chat") {
        avatar_ = std::make_shared<UIView>(CGRect(12, 10, 48, 48));
        avatar_->layer().cornerRadius = 24;
        avatar_->setClipsToBounds(true);
        initial_ = std::make_shared<UILabel>(avatar_->bounds());
        initial_->setTextAlignment(NSTextAlignment::Center);
        initial_->setFont(UIFont::boldSystemFontOfSize(20));
        initial_->setTextColor(UIColor::whiteColor());
        avatar_->addSubview(initial_);
        name_ = std::make_shared<UILabel>(CGRect(72, 12, 200, 22));
        name_->setFont(UIFont::systemFontOfSize(16));
        message_ = std::make_shared<UILabel>(CGRect(72, 38, 260, 18));
        message_->setFont(UIFont::systemFontOfSize(13));
        message_->setTextColor(hex("#8e8e93"));
        time_ = std::make_shared<UILabel>(CGRect(0, 12, 60, 16));
        time_->setFont(UIFont::systemFontOfSize(12));
        time_->setTextColor(hex("#b2b2b2"));
        time_->setTextAlignment(NSTextAlignment::Right);
        badge_ = std::make_shared<UILabel>(CGRect(48, 6, 20, 18));
        badge_->setBackgroundColor(hex("#ff3b30"));
        badge_->layer().cornerRadius = 9;
        badge_->setClipsToBounds(true);
        badge_->setTextColor(UIColor::whiteColor());
        badge_->setFont(UIFont::systemFontOfSize(11));
        badge_->setTextAlignment(NSTextAlignment::Center);
        for (auto& v : {avatar_, std::shared_ptr<UIView>(name_), std::shared_ptr<UIView>(message_),
                        std::shared_ptr<UIView>(time_), std::shared_ptr<UIView>(badge_)})
            contentView()->addSubview(v);
        separatorInset = {0, 72, 0, 0};
    }
    void setChat(const std::string& name, const std::string& message, const std::string& time,
                 int unread, const UIColor& color) {
        name_->setText(name);
        message_->setText(message);
        time_->setText(time);
        avatar_->setBackgroundColor(color);
        size_t n = name.empty() ? 0
                                : (uint8_t(name[0]) < 0x80    ? 1
                                   : uint8_t(name[0]) >= 0xF0 ? 4
                                   : uint8_t(name[0]) >= 0xE0 ? 3
                                                              : 2);
        initial_->setText(name.substr(0, n));  // the first character
        badge_->setHidden(unread == 0);
        badge_->setText(unread > 99 ? "99+" : std::to_string(unread));
    }
    void layoutSubviews() override {
        UITableViewCell::layoutSubviews();
        CGFloat w = contentView()->bounds().size.width;
        time_->setFrame(CGRect(w - 72, 14, 60, 16));
        name_->setFrame(CGRect(72, 12, w - 72 - 80, 22));
        message_->setFrame(CGRect(72, 38, w - 72 - 16, 18));
    }
    std::string accessibilityText() const override { return name_->text(); }

private:
    std::shared_ptr<UIView> avatar_;
    std::shared_ptr<UILabel> initial_, name_, message_, time_, badge_;
};

struct Chat {
    std::string name, message, time;
    int unread;
    UIColor color;
};

inline std::vector<Chat> sampleChats(size_t n) {
    static const char* names[] = {"渔友会",   "老张",   "Lake Club", "小李 🎣",
                                  "钓鱼协会", "王师傅", "船长",      "Anna"};
    static const char* msgs[] = {"今晚去水库夜钓，有人一起吗？",
                                 "[图片]",
                                 "See you at the pier at 6",
                                 "这条鲤鱼有八斤重！",
                                 "明天天气不错，适合出海",
                                 "收到，谢谢",
                                 "饵料放在老地方了",
                                 "The tide turns at 5:40"};
    static const char* colors[] = {"#4a90e2", "#f5a623", "#7ed321", "#bd10e0",
                                   "#50e3c2", "#d0021b", "#417505", "#9013fe"};
    std::vector<Chat> out;
    for (size_t i = 0; i < n; ++i)
        out.push_back({names[i % 8], msgs[(i * 3) % 8],
                       i < 3 ? "上午 9:4" + std::to_string(i) : "昨天",
                       int(i % 5 == 0 ? 0 : (i * 7) % 30), hex(colors[i % 8])});
    return out;
}

class MessageList : public UIViewController,
                    public UITableViewDataSource,
                    public UITableViewDelegate {
public:
    explicit MessageList(size_t rows) : chats_(sampleChats(rows)) { setTitle("消息"); }
    void viewDidLoad() override {
        view()->setBackgroundColor(UIColor::whiteColor());
        table_ = std::make_shared<UITableView>(view()->bounds());
        table_->setAutoresizingMask(UIViewAutoresizingFlexibleWidth |
                                    UIViewAutoresizingFlexibleHeight);
        table_->setContentInset({64, 0, 49, 0});
        table_->setContentOffset({0, -64});
        auto search = std::make_shared<UISearchBar>(CGRect(0, 0, view()->bounds().size.width, 44));
        search->setPlaceholder("搜索");
        table_->setTableHeaderView(search);
        table_->dataSource = std::static_pointer_cast<UITableViewDataSource>(
            std::static_pointer_cast<MessageList>(sharedController()));
        table_->setDelegate(std::static_pointer_cast<UITableViewDelegate>(
            std::static_pointer_cast<MessageList>(sharedController())));
        view()->addSubview(table_);
        navigationItem().setRightBarButtonItem(UIBarButtonItem::withTitle("＋", nullptr));
    }
    int64_t numberOfRows(UITableView&, int64_t) override { return int64_t(chats_.size()); }
    std::shared_ptr<UITableViewCell> cellForRow(UITableView& tv, NSIndexPath ip) override {
        auto cell = tv.dequeue<ChatCell>("chat");
        if (!cell) cell = std::make_shared<ChatCell>();
        auto& c = chats_[size_t(ip.row)];
        cell->setChat(c.name, c.message, c.time, c.unread, c.color);
        return cell;
    }
    CGFloat heightForRow(UITableView&, NSIndexPath) override { return 68; }
    UITableView* table() const { return table_.get(); }

private:
    std::vector<Chat> chats_;
    std::shared_ptr<UITableView> table_;
};

// The app's main screen: four tabs, the first showing the message list.
inline std::shared_ptr<UITabBarController> makeMainScreen(size_t rows = 30) {
    auto tabs = std::make_shared<UITabBarController>();
    std::vector<std::shared_ptr<UIViewController>> vcs;
    auto list = std::make_shared<MessageList>(rows);
    vcs.push_back(std::make_shared<UINavigationController>(list));
    for (const char* t : {"渔圈", "海洋", "我"}) {
        auto s = std::make_shared<UIViewController>();
        s->setTitle(t);
        vcs.push_back(std::make_shared<UINavigationController>(s));
    }
    const char* titles[] = {"消息", "渔圈", "海洋", "我"};
    for (size_t i = 0; i < vcs.size(); ++i) vcs[i]->tabBarItem()->title = titles[i];
    vcs[0]->tabBarItem()->setBadgeValue("12");
    vcs[1]->tabBarItem()->setBadgeValue("");
    tabs->setViewControllers(vcs);
    return tabs;
}

// About 200 views: a header and 39 cards of five views each with text.
inline std::shared_ptr<UIViewController> makeCardPage() {
    auto vc = std::make_shared<UIViewController>();
    UIView& root = *vc->view();
    root.setBackgroundColor(hex("#f2f2f7"));
    auto header = std::make_shared<UILabel>(CGRect(0, 20, 375, 44));
    header->setText("今日渔获");
    header->setFont(UIFont::boldSystemFontOfSize(17));
    header->setTextAlignment(NSTextAlignment::Center);
    root.addSubview(header);
    for (int i = 0; i < 39; ++i) {
        CGFloat x = 8 + (i % 3) * 122, y = 70 + (i / 3) * 45;
        auto card = std::make_shared<UIView>(CGRect(x, y, 116, 41));
        card->setBackgroundColor(UIColor::whiteColor());
        card->layer().cornerRadius = 6;
        auto dot = std::make_shared<UIView>(CGRect(6, 12, 16, 16));
        dot->setBackgroundColor(hex(i % 2 ? "#4a90e2" : "#f5a623"));
        dot->layer().cornerRadius = 8;
        auto title = std::make_shared<UILabel>(CGRect(28, 3, 84, 18));
        title->setFont(UIFont::systemFontOfSize(13));
        title->setText("鲫鱼 " + std::to_string(i + 1) + " 号");
        auto sub = std::make_shared<UILabel>(CGRect(28, 21, 84, 16));
        sub->setFont(UIFont::systemFontOfSize(11));
        sub->setTextColor(hex("#8e8e93"));
        sub->setText(std::to_string(1 + i % 9) + ".5 斤 · 水库");
        auto b = std::make_shared<UIButton>(CGRect(96, 0, 20, 20));
        b->setTitle(std::string("›"), UIControlStateNormal);
        b->setTitleColor(hex("#c7c7cc"), UIControlStateNormal);
        for (auto& v : {dot, std::shared_ptr<UIView>(title), std::shared_ptr<UIView>(sub),
                        std::shared_ptr<UIView>(b)})
            card->addSubview(v);
        root.addSubview(card);
    }
    return vc;
}

// A table of 1,000 text rows whose heights come from measuring their text.
class TextRows : public UITableViewDataSource, public UITableViewDelegate {
public:
    TextRows() {
        const char* parts[] = {"钓鱼需要耐心，", "the float dipped twice before it went under, ",
                               "湖面起风的时候鱼会往深水区走。", "带上备用的鱼线和鱼钩 🎣 ",
                               "清晨五点出发，"};
        for (int i = 0; i < 1000; ++i) {
            std::string t;
            for (int k = 0; k <= i % 6; ++k) t += parts[(i + k) % 5];
            texts.push_back(t);
        }
    }
    std::vector<std::string> texts;
    std::vector<CGFloat> heights;
    UIFont font = UIFont::systemFontOfSize(15);
    void measure(CGFloat width) {
        UILabel probe;
        probe.setFont(font);
        probe.setNumberOfLines(0);
        heights.clear();
        for (auto& t : texts) {
            probe.setText(t);
            heights.push_back(probe.sizeThatFits({width - 30, 0}).height + 20);
        }
    }
    int64_t numberOfRows(UITableView&, int64_t) override { return int64_t(texts.size()); }
    std::shared_ptr<UITableViewCell> cellForRow(UITableView& tv, NSIndexPath ip) override {
        auto cell = tv.dequeueReusableCell("text");
        if (!cell) {
            cell = std::make_shared<UITableViewCell>(UITableViewCellStyle::Default, "text");
            cell->textLabel()->setNumberOfLines(0);
            cell->textLabel()->setFont(font);
        }
        cell->textLabel()->setText(texts[size_t(ip.row)]);
        return cell;
    }
    CGFloat heightForRow(UITableView&, NSIndexPath ip) override { return heights[size_t(ip.row)]; }
};

}  // namespace pf::sample
