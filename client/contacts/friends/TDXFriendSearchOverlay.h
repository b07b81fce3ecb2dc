// The search overlay of a person list: hands the typed text or letter key to its screen and
// shows the screen's results, one section without a header height. Lists differ only in their
// row height, their empty text and (the contacts screen) a section header view.
//
// REQUIRES of Screen: searchBar(text, key), filtered() (a sized list), resultCell(table, ip)
// and resultSelected(table, ip).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "client/shell/search/TDXSearchDisplay.h"

template <class Screen>
class TDXFriendSearchOverlay : public TDXSearchDisplayDelegate {
public:
    struct Look {
        std::function<double()> rowHeight;
        std::string emptyTitle;
        std::function<std::shared_ptr<pf::UIView>()> header;  // none: the overlay's default
    };

    TDXFriendSearchOverlay(std::weak_ptr<Screen> vc, Look look)
        : vc_(std::move(vc)), look_(std::move(look)) {}

    unsigned searchForms() const override { return kSearchShortLook; }
    void searchTextDidChangeShortLook(pf::UISearchBar&, const std::optional<std::string>& text,
                                      const std::optional<std::string>& key) override {
        if (auto v = vc_.lock()) v->searchBar(text, key);
    }
    std::optional<int64_t> numberOfSections(pf::UITableView&) override { return 1; }
    std::optional<int64_t> numberOfRows(pf::UITableView&, int64_t) override {
        auto v = vc_.lock();
        return v ? static_cast<int64_t>(v->filtered().size()) : 0;
    }
    std::shared_ptr<pf::UITableViewCell> cellForRow(pf::UITableView& t,
                                                    pf::NSIndexPath ip) override {
        auto v = vc_.lock();
        return v ? v->resultCell(t, ip) : nullptr;
    }
    std::optional<double> heightForRow(pf::UITableView&, pf::NSIndexPath) override {
        return look_.rowHeight ? std::optional<double>(look_.rowHeight()) : std::nullopt;
    }
    std::optional<double> heightForHeader(pf::UITableView&, int64_t) override { return 0.0; }
    std::shared_ptr<pf::UIView> viewForHeader(pf::UITableView& t, int64_t section) override {
        return look_.header ? look_.header() : TDXSearchDisplayDelegate::viewForHeader(t, section);
    }
    void didSelectRow(pf::UITableView& t, pf::NSIndexPath ip) override {
        if (auto v = vc_.lock()) v->resultSelected(t, ip);
    }
    std::optional<std::string> emptyTitle() override { return look_.emptyTitle; }

private:
    std::weak_ptr<Screen> vc_;
    Look look_;
};
