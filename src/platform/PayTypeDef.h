/*
 * Names the payment channels by integer id. The class has no state or behaviour of its own, so the
 * constants can be used without an instance.
 */
#pragma once

#include "engine/core/Component.h"

// The store layer's payment channel ids. Nothing in the game reads them yet.
class PayTypeDef : public Engine::Component {
public:
    // The ids are not a plain 0-based index: this one is negative, and 8 and 12 are not assigned,
    // so a table indexed directly by id would need an offset and would have holes.
    static constexpr int PAY_TYPE_Free = -1;
    static constexpr int PAY_TYPE_NOFEE = 0;
    static constexpr int PAY_TYPE_QPAY = 1;
    static constexpr int PAY_TYPE_MM = 2;
    static constexpr int PAY_TYPE_CMGAME = 3;
    static constexpr int PAY_TYPE_UNI = 4;
    static constexpr int PAY_TYPE_UNIWo = 5;
    static constexpr int PAY_TYPE_CTEStore = 6;
    static constexpr int PAY_TYPE_Egame = 7;
    static constexpr int PAY_TYPE_Telecom = 9;
    static constexpr int PAY_TYPE_AliPay = 10;
    static constexpr int PAY_TYPE_WXPay = 11;
    static constexpr int PAY_TYPE_NetPay = 13;
    // A second range starts here and runs without gaps from 100 to 116.
    static constexpr int PAY_TYPE_Amigo = 100;
    static constexpr int PAY_TYPE_Duoku = 101;
    static constexpr int PAY_TYPE_Kugou = 102;
    static constexpr int PAY_TYPE_360 = 103;
    static constexpr int PAY_TYPE_OPPO = 104;
    static constexpr int PAY_TYPE_Anzhi = 105;
    static constexpr int PAY_TYPE_Mi = 106;
    static constexpr int PAY_TYPE_Vivo = 107;
    static constexpr int PAY_TYPE_MiWeChat = 108;
    static constexpr int PAY_TYPE_Meizu = 109;
    static constexpr int PAY_TYPE_UC = 110;
    static constexpr int PAY_TYPE_Midas = 111;
    static constexpr int PAY_TYPE_GooglePlay = 112;
    static constexpr int PAY_TYPE_Huawei = 113;
    static constexpr int PAY_TYPE_YSDK = 114;
    static constexpr int PAY_TYPE_COOLPAD = 115;
    static constexpr int PAY_TYPE_AliGame = 116;
};
