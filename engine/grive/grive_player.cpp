#include "engine/grive/grive_player.h"

#include "share/drive/drive_cell.h"

GTDPlayer::GTDPlayer(void* pOwner) : GTDBase(pOwner) {
    Open_Cell("player", 0, 0, kGTD_Cell_Version);
    m_pGata = new Gable_Gata(m_pCell[0], 0, &m_bExpired, -1);
    m_pPame = new Gable_Pame(m_pCell[0], 1);
}

GTDPlayer::~GTDPlayer() {
    delete m_pGata;
    delete m_pPame;
}

uint32_t GTDPlayer::Get_Gata(uint64_t nCode, uint8_t nClass, uint8_t nSlot, void* buffer,
                             uint32_t nLen) {
    CTDAutoLock lock(m_mutex[0]);
    m_pCell[0]->Set_Cache_Code(nCode);
    return m_pGata->Get_Data(nCode, nClass, nSlot, buffer, nLen) ? 1 : 0;
}

uint32_t GTDPlayer::Set_Gata(uint64_t nCode, uint8_t nClass, uint8_t nSlot, const void* data,
                             uint32_t nLen) {
    CTDAutoLock lock(m_mutex[0]);
    m_pCell[0]->Set_Cache_Code(nCode);
    return m_pGata->Set_Data(nCode, nClass, nSlot, data, nLen);
}

int GTDPlayer::Get_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard, uint8_t* pOut) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPame->Get_Pame(nPageCode, nOwner, nCard, pOut);
}

uint32_t GTDPlayer::Select_Pame_List(uint64_t nPageCode, CDriveTLV* pTlv) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPame->Select_Pame_List(nPageCode, pTlv);
}

int GTDPlayer::Set_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard, const char* name,
                        const char* text, const char* tag) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPame->Set_Pame(nPageCode, nOwner, nCard, name, text, tag);
}

int GTDPlayer::Delete_Pame(uint64_t nPageCode, uint64_t nOwner, uint64_t nCard) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pPame->Delete_Pame(nPageCode, nOwner, nCard);
}

GTDProduct::GTDProduct(void* pOwner) : GTDBase(pOwner) {
    Open_Cell("product", 0, 0, kGTD_Cell_Version);
    // The product table has no page of its own; without one the cell could never open it.
    m_pCell[0]->Set_Cache_Code(0);
    m_pProduct = new Gable_Product(m_pCell[0], 0);
    m_pSpecs = new Gable_Specs(m_pCell[0], 1);
}

GTDProduct::~GTDProduct() {
    delete m_pProduct;
    delete m_pSpecs;
}

uint32_t GTDProduct::Insert_Product(const uint8_t* pRecord, uint32_t nLen) {
    CTDAutoLock lock(m_mutex[0]);
    return m_pProduct->Insert_Product(pRecord, nLen);
}

GTDLand::GTDLand(void* pOwner) : GTDBase(pOwner) {
    Open_Cell("land", 0, 0, kGTD_Cell_Version);
    m_pLand = new Gable_Land(m_pCell[0], 1);
}

GTDLand::~GTDLand() {
    delete m_pLand;
}
