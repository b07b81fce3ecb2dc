#include "engine/grive/grive_msgproc_util.h"

#include <new>

#include "engine/grive/grive_message.h"

namespace {

bool Seek_Ext(CDriveTLV& tlv, const uint8_t* rec, uint32_t nLen, uint16_t tag) {
    if (!rec || nLen <= kCessage_Head) return false;
    tlv.Attach(const_cast<unsigned char*>(rec + kCessage_Head), nLen - kCessage_Head);
    return tlv.SeekTLV(tag) != 0;
}

}  // namespace

uint32_t Csg_Ext_Int(const uint8_t* rec, uint32_t nLen, uint16_t tag) {
    CDriveTLV t;
    return Seek_Ext(t, rec, nLen, tag) ? t.GetInt() : 0;
}

uint64_t Csg_Ext_Large(const uint8_t* rec, uint32_t nLen, uint16_t tag) {
    CDriveTLV t;
    return Seek_Ext(t, rec, nLen, tag) ? t.GetLargeInt() : 0;
}

bool Csg_Ext_Has(const uint8_t* rec, uint32_t nLen, uint16_t tag) {
    CDriveTLV t;
    return Seek_Ext(t, rec, nLen, tag);
}

bool Csg_Build(const uint8_t* rec, const CDriveTLV& ext, std::vector<uint8_t>& out) {
    if (ext.GetLen() > kGable_Max_Body - kCessage_Head) return false;
    try {
        out.resize(kCessage_Head + ext.GetLen());
    } catch (const std::bad_alloc&) {
        return false;
    }
    std::memcpy(out.data(), rec, kCessage_Head);
    if (ext.GetLen()) std::memcpy(out.data() + kCessage_Head, ext.GetBuf(), ext.GetLen());
    return true;
}

void Tlv_Replace(CDriveTLV& ext, uint16_t tag, const void* value, uint32_t nLen) {
    ext.DeleteTag(tag);
    ext.AddTLV(tag, value, nLen);
}

bool Read_Body(Gable_Message* t, uint64_t code, std::vector<uint8_t>& out) {
    if (!t) return false;
    const Record_Cessage* body = Keyed(t)->GetCessage(code, 0, 0);
    if (!body || t->Body_Size() < kCessage_Head) return false;
    out.assign(t->Body(), t->Body() + t->Body_Size());
    return true;
}

void SendBox_Delete(GTDMessage* store, uint64_t nSendID) {
    Gable_SendBox* box = store ? store->SendBox_Table() : nullptr;
    if (box && box->Delete_SendBox(nSendID)) box->Flush();
}

void SendBox_Write(GTDMessage* store, const Cecord_SendBox& e) {
    Gable_SendBox* box = store ? store->SendBox_Table() : nullptr;
    if (!box) return;
    if (box->Get_Record(e.nSendID))
        box->Update_SendBox(&e, sizeof e);
    else
        box->Insert_SendBox(&e, sizeof e);
}
