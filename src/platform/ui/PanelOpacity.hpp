#pragma once
#include "platform/core/Component.hpp"

namespace zb {

// Fades a panel and everything under it: the drawn alpha is multiplied by every ancestor's.
class PanelOpacity : public Component {
public:
    float alpha = 1;
};

}  // namespace zb
