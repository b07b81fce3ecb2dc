// The model of one page of the friends picture: for one player and one picture type it fetches
// the player's picture records, has the picture drawer draw them and keeps the images. Answers
// come on background queues, so every field is read and written under one lock, and drawing
// happens under it too: the model is never written and drawn on two threads at once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "client/foundation/TDXLModeBase.h"
#include "client/games/pictures/TDXPictureDrawer.h"
#include "client/games/pictures/diagram/TDXDiagramPictureModel.h"

class TDXLModePicture : public TDXLModeBase,
                        public TDXDiagramPictureModel,
                        public std::enable_shared_from_this<TDXLModePicture> {
public:
    using Surnames = TDXPictureDrawer::Surnames;
    using TLVPtr = TDXPictureDrawer::TLVPtr;

    // The two requests a model makes. The fish-picture answer comes on a background queue with
    // the answer's TLV (possibly empty) and whether it succeeded; the surname answer comes on
    // the main queue with the surname list, nullopt on failure.
    struct Requests {
        using PictureDone = std::function<void(TLVPtr answer, bool ok)>;
        using SurnameDone = std::function<void(std::optional<Surnames>)>;
        std::function<void(int32_t type, uint64_t playerCode, PictureDone)> fishPicture;
        std::function<void(SurnameDone)> surnames;
    };
    // The commands of the player module: 770 (tag 739 the type, tag 51 the player unless 0)
    // and 7 (tag 739 = 0, the common surnames).
    static Requests defaultRequests();
    // Replaces the requests of models made afterwards; members left empty keep the default.
    static void setRequests(Requests requests);

    static std::shared_ptr<TDXLModePicture> make(uint64_t playerCode, int32_t pictureType);
    TDXLModePicture(uint64_t playerCode, int32_t pictureType);

    const char* className() const override { return "TDXLModePicture"; }

    // ---- TDXDiagramPictureModel
    int32_t pictureType() const override { return pictureType_; }
    uint64_t playerCode() const override { return playerCode_; }
    // Reports on the main queue: true once drawn, and false for every failed answer.
    void loadData(std::function<void(bool success)> completion) override;
    bool isError() override;
    // Each draws first when its value is missing and nothing was drawn yet.
    std::shared_ptr<pf::UIImage> imgOmenMain() override;
    std::shared_ptr<pf::UIImage> imgOmenOther() override;
    std::vector<std::shared_ptr<pf::UIImage>> images() override;

    // Draws the pictures from the records at hand.
    void reDrawImg();

    TLVPtr dataOmen() const;
    TLVPtr dataWuxing() const;
    bool hadLoad() const;

private:
    void drawLocked();
    void answered(const std::shared_ptr<int>& count, bool drawOnSecond, TLVPtr* slot, TLVPtr tlv,
                  bool ok, const std::function<void(bool)>& report);

    const uint64_t playerCode_;
    const int32_t pictureType_;
    const Requests requests_;

    mutable std::mutex lock_;
    TLVPtr dataOmen_, dataWuxing_;
    Surnames mArrSurnames_;
    std::shared_ptr<pf::UIImage> imgOmenMain_, imgOmenOther_;
    std::vector<std::shared_ptr<pf::UIImage>> images_;
    bool hadLoad_ = false;
};
