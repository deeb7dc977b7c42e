#pragma once
#include <string>

// The app's identity strings.
class ids {
public:
    static const std::string PACKAGE_NAME;
    static const std::string GAME_FULLNAME;
    static const std::string MORE_APPS_URL;
};
