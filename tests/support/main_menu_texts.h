#pragma once
#include <array>
#include <string_view>

namespace testsupport {

// The main menu's eight items as the screen shows them, one a row from the
// top: what the menu's screen test expects, and the sample items the
// selection bar's tests move over.
inline constexpr std::array<std::string_view, 8> kMainMenuItems = {
    "Enter a User Name into PELTRANO.LST",
    "View User Names in PELTRANO.LST",
    "Print all User Names to printer",
    "Drop to DOS Shell",
    "Delete a User Name from PELTRANO.LST",
    "Execute this program now",
    "Set the Start Date",
    "Quit this Program and go to DOS!",
};

}  // namespace testsupport
