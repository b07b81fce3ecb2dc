#include "client/rooms/ui/TDXVCRoomBrief.h"

#include <memory>
#include <string>
#include <vector>

#include "client/core/TDXDataText.h"
#include "client/core/TDXRichTextView.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXThemeConfig.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/messages/chat/TDXVCChat.h"
#include "client/rooms/TDXLAPIRoom.h"
#include "client/shell/TDXNavigationItem.h"
#include "client/widgets/TDXHUD.h"
#include "client/widgets/TDXVCEditMultiLine.h"
#include "platform/graphics/image.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"

void TDXVCRoomBrief::registerScreens() {
    TDXScreenRegistry::registerClass(kClassName, [] { return std::make_shared<TDXVCRoomBrief>(); });
}

void TDXVCRoomBrief::viewDidLoad() {
    TDXViewController::viewDidLoad();
    TDXNavigationItem::setNewTitle(navigationItem(), "详细资料");
    setup();
    setupData();
}

void TDXVCRoomBrief::setup() {
    const auto& theme = TDXThemeConfig::sharedInstance();
    const double width = view()->bounds().size.width;
    auto header = std::make_shared<pf::UIView>(pf::CGRect(0, 64, width, 140));
    header->setBackgroundColor(pf::UIColor::whiteColor());
    view()->addSubview(header);

    auto icon = std::make_shared<pf::UIImageView>(pf::CGRect((width - 45) / 2, 20, 45, 45));
    icon->setImage(pf::UIImage::imageWithColor(pf::UIColor::colorWithRGB255(0x80, 0x00, 0x80),
                                               pf::CGSize{45, 45}));
    header->addSubview(icon);
    iconRoom_ = icon;

    const double nameHeight = lineHeightUsed(theme.font_15());
    auto name = TDXRichTextView::initWithTDXDataText(TDXDataText::initWithText("每天都送鱼"),
                                                     nullptr, pf::CGRect(0, 77, width, nameHeight));
    name->textAlignment = 1;
    name->textColor = theme.color_Title();
    name->font = theme.font_15();
    name->setUserInteractionEnabled(false);
    header->addSubview(name);
    txtRoomName_ = name;

    auto count = std::make_shared<pf::UILabel>(
        pf::CGRect(0, 77 + nameHeight + 8, width, lineHeightUsed(theme.font_13())));
    count->setTextAlignment(pf::NSTextAlignment::Center);
    count->setTextColor(theme.color_999999());
    count->setFont(theme.font_13());
    header->addSubview(count);
    labMemberCount_ = count;

    auto button =
        std::make_shared<pf::UIButton>(pf::CGRect((width - 90) / 2, 64 + 140 + 30, 90, 30));
    button->setBackgroundColor(theme.color_16a8ef());
    button->layer().cornerRadius = 3;
    button->layer().masksToBounds = true;
    button->titleLabel()->setFont(theme.font_Button());
    button->setTitleColor(pf::UIColor::whiteColor(), pf::UIControlStateNormal);
    button->setTitleColor(theme.color_999999(), pf::UIControlStateHighlighted);
    std::weak_ptr<TDXVCRoomBrief> weak = me();
    button->addAction(pf::UIControlEventTouchUpInside, [weak](pf::UIControl&) {
        if (auto s = weak.lock(); s && !s->hadCleaned()) s->btnApplyClick();
    });
    view()->addSubview(button);
    btn_ = button;
}

void TDXVCRoomBrief::setupData() {
    dataRoom = std::dynamic_pointer_cast<TDXDataRoom>(aData);
    if (!dataRoom) return;
    auto text = dataRoom->roomNameText();
    if (auto icon = iconRoom_.lock()) setImageDataText(*icon, text);
    if (auto name = txtRoomName_.lock()) name->redrawViewWithTDXDataText(text);
    if (auto count = labMemberCount_.lock())
        count->setText("(共" + std::to_string(dataRoom->memberCount()) + "人)");
    if (auto b = btn_.lock())
        b->setTitle(dataRoom->freeEntry ? "进入群组" : "申请加群", pf::UIControlStateNormal);
}

void TDXVCRoomBrief::btnApplyClick() {
    if (!dataRoom) return;
    std::weak_ptr<TDXVCRoomBrief> weak = me();
    if (dataRoom->freeEntry) {
        TDXLAPIRoom::roomRequest(dataRoom, "", 0, [weak](const TDXDataErrorPtr& e) {
            auto s = weak.lock();
            if (!s || s->hadCleaned() || !s->dataRoom) return;
            if (!e->succeed() && e->errStatus != kStatusAlreadyMember) {
                TDXHUD::showWithText(e->errDesc());
                return;
            }
            auto chat = std::make_shared<TDXVCChat>();
            chat->receiver = s->dataRoom;
            chat->receiverCode = s->dataRoom->code;
            TDXHUD::showWithText(std::string("已加入该群"));
            s->pushToChatVC(chat);
        });
        return;
    }
    auto editor = std::make_shared<TDXVCEditMultiLine>();
    editor->navTitle = "加群申请";
    editor->maxCharacter = kMaxApplication;
    editor->topTitle = "您需要发送验证申请，等待对方通过";
    std::weak_ptr<TDXVCEditMultiLine> weakEditor = editor;
    editor->handleConfirm([weak, weakEditor](bool, const std::vector<std::string>& texts) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        s->apply(texts.empty() ? std::string() : texts.front(), weakEditor);
    });
    if (auto* nav = aNavigationController(*this)) nav->pushViewController(editor, true);
}

void TDXVCRoomBrief::apply(const std::string& text,
                           const std::weak_ptr<TDXVCEditMultiLine>& editor) {
    if (!dataRoom) return;
    std::weak_ptr<TDXVCRoomBrief> weak = me();
    TDXLAPIRoom::roomRequest(dataRoom, text, 0, [weak, editor](const TDXDataErrorPtr& e) {
        auto s = weak.lock();
        if (!s || s->hadCleaned()) return;
        if (e->errStatus != kStatusWaiting) {
            // Anything else leaves the editor open, so the user can read why and try again.
            if (!e->succeed()) TDXHUD::showWithText(e->errDesc());
            return;
        }
        if (auto b = s->btn_.lock()) {
            b->setTitle("等待验证", pf::UIControlStateNormal);
            b->setEnabled(false);
            b->setAlpha(0.5);
        }
        if (auto ed = editor.lock()) ed->pullBack();
        TDXHUD::showWithText(std::string("申请已发出"));
    });
}

void TDXVCRoomBrief::pushToChatVC(const std::shared_ptr<pf::UIViewController>& vc) {
    auto* nav = aNavigationController(*this);
    if (!nav) return;
    std::vector<std::shared_ptr<pf::UIViewController>> stack;
    if (!nav->viewControllers().empty()) stack.push_back(nav->viewControllers().front());
    stack.push_back(vc);
    nav->setViewControllers(std::move(stack), true);
}

void TDXVCRoomBrief::cleanSelf() {
    if (hadCleaned()) return;
    aData.reset();
    labMemberCount_.reset();
    txtRoomName_.reset();
    iconRoom_.reset();
    TDXViewController::cleanSelf();
}
