#include "client/contacts/addfriends/TDXVCAddFriendsApply.h"

#include <algorithm>
#include <any>
#include <map>

#include "client/foundation/TDXBundle.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXVTextLimitInput.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UITableView.h"
#include "platform/ui/UITextField.h"

namespace {
using pf::CGPoint;
using pf::CGRect;
using pf::CGSize;

constexpr double kApplyBarsHeight = 64;
constexpr int64_t kMaxText = 35;
}  // namespace

std::shared_ptr<TDXVCAddFriendsApply> TDXVCAddFriendsApply::initWihtBlock(Block block) {
    auto vc = std::make_shared<TDXVCAddFriendsApply>();
    vc->aBlock = std::move(block);
    return vc;
}

void TDXVCAddFriendsApply::viewDidLoad() {
    TDXViewController::viewDidLoad();
    if (mDicParam) {
        auto& p = *mDicParam;
        if (auto it = p.find(kParamBlock); !aBlock && it != p.end())
            if (auto* b = std::any_cast<Block>(&it->second)) aBlock = *b;
        if (auto it = p.find(kParamPlayerCode); !playerCode && it != p.end())
            if (auto* c = std::any_cast<uint64_t>(&it->second)) playerCode = *c;
    }
    std::weak_ptr<TDXVCAddFriendsApply> weak =
        std::static_pointer_cast<TDXVCAddFriendsApply>(sharedController());
    TDXNavigationItem::setItemWithTarget(
        navigationItem(), false,
        [weak] {
            if (auto self = weak.lock()) self->finish();
        },
        std::nullopt, std::string("ic_navi_finish"));
    const std::string title =
        navTitle.empty()
            ? TDXBundle::localizedStringOrEmpty("strVedudiApplyFriend", "Localizable_Tovan_Vedudi")
            : navTitle;
    TDXNavigationItem::setNewTitle(navigationItem(), title);
    setup();
}

void TDXVCAddFriendsApply::setup() {
    auto& theme = TDXThemeConfig::sharedInstance();
    const double w = TDXBundle::mainScreenBounds().width;
    // The view runs under the bars; the list starts below them.
    const CGRect b = view()->bounds();
    auto table = std::make_shared<pf::UITableView>(
        CGRect{CGPoint{0, kApplyBarsHeight},
               CGSize{b.size.width, std::max(0.0, b.size.height - kApplyBarsHeight)}},
        pf::UITableViewStyle::Plain);
    table->separatorStyle = pf::UITableViewCellSeparatorStyle::None;
    table->setBackgroundColor(pf::UIColor::clearColor());
    auto header = std::make_shared<pf::UIView>(CGRect{CGPoint{0, 0}, CGSize{w, 134}});
    const double lineH = theme.font_Content().lineHeight();
    auto hint = std::make_shared<pf::UILabel>(CGRect{CGPoint{10, 31 - lineH}, CGSize{w, lineH}});
    hint->setFont(theme.font_Content());
    hint->setTextColor(pf::UIColor::colorWithHex("#666666", pf::UIColor::grayColor()));
    hint->setText("您需要发送验证申请，等待对方通过");
    header->addSubview(hint);
    auto box = std::make_shared<pf::UIView>(CGRect{CGPoint{0, 36}, CGSize{w, 80}});
    box->setBackgroundColor(pf::UIColor::whiteColor());
    auto input = TDXVTextLimitInput::initWithFrame(CGRect{CGPoint{10, 0}, CGSize{w - 20, 80}}, 1);
    input->setPlaceholder("请输入验证申请");
    input->setMaxLength(kMaxText);
    box->addSubview(input);
    header->addSubview(box);
    table->setTableHeaderView(header);
    view()->addSubview(table);
    text = input;
}

void TDXVCAddFriendsApply::finish() {
    view()->endEditing(true);
    if (!aBlock) return;
    auto input = text.lock();
    aBlock(input ? input->text() : std::string());
}
