/*
 * Defines the identity strings as constants shared by the whole program.
 */
#include "ads/ids.hpp"

const std::string ids::PACKAGE_NAME = "com.vantoria.zembrook";
const std::string ids::GAME_FULLNAME = "Zembrook";
const std::string ids::MORE_APPS_URL = "market://search?q=pub: Vantoria";
