// Resolving the names, addresses and icons a display text lacks: caches first, then the engine.
#include <cstdio>

#include "client/core/TDXClientEnv.h"
#include "client/core/TDXCode.h"
#include "client/core/TDXDataText.h"
#include "client/core/TDXLAPIPublic.h"

namespace {

using Done = std::function<void(bool)>;

// Stores a resolved name on the part and in the caches.
void storeName(const TDXPartion& p, const std::string& name) {
    p->setName(name);
    TDXDataText::setCacheData(p, true);
}

TDXPartion copyAs(const TDXPartion& p, uint32_t type) {
    auto c = p->copySelf();
    c->type = type;
    return c;
}

constexpr size_t kLargeIcon = 153601;

}  // namespace

bool TDXDataText::needPullText() const {
    for (const auto& p : array)
        if (!p->textDecode) return true;
    return false;
}

void TDXDataText::checkDataPulled() {
    for (const auto& p : array)
        if (p->code != 0 && !p->textDecode) getCacheData(p, true);
}

void TDXDataText::notify(const PullBlock& block) {
    if (needPullText()) return;
    attString.reset();
    block(true, shared_from_this());
}

void TDXDataText::pullDataWithConfig(PullBlock block) {
    if (!block || array.empty()) return;
    // Iterate over a snapshot: a completion may change the list.
    auto parts = array;
    for (const auto& p : parts) {
        if (p->textDecode || p->code == 0) continue;
        getCacheData(p, true);
        if (p->textDecode && !p->textDecode->empty()) {
            notify(block);
            continue;
        }
        pullPart(p, block);
    }
}

void TDXDataText::pullViaPlayerCopy(const TDXPartion& p, const PullBlock& block) {
    auto self = shared_from_this();
    auto copy = copyAs(p, TDXDataPartion::kPlayer);
    pullDataPlayerName(copy, 1, [self, p, copy, block](bool ok) {
        if (ok) {
            p->setName(*copy->textDecode);
            self->notify(block);
            return;
        }
        self->pullData5Element(copy, [self, p, copy, block](bool ok2) {
            if (!ok2) return;
            p->setName(*copy->textDecode);
            self->notify(block);
        });
    });
}

void TDXDataText::pullPart(const TDXPartion& p, const PullBlock& block) {
    auto self = shared_from_this();
    auto& src = sources();
    auto notifyIf = [self, block](bool ok) {
        if (ok) self->notify(block);
    };
    switch (p->type) {
        case TDXDataPartion::kPlayer:
        case TDXDataPartion::kPlayerPlain:
            pullDataPlayerName(p, p->type == TDXDataPartion::kPlayer ? 1 : 0,
                               [self, p, block, notifyIf](bool ok) {
                                   if (ok)
                                       self->notify(block);
                                   else
                                       self->pullData5Element(p, notifyIf);
                               });
            break;
        case TDXDataPartion::kRoomMember:
            pullDataPlayerName(p, 1, [self, p, block, &src](bool ok) {
                if (ok) {
                    self->notify(block);
                    return;
                }
                if (!src.roomMemberName) return;
                src.roomMemberName(p->code, p->elementCode, self->roomToken, self->getType,
                                   [self, p, block](std::shared_ptr<TDXData> rec,
                                                    std::optional<std::string> name) {
                                       if (name && !name->empty()) {
                                           self->dataPulled = rec;
                                           storeName(p, *name);
                                           self->notify(block);
                                           return;
                                       }
                                       auto copy = copyAs(p, TDXDataPartion::kPlayer);
                                       self->pullData5Element(copy,
                                                              [self, p, copy, block](bool ok2) {
                                                                  if (!ok2) return;
                                                                  p->setName(*copy->textDecode);
                                                                  self->notify(block);
                                                              });
                                   });
            });
            break;
        case TDXDataPartion::kWorkMember:
            pullDataRoomWorkerName(p, [self, p, block](bool ok) {
                if (ok)
                    self->notify(block);
                else
                    self->pullViaPlayerCopy(p, block);
            });
            break;
        case TDXDataPartion::kEntity:
        case TDXDataPartion::kEntitySeal:
        case TDXDataPartion::kWorkRole:
            if (!src.entity) break;
            src.entity(
                p->code, getType, [self, p, block](std::optional<TDXNameSources::Entity> ent) {
                    if (!ent) return;
                    if (p->type == TDXDataPartion::kEntity) {
                        self->dataPulled = ent->record;
                        if (ent->name.empty()) return;
                        auto seals = copyAs(p, TDXDataPartion::kEntitySeal);
                        seals->setName(ent->sealString.value_or(""));
                        setCacheData(seals, true);
                        storeName(p, ent->name);
                    } else if (p->type == TDXDataPartion::kEntitySeal) {
                        if (!ent->name.empty()) {
                            auto named = copyAs(p, TDXDataPartion::kEntity);
                            named->setName(ent->name);
                            setCacheData(named, true);
                        }
                        storeName(p, ent->sealString.value_or(""));
                    } else {
                        self->dataPulled = ent->record;
                        auto& s = sources();
                        std::string role =
                            s.workRoleName
                                ? s.workRoleName(static_cast<uint16_t>(p->code2), ent->comType)
                                : std::string();
                        storeName(p, role);
                    }
                    self->notify(block);
                });
            break;
        case TDXDataPartion::kLand:
        case TDXDataPartion::kElement1:
        case TDXDataPartion::kProduct:
            pullData5Element(p, notifyIf);
            break;
        case TDXDataPartion::kCompany:
            if (!src.elementImage) break;
            src.elementImage(
                p->code, getType, imgDlType(), true, 4,
                [self, p, block](std::optional<TDXNameSources::Image> img, const TDXDataErrorPtr&) {
                    if (!img || img->name.empty()) return;
                    self->dataPulled = img->record;
                    storeName(p, img->name);
                    self->notify(block);
                });
            break;
        case TDXDataPartion::kRoom:
            if (!src.roomName) break;
            src.roomName(
                p->code, getType,
                [self, p, block](std::shared_ptr<TDXData> rec, std::optional<std::string> name) {
                    if (!rec && !name) return;
                    self->dataPulled = rec;
                    if (!name || name->empty()) return;
                    storeName(p, *name);
                    self->notify(block);
                });
            break;
        case TDXDataPartion::kPaper:
            TDXLAPIPublic::getPaperWithType(
                getType, TDXCode::getCodeWithVeltoType(2, p->code), p->code,
                [self, p, block](std::shared_ptr<TDXDataPaper> paper, const TDXDataErrorPtr&) {
                    if (!paper || paper->paperName.empty()) return;
                    self->dataPulled = paper;
                    storeName(p, paper->paperName);
                    self->notify(block);
                });
            break;
        case TDXDataPartion::kResident:
            if (!src.liveName) {
                pullViaPlayerCopy(p, block);
                break;
            }
            src.liveName(
                p->code, p->elementCode, getType,
                [self, p, block](std::shared_ptr<TDXData> rec, std::optional<std::string> name) {
                    if (rec) self->dataPulled = rec;
                    if (name && !name->empty()) {
                        storeName(p, *name);
                        self->notify(block);
                        return;
                    }
                    self->pullViaPlayerCopy(p, block);
                });
            break;
        case TDXDataPartion::kWalkLand:
            if (!src.walkLocation) break;
            src.walkLocation(p->code, getType,
                             [self, p, block](std::optional<std::pair<int32_t, int32_t>> at) {
                                 if (!at) return;
                                 p->code = static_cast<uint64_t>(static_cast<int64_t>(at->first));
                                 p->code2 = static_cast<uint64_t>(static_cast<int64_t>(at->second));
                                 self->pullDataLocation(p, [self, block](bool ok) {
                                     if (ok) self->notify(block);
                                 });
                             });
            break;
        case TDXDataPartion::kLocationDetail:
        case TDXDataPartion::kLocation:
            pullDataLocation(p, notifyIf);
            break;
        case TDXDataPartion::kFishSeal:
            TDXLAPIPublic::get5ElementInfo(
                {p->code}, getType,
                [self, p, block](TDXList<TDXData5Element> list, const TDXDataErrorPtr&) {
                    if (!list || list->empty()) return;
                    storeName(p, list->front()->sealString());
                    self->notify(block);
                });
            break;
        case TDXDataPartion::kWalkTeam:
            if (!src.walkTeam) break;
            src.walkTeam(p->code, imgStyle, getType,
                         [self, p, block](std::shared_ptr<const TDXBytes>,
                                          std::optional<std::string> name, const TDXDataErrorPtr&) {
                             if (!name || name->empty()) return;
                             storeName(p, *name);
                             self->notify(block);
                         });
            break;
        default:
            break;
    }
}

void TDXDataText::pullDataPlayerName(const TDXPartion& p, uint8_t showType, Done done) {
    auto& src = sources();
    if (!src.playerDispName) {
        done(false);
        return;
    }
    auto self = shared_from_this();
    src.playerDispName(
        p->code, showType,
        [self, p, showType, done](std::shared_ptr<TDXData> rec, std::optional<std::string> name) {
            if (!name || name->empty()) {
                done(false);
                return;
            }
            self->dataPulled = rec;
            p->setName(*name);
            setCacheData(showType == 1 ? copyAs(p, TDXDataPartion::kDisplayName) : p, true);
            done(true);
        });
}

void TDXDataText::pullData5Element(const TDXPartion& p, Done done) {
    if (checkNickName(p)) {
        done(true);
        return;
    }
    auto self = shared_from_this();
    TDXLAPIPublic::get5ElementInfo(
        {p->code}, getType, [self, p, done](TDXList<TDXData5Element> list, const TDXDataErrorPtr&) {
            if (!list || list->empty() || list->front()->name.empty()) {
                done(false);
                return;
            }
            auto rec = list->front();
            self->dataPulled = rec;
            storeName(p, rec->name);
            if (p->type == TDXDataPartion::kPlayer) {
                auto seals = copyAs(p, TDXDataPartion::kFishSeal);
                seals->setName(rec->sealString());
                setCacheData(seals, true);
            }
            done(true);
        });
}

void TDXDataText::pullDataRoomWorkerName(const TDXPartion& p, Done done) {
    auto& src = sources();
    if (!src.workerName) {
        done(false);
        return;
    }
    auto self = shared_from_this();
    src.workerName(p->elementCode, p->code, getType,
                   [self, p, done](std::shared_ptr<TDXData> rec, std::optional<std::string> name) {
                       if (!name || name->empty()) {
                           done(false);
                           return;
                       }
                       self->dataPulled = rec;
                       storeName(p, *name);
                       done(true);
                   });
}

void TDXDataText::pullDataLocation(const TDXPartion& p, Done done) {
    auto& src = sources();
    const int32_t lon = static_cast<int32_t>(p->code);
    const int32_t lat = static_cast<int32_t>(p->code2);
    if (src.cachedAddress)
        if (auto desc = src.cachedAddress(lon, lat); desc && !desc->empty()) {
            p->setName(*desc);
            if (!needPullText()) attString.reset();
            done(true);
            return;
        }
    if (!src.geocode) {
        done(false);
        return;
    }
    auto self = shared_from_this();
    auto geocode = src.geocode;
    TDXClientEnv::globalQueue()([self, p, lon, lat, done, geocode] {
        geocode(lon, lat, [self, p, lon, lat, done](std::optional<TDXPlace> place) {
            TDXClientEnv::mainQueue()([self, p, lon, lat, done, place] {
                if (!place) {
                    done(false);
                    return;
                }
                p->setName(place->desc);
                p->textTag = place->group;
                if (auto& store = sources().storeAddress) store(lon, lat, p->landCode, *place);
                if (!self->needPullText()) {
                    self->attString.reset();
                    done(true);
                } else {
                    done(false);
                }
            });
        });
    });
}

bool TDXDataText::checkNickName(const TDXPartion& p) {
    if (p->type != TDXDataPartion::kPlayer && p->type != TDXDataPartion::kRoomMember &&
        p->type != TDXDataPartion::kWorkMember)
        return false;
    auto probe = copyAs(p, TDXDataPartion::kPlayer);
    probe->textDecode.reset();
    getCacheData(probe, true);
    if (!probe->textDecode || probe->textDecode->empty()) return false;
    p->setName(*probe->textDecode);
    return true;
}

// ---- icons ----

TDXPartion TDXDataText::firstCodedPart() const {
    for (const auto& p : array)
        if (p->code != 0) return p;
    return nullptr;
}

uint32_t TDXDataText::imgDlType() const {
    auto p = firstCodedPart();
    if (!p) return 256;
    if (p->type == TDXDataPartion::kCompany) return p->afType() == 0 ? 1024 : 256;
    if (p->type == TDXDataPartion::kRoom) return 0;
    return 256;
}

bool TDXDataText::needPullIcon() {
    if (isPullingIcon_ || dataIcon) return false;
    auto p = firstCodedPart();
    if (!p) return true;
    getCacheData(p, false);
    if (p->dataIcon) {
        dataIcon = p->dataIcon;
        return false;
    }
    return !getNOIcon(p);
}

void TDXDataText::pullDataIcon(const TDXPartion& p, Done done) {
    auto& src = sources();
    if (!src.elementImage) {
        isPullingIcon_ = false;
        done(false);
        return;
    }
    auto self = shared_from_this();
    src.elementImage(
        p->code, getType, imgDlType(), false, imgStyle,
        [self, p, done](std::optional<TDXNameSources::Image> img, const TDXDataErrorPtr& e) {
            self->isPullingIcon_ = false;
            bool found = false;
            if (img && img->imageData) {
                if (img->imageData->size() >= kLargeIcon)
                    std::fprintf(stderr, "基础图片过大:%d type:%d\n",
                                 static_cast<int>(img->imageData->size()),
                                 static_cast<int>(p->type));
                self->dataIcon = img->imageData;
                p->dataIcon = img->imageData;
                setCacheData(p, false);
                found = true;
            }
            if (!self->dataIcon && e) setNOIcon(p, e->succeed() && e->isCallbackFromServer());
            done(found);
        });
}

void TDXDataText::pullIconWithConfig(PullBlock block) {
    isPullingIcon_ = true;
    auto p = firstCodedPart();
    if (!p) return;
    getCacheData(p, false);
    auto self = shared_from_this();
    if (p->dataIcon) {
        isPullingIcon_ = false;
        dataIcon = p->dataIcon;
        if (block) block(true, self);
        return;
    }
    auto gotBytes = [self, p, block](std::shared_ptr<const TDXBytes> bytes,
                                     const TDXDataErrorPtr& e) {
        self->isPullingIcon_ = false;
        if (bytes) {
            self->dataIcon = bytes;
            p->dataIcon = bytes;
            setCacheData(p, false);
            if (block) block(true, self);
            return;
        }
        if (!self->dataIcon && e) setNOIcon(p, e->succeed() && e->isCallbackFromServer());
    };
    switch (p->type) {
        case 1:
        case 2:
        case 3:
        case 4:
        case 5:
        case 10:
        case 14:
        case 17:
        case 20:
        case 30:
        case 31:
        case 32:
        case 33:
            pullDataIcon(p, [self, block](bool ok) {
                if (ok && block) block(true, self);
            });
            break;
        case TDXDataPartion::kPaper:
            TDXLAPIPublic::getPaperWithType(
                getType, TDXCode::getCodeWithVeltoType(2, p->code), p->code,
                [gotBytes](std::shared_ptr<TDXDataPaper> paper, const TDXDataErrorPtr& e) {
                    std::shared_ptr<const TDXBytes> bytes;
                    if (paper && paper->dataImg)
                        bytes = std::make_shared<const TDXBytes>(*paper->dataImg);
                    gotBytes(bytes, e);
                });
            break;
        case TDXDataPartion::kWalkTeam:
            if (auto& team = sources().walkTeam)
                team(p->code, imgStyle, getType,
                     [gotBytes](std::shared_ptr<const TDXBytes> pic, std::optional<std::string>,
                                const TDXDataErrorPtr& e) { gotBytes(pic, e); });
            break;
        default:
            break;
    }
}

std::string TDXDataText::defaultIconName(
    const std::function<bool(const std::string&)>& imageExists) {
    auto p = firstCodedPart();
    if (!p) return "ic_default_c";
    getCacheData(p, false);
    if (p->dataIcon) {
        dataIcon = p->dataIcon;
        return "";
    }
    std::string name;
    switch (p->type) {
        case 1:
        case 17:
        case 30:
        case 31:
        case 32:
        case 33: {
            auto account = TDXClientEnv::loginAccount();
            name =
                account && account->familyCode == p->code ? "ic_default_af" : "ic_default_player";
            break;
        }
        case 2:
            name = "ic_default_entity";
            break;
        case 3:
            name = "ic_default_land";
            break;
        case 4:
        case 13:
        case 15:
            name = "ic_default_r";
            break;
        case 5:
            name = p->isCar() ? "ic_default_car" : p->isFish() ? "ic_default_fish" : "ic_default_r";
            break;
        case 10:
        case 12:
        case 26:
            name = "ic_default_c";
            break;
        case 14:
            name = "ic_default_room";
            break;
        default:
            name = p->afType() == 0 ? "ic_default_c" : "ic_default_r";
            break;
    }
    static constexpr const char* kSuffix[] = {"58",  "72",  "80",  "100", "108",
                                              "118", "144", "154", "298"};
    if (iconSize >= 1 && iconSize <= 9) {
        std::string sized = name + "_" + kSuffix[iconSize - 1];
        if (imageExists && imageExists(sized)) return sized;
    }
    return name;
}
