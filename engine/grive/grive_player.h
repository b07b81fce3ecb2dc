// The shared player (blobs and name cards), product and land stores. Calls that choose
// the cell's page and then use it hold the cell mutex for the whole sequence. Sync policy:
// checkpoints (server data).
#pragma once

#include <cstdint>

#include "engine/gable/gable_gata.h"
#include "engine/gable/gable_land.h"
#include "engine/grive/grive_base.h"

class GTDPlayer : public GTDBase {
public:
    explicit GTDPlayer(void* pOwner);
    ~GTDPlayer() override;

    uint32_t Get_Gata(uint64_t nCode, uint8_t nClass, uint8_t nSlot, void* buffer, uint32_t nLen);
    uint32_t Set_Gata(uint64_t nCode, uint8_t nClass, uint8_t nSlot, const void* data,
                      uint32_t nLen);
    int Get_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard, uint8_t* pOut);
    uint32_t Select_Pame_List(uint64_t nPageCode, CDriveTLV* pTlv);
    int Set_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard, const char* name,
                 const char* text, const char* tag);
    int Delete_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard);
    int Clear_Step(int) { return 0; }

private:
    Gable_Gata* m_pGata;
    Gable_Pame* m_pPame;
};

class GTDProduct : public GTDBase {
public:
    explicit GTDProduct(void* pOwner);
    ~GTDProduct() override;

    uint32_t Insert_Product(const uint8_t* pRecord, uint32_t nLen);
    int Clear_Step(int) { return 0; }
    // The product module reads and writes the product-specs table itself, holding Mutex(0).
    Gable_Specs* Specs() { return m_pSpecs; }

private:
    Gable_Product* m_pProduct;
    Gable_Specs* m_pSpecs;
};

class GTDLand : public GTDBase {
public:
    explicit GTDLand(void* pOwner);
    ~GTDLand() override;
    int Clear_Step(int) { return 0; }

private:
    Gable_Land* m_pLand;
};
