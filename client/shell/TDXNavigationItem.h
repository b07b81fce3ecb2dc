// The app's extension of the navigation item: a centred title drawn from a display text, with a
// small spinner left of it, and the left and right bar buttons every screen installs.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/UIViewController.h"

class TDXDataText;

namespace TDXNavigationItem {

using Action = std::function<void()>;

constexpr int64_t kTagTitle = 99901;
constexpr int64_t kTagSpinner = 99902;
constexpr int64_t kTagLeftButton = 1;
constexpr int64_t kTagDot = 999;
constexpr int64_t kTagRightFirst = 222;
constexpr double kTitleHeight = 32;
// A title change on an item that already shows a title waits this long; the last one wins.
constexpr double kTitleDelay = 0.4;

// What the extension keeps with the item.
std::shared_ptr<TDXDataText> dataText(const pf::UINavigationItem& item);
bool isLoading(const pf::UINavigationItem& item);

void setNewTitle(pf::UINavigationItem& item, const std::optional<std::string>& title);
void setNewTitleWithDataText(pf::UINavigationItem& item, const std::shared_ptr<TDXDataText>& text);
void setNewTitle(pf::UINavigationItem& item, const std::optional<std::string>& title,
                 bool loadView);
void setNewTitleDataText(pf::UINavigationItem& item, const std::shared_ptr<TDXDataText>& text,
                         bool loadView);
void setNewTitleDelay(pf::UINavigationItem& item);
void setNewTitleConfig(pf::UINavigationItem& item);
void setNewTitle(pf::UINavigationItem& item, const std::string& title, const std::string& tagImg);
void setNewTitleView(pf::UINavigationItem& item, std::shared_ptr<pf::UIView> view);
void setLoading(pf::UINavigationItem& item, bool loading);

// Width the title may use beside the bar buttons: when building, and when re-laying out.
double titleWidthForBuild(const pf::UINavigationItem& item);
double titleWidthForConfig(const pf::UINavigationItem& item);

void setItemWithTarget(pf::UINavigationItem& item, bool isLeft, Action action,
                       const std::optional<std::string>& title,
                       const std::optional<std::string>& imageNor);
void setBackItemWithTarget(pf::UINavigationItem& item, Action action,
                           const std::optional<std::string>& title);
void setItemWithView(pf::UINavigationItem& item, std::shared_ptr<pf::UIView> view, bool isLeft);
void setWebLeftItemWithTarget(pf::UINavigationItem& item, Action back, Action close);
void setLeftPanelItemWithTarget(pf::UINavigationItem& item, Action action);
void setRightItemWithTarget(pf::UINavigationItem& item, Action action1, const std::string& image1,
                            Action action2, const std::string& image2);

// The custom view of the left or right item, if any.
pf::UIView* leftView(const pf::UINavigationItem& item);
pf::UIView* rightView(const pf::UINavigationItem& item);

}  // namespace TDXNavigationItem
