#pragma once

#include <cstdint>

namespace orvane {

// One synthetic key press or release, in the form of a Windows keyboard INPUT record.
//
// - flags 0 / keyUp: the virtual key `vk` goes down / up (scan 0);
// - flags unicode / unicode|keyUp: the UTF-16 code unit in `scan` goes down / up (vk 0).
//   A character outside the Basic Multilingual Plane is sent as two such presses, one per
//   surrogate half, high half first.
struct KeyEvent {
    static constexpr std::uint16_t keyDown = 0;
    static constexpr std::uint16_t keyUp = 2;    // KEYEVENTF_KEYUP
    static constexpr std::uint16_t unicode = 4;  // KEYEVENTF_UNICODE

    std::uint16_t flags = 0;
    std::uint16_t scan = 0;
    std::uint16_t vk = 0;

    bool isUp() const { return (flags & keyUp) != 0; }
    bool isUnicode() const { return (flags & unicode) != 0; }
    friend bool operator==(const KeyEvent&, const KeyEvent&) = default;
};

// The Windows virtual-key codes the application sends or asks about. Implementations on
// other systems translate them.
namespace vk {
constexpr std::uint16_t back = 8;
constexpr std::uint16_t tab = 9;
constexpr std::uint16_t returnKey = 13;
constexpr std::uint16_t shift = 16;
constexpr std::uint16_t control = 17;
constexpr std::uint16_t menu = 18;  // Alt
constexpr std::uint16_t pause = 19;
constexpr std::uint16_t escape = 27;
constexpr std::uint16_t space = 32;
constexpr std::uint16_t insert = 45;
constexpr std::uint16_t keyA = 65;  // 'A'..'Z' are 65..90
constexpr std::uint16_t keyC = 67;
constexpr std::uint16_t keyV = 86;
constexpr std::uint16_t keyZ = 90;
constexpr std::uint16_t lwin = 91;
constexpr std::uint16_t rwin = 92;
constexpr std::uint16_t f1 = 112;  // F1..F12 are 112..123
constexpr std::uint16_t f12 = 123;
// A code assigned to no key; pressing it only separates a lone Alt release from the
// application in front (it keeps the menu bar from opening).
constexpr std::uint16_t unassigned = 232;
}  // namespace vk

}  // namespace orvane
