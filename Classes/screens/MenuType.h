#pragma once

// Which menu the menu screen shows. The values are kept from the first
// release, where they were stored alongside other screens' states.
enum MenuType {
    menuNone = 0,
    menuMain = 1,
    menuMainWithParty = 2,
    menuOnePlayer = 4,
    menuCredits = 7,
};

// The enumerator's own name, as the trace prints it.
constexpr const char* menuTypeName(MenuType type) {
    switch (type) {
    case menuNone:
        return "menuNone";
    case menuMain:
        return "menuMain";
    case menuMainWithParty:
        return "menuMainWithParty";
    case menuOnePlayer:
        return "menuOnePlayer";
    case menuCredits:
        return "menuCredits";
    }
    return "menuUnknown";
}
