// The public-data module (module 0), as far as the engine uses it so far: settings of the
// shared and the user's store, the surname list, the common fish list and the brief lookup by
// code. The account module's resource import calls the surname and common-fish downloads
// directly with answer steps of its own; every other code is refused.
#pragma once

#include <cstdint>

#include "engine/bridge/TDEngineNames.h"
#include "engine/main/engine_cate.h"
#include "engine/main/engine_ins.h"

class CPublicDriver : public CEngCate {
public:
    using CEngCate::CEngCate;
};

// The server requests: each fills the request packet from the command data and sends it with
// an answer step wrapped around `step`. They return the request's serial, 0 when it failed
// at once (the step has then run with 0x10066).
class CPublicServer : public CPublicDriver {
public:
    using CPublicDriver::CPublicDriver;
    // The direct request path is not offered: no caller sets the direct-request bit.
    void On_Ins() override { Not_Support_Cmd(); }

    uint32_t Ins_Public_Down_Surname_Name(const CEngRspHandler& step);
    uint32_t Ins_Down_Ins_CommonFishs(const CEngRspHandler& step);
    uint32_t Ins_Public_Brief_Download(const CEngRspHandler& step);
};

class CPublicMain : public CPublicServer {
public:
    using CPublicServer::CPublicServer;
    void On_Cmd() override;

    // Reads (tag 35094 not 0) or writes the settings of tag 651 elements, in the shared store
    // (tag 662 = 0) or the user's (1); answered at once.
    void Cmd_Public_Setting();

    // Handlers that other modules call with a callback of their own; the callback's answer
    // is what the looper posts for the serial of this module's command data.
    void Cmd_Public_Down_Surname_Name(const CEngRspHandler& callback);
    void Cmd_Public_Down_CommonFishs(const CEngRspHandler& callback);
    void Cmd_Public_Brief_Download(const CEngRspHandler& callback) {
        Cmd_Public_Brief_Name(callback);
    }
    // The brief lookup by the get mode of tag 35104.
    void Cmd_Public_Brief_Name(const CEngRspHandler& callback);
    // Stored briefs of the command's codes into `answer`; the codes without one go to
    // `missing` as tag 48. Returns the number found.
    uint32_t Get_Brief_Local(CDriveTLV& answer, CDriveTLV* missing);
    uint32_t Brief_Download_From_Server(const CEngRspHandler& callback);
};

// Registers the module under number 0.
void Public_Install();
