// An engine module for tests that go through the bridge: it answers its arguments,
// and command index 3 answers kStatusLocal (local data) before its final answer.
#pragma once

#include "engine/main/engine_cate.h"

class EchoCate : public CEngCate {
public:
    using CEngCate::CEngCate;
    void On_Cmd() override {
        mRsp.SetData(mAsk.GetBuf(), mAsk.GetLen());
        if ((mAsk.m_nCmd & 0xFF) == 3) {
            mRsp.m_nStatus = kStatusLocal;
            Post_Rsp();
            mRsp.m_nStatus = 0;
        }
    }
};
