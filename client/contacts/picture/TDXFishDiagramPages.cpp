#include "client/contacts/picture/TDXFishDiagramPages.h"

#include "client/contacts/TDXDataFriend.h"
#include "client/core/TDXDataText.h"
#include "client/foundation/TDXColorExt.h"
#include "client/foundation/TDXImageName.h"
#include "client/foundation/TDXViewBinding.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/shell/TDXViewController.h"
#include "client/widgets/TDXWidgetSupport.h"
#include "platform/ui/CALayer.h"
#include "platform/ui/UIControl.h"
#include "platform/ui/UIImageView.h"
#include "platform/ui/UILabel.h"
#include "platform/ui/UIViewController.h"

bool isThreeAndHalfInchScreen() {
    const auto mode = pf::UIScreen::mainScreen().currentMode().size;
    return (mode.width == 320 && mode.height == 480) || (mode.width == 640 && mode.height == 960);
}

// ---- pager

std::shared_ptr<TDXPageFishDiagram> TDXPageFishDiagram::initWithFrame(const pf::CGRect& frame) {
    auto v = std::make_shared<TDXPageFishDiagram>(frame);
    v->setCurrentPage(0);
    return v;
}

void TDXPageFishDiagram::setMainView(const std::shared_ptr<pf::UIView>& view) {
    mainView_ = view;
    if (view) insertSubview(view, 0);
}

void TDXPageFishDiagram::scrollViewDidScroll(pf::UIScrollView& sv) {
    TDXPageScrollView::scrollViewDidScroll(sv);
    if (auto main = mainView()) {
        pf::CGRect f = main->frame();
        f.origin.x = contentOffset().x;
        main->setFrame(f);
    }
}

// ---- page view

std::shared_ptr<TDXVFishDiagramReuseView> TDXVFishDiagramReuseView::make(const pf::CGRect& frame) {
    auto v = std::make_shared<TDXVFishDiagramReuseView>(frame);
    v->setup();
    return v;
}

TDXVFishDiagramReuseView::TDXVFishDiagramReuseView(const pf::CGRect& frame) : pf::UIView(frame) {
    setBackgroundColor(pf::UIColor::clearColor());
}

TDXVFishDiagramReuseView::~TDXVFishDiagramReuseView() {
    dataFriend_.reset();
    if (auto h = headerView()) h->removeFromSuperview();
    if (auto n = playerNameView()) n->removeFromSuperview();
}

void TDXVFishDiagramReuseView::setup() {
    const double w = tdxw::screenWidth();
    const bool small = isThreeAndHalfInchScreen();
    const bool large = tdxw::isLargeScreen();
    const double top = small ? 15 : 20, side = large ? 62 : 59;
    const pf::CGRect avatar{14, top, side, side};

    auto header = std::make_shared<pf::UIImageView>(avatar);
    header->setBackgroundColor(pf::UIColor::clearColor());
    header->setImage(imageWithFileName("ic_default_player"));
    header->layer().cornerRadius = large ? 31 : 29.5;
    header->setClipsToBounds(true);
    addSubview(header);
    headerView_ = header;

    auto button = std::make_shared<pf::UIButton>(avatar, pf::UIButtonType::Custom);
    button->setBackgroundColor(pf::UIColor::clearColor());
    button->layer().cornerRadius = 30;
    button->setClipsToBounds(true);
    button->addTarget(std::static_pointer_cast<TDXVFishDiagramReuseView>(shared_from_this()),
                      &TDXVFishDiagramReuseView::pushToDetail, pf::UIControlEventTouchUpInside);
    addSubview(button);
    avatarButton_ = button;

    const double nameX = avatar.origin.x + avatar.size.width + 10;
    auto name = TDXRichTextView::initWithTDXDataText(
        nullptr, std::dynamic_pointer_cast<TDXRichTextViewDelegate>(shared_from_this()),
        pf::CGRect{nameX, top + 5, w - 80, 22});
    name->textColor = tdxw::theme().color_Title();
    addSubview(name);
    playerNameView_ = name;

    auto level = std::make_shared<pf::UILabel>(pf::CGRect{nameX, top + 5 + 22 + 5, w - 80, 20});
    level->setBackgroundColor(pf::UIColor::clearColor());
    level->setFont(tdxw::theme().font_Text());
    level->setTextColor(colorWithARGBString("#686868"));
    addSubview(level);
    labelLevel_ = level;

    auto title =
        std::make_shared<pf::UILabel>(pf::CGRect{w / 2, small ? 45.0 : 54.0, w / 2 - 20, 20});
    title->setBackgroundColor(pf::UIColor::clearColor());
    title->setTextColor(pf::UIColor::whiteColor());
    title->setTextAlignment(pf::NSTextAlignment::Right);
    title->setFont(pf::UIFont::systemFontOfSize(17));
    addSubview(title);
    labelTitle_ = title;

    auto desc = std::make_shared<pf::UILabel>(pf::CGRect{0, small ? 65.0 : 74.0, w - 20, 20});
    desc->setBackgroundColor(pf::UIColor::clearColor());
    desc->setTextColor(pf::UIColor::whiteColor());
    desc->setTextAlignment(pf::NSTextAlignment::Right);
    desc->setFont(pf::UIFont::systemFontOfSize(11));
    addSubview(desc);
    labelDesc_ = desc;
}

void TDXVFishDiagramReuseView::setDiagramType(int32_t type) {
    diagramType_ = type;
    setNeedsDisplay();
}

void TDXVFishDiagramReuseView::reset() {
    if (auto n = playerNameView()) n->redrawViewWithTDXDataText(TDXDataText::init());
    if (auto l = labelLevel()) l->setText("");
}

void TDXVFishDiagramReuseView::setupData(const std::shared_ptr<TDXDataFriend>& aFriend) {
    reset();
    dataFriend_ = aFriend;
    if (!aFriend) return;
    using namespace TDXPictureType;
    const bool white = diagramType_ == Animals || diagramType_ == StarAtlas ||
                       diagramType_ == Taste || diagramType_ == Baiheng;
    auto text = aFriend->nickNameText();
    if (auto n = playerNameView()) {
        n->textColor = white ? pf::UIColor::whiteColor() : pf::UIColor::blackColor();
        n->redrawViewWithTDXDataText(text);
    }
    if (auto h = headerView()) setImageDataText(*h, text);
}

void TDXVFishDiagramReuseView::pushToDetail(pf::UIControl&) {
    if (!controller || !dataFriend_) return;
    auto screen = TDXScreenRegistry::create("TDXVCDetailPlayer");
    if (auto* base = dynamic_cast<TDXViewController*>(screen.get())) {
        base->aData = dataFriend_;
        base->mDicParam = std::make_shared<std::map<std::string, std::any>>();
        (*base->mDicParam)["playerCode"] = dataFriend_->playerCode;
    }
    if (auto* nav = aNavigationController(*controller)) nav->pushViewController(screen, true);
}
