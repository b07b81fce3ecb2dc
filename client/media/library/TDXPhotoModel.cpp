#include "client/media/library/TDXPhotoModel.h"

#include <utility>

std::shared_ptr<TDXPhotoModel> TDXPhotoModel::modelWithAsset(TDXAsset asset, uint64_t type) {
    auto m = std::make_shared<TDXPhotoModel>();
    m->type = type;
    if (asset) m->size = pf::CGSize{double(asset->pixelWidth), double(asset->pixelHeight)};
    m->asset = std::move(asset);
    return m;
}

std::shared_ptr<TDXPhotoModel> TDXPhotoModel::modelWithAsset(TDXAsset asset, uint64_t type,
                                                             std::string timeLength) {
    auto m = modelWithAsset(std::move(asset), type);
    m->timeLength = std::move(timeLength);
    return m;
}
