// The owner's administrators screen: the administrators as a grid of member tiles followed by
// control tiles (add below five, delete, back while deleting). Appointing asks first; removing
// does not. Tiles are known by their kind, so a member named like a control is a member.
// Leaving after any change tells the chat settings to fetch its members again (number 1).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "client/rooms/TDXDataRoom.h"
#include "client/rooms/ui/TDXChatSettingModel.h"
#include "client/shell/TDXViewController.h"

class TDXVCRoomManager : public TDXViewController {
public:
    static constexpr const char* kClassName = "TDXVCRoomManager";
    static void registerScreens();

    void viewDidLoad() override;
    void cleanSelf() override;
    // Leaves, telling the chat settings when anything changed.
    void pullBackAndNotify();

    // Set by the opener: the room, its administrators and the members to choose from.
    std::shared_ptr<TDXDataRoom> dataRoom;
    std::vector<std::shared_ptr<TDXDataRoomMember>> admins, candidates;

    // The picker's choice, after the user confirms.
    void appoint(const std::shared_ptr<TDXDataRoomMember>& member);
    void dismiss(const std::shared_ptr<TDXDataRoomMember>& member);
    void tileTapped(size_t index);

    const std::vector<TDXMemberTile>& tiles() const { return tiles_; }
    bool isDeleting() const { return deleting_; }
    bool isMangerChang() const { return changed_; }
    // Rows of the grid times the tile height, plus the 36-point header.
    double gridHeight() const;
    static int columns(double pixelWidth, double pixelHeight);

private:
    std::shared_ptr<TDXVCRoomManager> me() {
        return std::static_pointer_cast<TDXVCRoomManager>(sharedController());
    }
    void updateOpr();
    void drawTiles();

    std::vector<TDXMemberTile> tiles_;
    std::vector<std::shared_ptr<pf::UIView>> views_;
    std::shared_ptr<pf::UIView> grid_;
    // The screen's size, for the grid's columns.
    pf::CGSize gridSize_{375, 667};
    bool deleting_ = false;
    bool changed_ = false;
    bool notified_ = false;
};
